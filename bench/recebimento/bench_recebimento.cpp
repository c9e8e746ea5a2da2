// How long taking one payment takes on a heavy ficha (500 payment rows),
// offscreen, embedded engine, demo databases: from the click on "Adicionar"
// to the totals redrawn, the chooser answered through the modal-window seam
// with all six methods (cash, a cheque, a debit card and a credit card with
// interest, a deposit, a financing with interest), their rows written through
// the method dialogs' own services. Against the floor of the same statements
// run back to back through Firebird's client interface, prepared beforehand.
//
//   bench_recebimento [iterations]      prints both medians and their ratio
//
// The target is a ratio of at most 1.5.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define RUNNING_ON_VALGRIND 0
#define CALLGRIND_TOGGLE_COLLECT
#define CALLGRIND_DUMP_STATS_AT(x)
#endif

#include "bench/common/bancos_demo.h"
#include "bench/common/cru.h"
#include "bench/common/ficha_demo.h"
#include "bench/common/medida.h"
#include "bench/common/seis_meios.h"
#include "modal_windows.h"
#include "untficha.h"
#include "untfinancelink.h"
#include "untformapgto.h"

using namespace kolvar::bench::cru;
using kolvar::bench::Clock;
using kolvar::bench::msDesde;

namespace {

// ---- the receipt's chooser, answered as the method dialogs fill it

class Escolha final : public kolvar::ModalWindows {
public:
    int exibir(QDialog& janela) override
    {
        return kolvar::bench::responderSeisMeios(static_cast<TFrmFormaPgto&>(janela));
    }
};

// ---- the floor: the raw client, nothing of ours in between

// The receipt's statements, in its order: a savepoint on each side, the two
// agents' accounts, the header, then each method dialog's opening (the rows it
// already holds for the posting, shown when it opens, and a savepoint so that
// "Cancelar" takes back that opening alone; a cheque's write has its own, so
// that a link refused does not leave the cheque behind), the rows read back,
// each line looked up and appended, the resource text, the complement's credit
// (when the receipt has one), the posting's check, the resource read back, the
// savepoints released.
struct ReceitaCrua {
    Cru& fin;
    Cru& reg;
    bool credito;
    Comando marcaF{fin, "SAVEPOINT CRU_F"}, marcaR{reg, "SAVEPOINT CRU_R"};
    Comando soltaF{fin, "RELEASE SAVEPOINT CRU_F ONLY"}, soltaR{reg, "RELEASE SAVEPOINT CRU_R ONLY"};
    Comando marcaAbertura{fin, "SAVEPOINT CRU_A"}, soltaAbertura{fin, "RELEASE SAVEPOINT CRU_A ONLY"};
    Comando marcaCheque{fin, "SAVEPOINT CRU_C"}, soltaCheque{fin, "RELEASE SAVEPOINT CRU_C ONLY"};
    Comando listaCheques{fin, "SELECT CH.* FROM FIN_CHEQUE CH INNER JOIN FIN_LANC_CHEQUE LC ON LC.FCHCODIGO=CH.FCHCODIGO "
                              "AND LC.FCHUNIDADE=CH.FCHUNIDADE WHERE LC.FLCCODIGO=? AND FLCUNIDADE=0"};
    Comando listaCartoes{fin, "SELECT * FROM FIN_CARTAO CT WHERE CT.FLCCODIGO = ? AND CT.FCTCLASSIFICACAO = ?"};
    Comando listaDepositos{fin, "SELECT * FROM FIN_DEPOSITO_BANCO DB WHERE DB.FLCCODIGO=?"};
    Comando listaFinanciamentos{fin, "SELECT * FROM FIN_FINANCIAMENTO WHERE FLCCODIGO = ?"};
    Comando conta{fin, "SELECT * FROM FIN_PLANOCONTAS WHERE FPCCODIGO=?"};
    Comando gerador{fin, "SELECT GEN_ID(GEN_FIN_LANCAMENTO, 1) FROM RDB$DATABASE"};
    Comando cabecalho{fin, "INSERT INTO FIN_LANCAMENTO (FLCCODIGO, FLCUNIDADE, FLCDATA, FLCHISTORICO, FCFCODIGO, "
                           "FLCTIPO_LANCAMENTO) VALUES (?, 0, ?, ?, 1, 'E')"};
    Comando genCheque{fin, "SELECT GEN_ID(GEN_FIN_CHEQUE, 1) FROM RDB$DATABASE"};
    Comando cheque{fin, "INSERT INTO FIN_CHEQUE (FCHCODIGO, FCHUNIDADE, FCHTIPO, FCHDATA, FCHVALOR, FCHBANCO, "
                        "FCHSTATUS) VALUES (?, 0, 'E', ?, 20, 341, 1)"};
    Comando ligaCheque{fin, "UPDATE OR INSERT INTO FIN_LANC_CHEQUE (FLCCODIGO, FCHCODIGO, FLCUNIDADE, FCHUNIDADE) "
                            "VALUES (?, ?, 0, 0) MATCHING (FLCCODIGO, FCHCODIGO, FLCUNIDADE, FCHUNIDADE)"};
    Comando genCartao{fin, "SELECT GEN_ID(GEN_FIN_CARTAO, 1) FROM RDB$DATABASE"};
    Comando cartao{fin, "INSERT INTO FIN_CARTAO (FCTCODIGO, FLCCODIGO, FLCUNIDADE, FPCCODIGO, FCTVALOR, FCTTIPO, "
                        "FCTCLASSIFICACAO, FCTVALOR_COM_JUROS) VALUES (?, ?, 0, ?, 20, 'E', ?, 21)"};
    Comando genDeposito{fin, "SELECT GEN_ID(GEN_FIN_DEPOSITO_BANCO, 1) FROM RDB$DATABASE"};
    Comando deposito{fin, "INSERT INTO FIN_DEPOSITO_BANCO (FDBCODIGO, FLCCODIGO, FLCUNIDADE, FPCCODIGO, RDBVALOR, "
                          "FDBTIPO) VALUES (?, ?, 0, '1.01.02.001', 20, 'E')"};
    Comando genFinanciamento{fin, "SELECT GEN_ID(GEN_FIN_FINANCIAMENTO, 1) FROM RDB$DATABASE"};
    Comando financiamento{fin, "INSERT INTO FIN_FINANCIAMENTO (FINCODIGO, FLCCODIGO, FLCUNIDADE, FPCCODIGO, FINVALOR, "
                               "FINVALOR_COM_JUROS, FINTIPO) VALUES (?, ?, 0, '1.01.06.001', 20, 22, 'E')"};
    Comando meios{fin,
                  "SELECT 1, CH.FCHCODIGO, CAST(NULL AS VARCHAR(18)), CAST(NULL AS CHAR(1)), CH.FCHVALOR, CH.FCHVALOR "
                  "FROM FIN_LANC_CHEQUE LC JOIN FIN_CHEQUE CH ON CH.FCHCODIGO = LC.FCHCODIGO AND CH.FCHUNIDADE = "
                  "LC.FCHUNIDADE WHERE LC.FLCCODIGO = ? AND LC.FLCUNIDADE = 0 UNION ALL SELECT 2, FCTCODIGO, FPCCODIGO, "
                  "FCTCLASSIFICACAO, FCTVALOR, FCTVALOR_COM_JUROS FROM FIN_CARTAO WHERE FLCCODIGO = ? AND FLCUNIDADE = "
                  "0 UNION ALL SELECT 3, FDBCODIGO, FPCCODIGO, NULL, RDBVALOR, RDBVALOR FROM FIN_DEPOSITO_BANCO WHERE "
                  "FLCCODIGO = ? AND FLCUNIDADE = 0 UNION ALL SELECT 4, FINCODIGO, FPCCODIGO, NULL, FINVALOR, "
                  "FINVALOR_COM_JUROS FROM FIN_FINANCIAMENTO WHERE FLCCODIGO = ? AND FLCUNIDADE = 0 ORDER BY 1, 2"};
    Comando linha{fin, "SELECT * FROM FIN_LANCAMENTO_ITENS WHERE FLCCODIGO=? AND FLCUNIDADE=0 AND FPCCODIGO=? AND "
                       "FLITIPO_LANC=?"};
    Comando novaLinha{fin, "INSERT INTO FIN_LANCAMENTO_ITENS (FLICODIGO, FLCCODIGO, FLCUNIDADE, FPCCODIGO, "
                           "FLITIPO_LANC, FLIVALOR) VALUES (?, ?, 0, ?, ?, ?)"};
    Comando lerRecurso{fin, "SELECT FLCTIPO_RECURSO FROM FIN_LANCAMENTO WHERE FLCCODIGO = ? AND FLCUNIDADE = 0"};
    Comando recurso{fin, "UPDATE FIN_LANCAMENTO SET FLCTIPO_RECURSO = 'DIN CHE C.DEB C.CRE DEPOS FIN' "
                         "WHERE FLCCODIGO = ? AND FLCUNIDADE = 0"};
    Comando credita{reg, "UPDATE LCRENAVAM_COMPLEMENTO SET LCOCREDITO_CLIENTE = COALESCE(LCOCREDITO_CLIENTE, 0) + 120 "
                         "WHERE LCOPROCESSO_DATA=? AND LCOPROCESSO_NRO=?"};
    Comando conferir{fin, "SELECT I.FPCCODIGO, I.FLITIPO_LANC, I.FLIVALOR, (SELECT COUNT(*) FROM FIN_PLANOCONTAS P "
                          "WHERE P.FPCCODIGO = I.FPCCODIGO) FROM FIN_LANCAMENTO_ITENS I WHERE I.FLCCODIGO = ? AND "
                          "I.FLCUNIDADE = 0"};

    void run(const QByteArray& data, int nro, const char* contaCliente, const char* contaLoja)
    {
        marcaF.executar();
        marcaR.executar();
        conta.t(0, contaCliente).abrir();
        conta.t(0, contaLoja).abrir();
        const int64_t codigo = gerador.abrir();
        const int64_t hoje = int64_t(master->getUtilInterface()->encodeDate(2026, 12, 16));
        cabecalho.i(0, codigo).i(1, hoje).t(2, "KLV1A23").executar();
        listaCheques.i(0, codigo).abrir();
        marcaAbertura.executar();
        const int64_t ch = genCheque.abrir();
        marcaCheque.executar();
        cheque.i(0, ch).i(1, hoje).executar();
        ligaCheque.i(0, codigo).i(1, ch).executar();
        soltaCheque.executar();
        soltaAbertura.executar();
        const char* cartoes[][2] = {{"1.01.09.001", "D"}, {"1.01.08.001", "C"}};
        for (const auto& c : cartoes) {
            listaCartoes.i(0, codigo).t(1, c[1]).abrir();
            marcaAbertura.executar();
            cartao.i(0, genCartao.abrir()).i(1, codigo).t(2, c[0]).t(3, c[1]).executar();
            soltaAbertura.executar();
        }
        listaDepositos.i(0, codigo).abrir();
        marcaAbertura.executar();
        deposito.i(0, genDeposito.abrir()).i(1, codigo).executar();
        soltaAbertura.executar();
        listaFinanciamentos.i(0, codigo).abrir();
        marcaAbertura.executar();
        financiamento.i(0, genFinanciamento.abrir()).i(1, codigo).executar();
        soltaAbertura.executar();
        meios.i(0, codigo).i(1, codigo).i(2, codigo).i(3, codigo).abrir();
        struct L {
            const char* conta;
            const char* lado;
            int64_t centavos;
        };
        std::vector<L> linhas = {{"1.01.01", "D", 2000},    {"8.01.01", "D", 2000},     {"1.01.09.001", "D", 2100},
                                 {"1.01.08.001", "D", 2100}, {"1.01.02.001", "D", 2000}, {"1.01.06.001", "D", 2200}};
        if (!credito)
            linhas.push_back({contaCliente, "C", 12000});
        linhas.push_back({"5.04.06", "C", 100});
        linhas.push_back({"5.04.07", "C", 100});
        linhas.push_back({"5.04.11", "C", 200});
        if (credito)
            linhas.push_back({"2.01.23", "C", 12000});
        int contador = 0;
        for (const L& l : linhas) {
            linha.i(0, codigo).t(1, l.conta).t(2, l.lado).abrir();
            novaLinha.i(0, ++contador).i(1, codigo).t(2, l.conta).t(3, l.lado).i(4, l.centavos).executar();
        }
        lerRecurso.i(0, codigo).abrir();
        recurso.i(0, codigo).executar();
        if (credito)
            credita.t(0, data.constData()).i(1, nro).executar();
        conferir.i(0, codigo).abrir();
        lerRecurso.i(0, codigo).abrir();
        soltaF.executar();
        soltaR.executar();
    }
};

}  // namespace

int main(int argc, char** argv)
{
    const kolvar::bench::Inicio inicio(argc, argv);
    const int iterations = inicio.iteracoes;
    const kolvar::bench::BancosDemo& bancos = inicio.bancos;
    const QString& registry = bancos.registry;
    const QString& finance = bancos.finance;
    const QString& data = inicio.data;
    const int nro = inicio.nro;

    std::vector<double> ficha, cru;
    int linhas = 0;
    bool credito = false;
    QString contaCliente, contaLoja;
    {
        Escolha escolha;
        kolvar::setModalWindows(&escolha);
        TFrmFicha f;
        kolvar::bench::abrirEmEdicao(f, data, nro);
        contaCliente = QStringLiteral("1.01.10.%1").arg(f.CodProprietario(), 6, 10, QLatin1Char('0'));
        contaLoja = QStringLiteral("1.01.11.%1").arg(f.CodLoja(), 6, 10, QLatin1Char('0'));
        // Under callgrind (started with --collect-atstart=no) only the measured
        // part of each side is counted.
        bool contando = false;
        const auto contar = [&] {
            if (contando)
                CALLGRIND_TOGGLE_COLLECT;
        };
        const auto receber = [&] {
            f.CmbAgente->setCurrentIndex(0);
            f.edtHistoricoPgto->setText(f.Placa());
            f.edtValorPgto->setText(QStringLiteral("120,00"));
            const int antes = f.LtvPgto->topLevelItemCount();
            // The clerk's click comes from the event loop, with the events
            // the previous receipt left (repaints, deferred deletes) handled.
            QCoreApplication::sendPostedEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            contar();
            const auto t0 = Clock::now();
            f.btnAdicionar->click();
            for (QLabel* l : {f.LblLojaRec, f.LblClienteRec, f.LblTotalRec, f.LblLojaARec, f.LblClienteARec,
                              f.LblTotalARec, f.LblLojaCred, f.LblClienteCred, f.LblTotalCred})
                l->repaint();
            contar();
            const double ms = msDesde(t0);
            if (f.LtvPgto->topLevelItemCount() != antes + 1) {
                std::fprintf(stderr, "the receipt did not post\n");
                std::exit(1);
            }
            // Outside the measure: the complement row is free again for the floor.
            DtmFinanceLink->DesfazerFinances();
            return ms;
        };

        Cru fin(finance);
        Cru reg(registry);
        ReceitaCrua receita{fin, reg, false};
        const auto rodarCru = [&] {
            const QByteArray d = data.toLatin1(), cc = contaCliente.toLatin1(), cl = contaLoja.toLatin1();
            contar();
            const auto t0 = Clock::now();
            receita.run(d, nro, cc.constData(), cl.constData());
            contar();
            const double ms = msDesde(t0);
            fin.desfazer();
            reg.desfazer();
            return ms;
        };
        // The first receipt tells whether the client is beyond its budget
        // (a credit line and the complement's credit) for the floor to match.
        receber();
        credito = f.LblClienteARec->text() == QLatin1String("0,00");
        receita.credito = credito;
        for (int i = 0; i < 2; ++i) {
            receber();
            rodarCru();
        }
        if (RUNNING_ON_VALGRIND) {
            // Under callgrind (started with --collect-atstart=no): the receipts
            // and the floor's runs are counted apart, nothing else is.
            contando = true;
            for (int i = 0; i < iterations; ++i)
                ficha.push_back(receber());
            CALLGRIND_DUMP_STATS_AT("receipt");
            for (int i = 0; i < iterations; ++i)
                cru.push_back(rodarCru());
            CALLGRIND_DUMP_STATS_AT("raw");
        } else {
            for (int i = 0; i < iterations; ++i) {
                ficha.push_back(receber());
                cru.push_back(rodarCru());
            }
        }
        linhas = f.PgtoCodigos.size();
        kolvar::setModalWindows(nullptr);
    }

    kolvar::bench::liberarModulos();

    std::printf("process %s.%d: %d payment rows at the end, %d iterations; client %s its budget\n", qPrintable(data),
                nro, linhas, iterations, credito ? "beyond" : "below");
    kolvar::bench::imprimirMedianas("receipt, six methods (click to totals):", ficha, cru);
    return 0;
}
