// gravacao_filho: one clerk's save of process 20240315.7 in a process of its
// own, on the databases the configuration names (KOLVAR_ROOT,
// KOLVAR_PROGRAM_DIR). For the tests that kill a save at a step of its commit
// and the ones that need a second clerk on connections of its own.
//
//   gravacao_filho <step|none> <DUT dd/mm/yyyy> <observation> <client amount of item 5> [receita]
//
// It loads what the screen loads, takes a cash receipt of 40,00 from the
// client when "receita" is given (its payment row is stored by the save),
// changes the DUT date, the observation and item 5, and saves as an edit
// (change log). At the commit step named (fb/atomic_commit.h: "prepare 1",
// "commit 2", "committed"...) it kills itself with SIGKILL. Otherwise it
// prints the save's result and exits 0.
#include <csignal>
#include <cstdio>

#include <QCoreApplication>

#include "fb/atomic_commit.h"
#include "ficha_20240315.h"
#include "fichagravacao.h"
#include "lancamentos.h"
#include "processolido.h"
#include "untcadastros.h"
#include "untconexao.h"
#include "untconsultas.h"
#include "untdados.h"
#include "untfinancelink.h"

using namespace kolvar;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 5)
        return 2;
    const QByteArray matarEm = argv[1];
    criarDtmConexao();
    criarDtmConsultas();
    criarDtmDados();
    criarDtmCadastros();
    criarDtmFinanceLink();

    gravacao::FichaValores v = test::fichaDoProcesso(QStringLiteral("OUTRO"));
    gravacao::ProcessoLido lido =
        gravacao::LerProcesso(*DtmConexao->conexao, *DtmConexao->transacao, v.ProcessoData, v.ProcessoNro);
    v.lido = &lido;
    for (const gravacao::OrcamentoLido& o : lido.orcamento)
        v.orcamento.push_back({o.item, o.loja, o.cliente});
    // The change log compares with what was loaded (no dates in these tests).
    v.campos.dtpDut = QString::fromLocal8Bit(argv[2]);
    v.edtObservacao = QString::fromLocal8Bit(argv[3]);
    const Currency cliente = *Currency::fromDecimalText(QString::fromLocal8Bit(argv[4]));
    bool achou = false;
    for (gravacao::ItemTela& i : v.orcamento)
        if (i.codigo == 5) {
            i.cliente = cliente;
            achou = true;
        }
    if (!achou)
        v.orcamento.push_back({5, Currency(), cliente});

    QStringList pgtoCodigos;
    if (argc > 5 && QByteArray(argv[5]) == "receita") {
        using namespace lancamentos;
        PlanoDeContas().garantirAgente(Agente::Cliente, 123, v.NomeProprietario);
        Cabecalho c;
        c.data = QDateTime(QDate::currentDate(), QTime(0, 0));
        c.historico = v.Placa;
        c.tipo = QStringLiteral("E");
        Lancamento l = Lancamento::criar(c);
        l.lancar(QStringLiteral("1.01.01"), Lado::Debito, Currency::fromReais(40), Modo::Definir);
        l.acrescentarRecurso(QStringLiteral(" DIN"));
        l.lancar(ContaAgente(Agente::Cliente, 123), Lado::Credito, Currency::fromReais(40), Modo::Definir);
        l.fechar();
        v.pagamentos.push_back({QStringLiteral("CLIENTE"), v.Placa, v.Usuario, QStringLiteral("40,00")});
        pgtoCodigos << QStringLiteral("0");
        v.PgtoLancamentos << QString::number(l.codigo());
    }
    v.PgtoCodigos = &pgtoCodigos;

    fb::setCommitStepHook([&](const QByteArray& passo) {
        if (passo == matarEm) {
            std::printf("morto em: %s\n", passo.constData());
            std::fflush(nullptr);
            std::raise(SIGKILL);
        }
    });
    gravacao::FichaGravacao gravacao;
    int status = 0;
    try {
        const gravacao::ResultadoGravacao r = gravacao.Gravar(v, {});
        static const char* const nomes[] = {"SemProcesso", "Gravado", "NaoComitado", "Incompleto"};
        std::printf("%s\n", nomes[int(r)]);
    } catch (const std::exception& e) {
        std::printf("Erro: %s\n", e.what());
        status = 3;
    }
    std::fflush(stdout);
    liberarDtmFinanceLink();
    liberarDtmCadastros();
    liberarDtmDados();
    liberarDtmConsultas();
    liberarDtmConexao();
    return status;
}
