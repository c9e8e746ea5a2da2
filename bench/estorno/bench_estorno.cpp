// How long reversing one payment takes on a heavy ficha (500 payment rows),
// offscreen, embedded engine, demo databases: from the click on "Estorno" to
// the totals redrawn, the authorization and the question answered through
// the seams. The entry is a receipt in all six methods (cash, a cheque, two
// cards with interest, a deposit, a financing with interest: ten posting
// lines), stored and authorised as the finance product would before the
// click. Against the floor of the same statements run back to back through
// Firebird's client interface, prepared beforehand.
//
//   bench_estorno [iterations]      prints both medians and their ratio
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

#include "bench/common/bancos_demo.h"
#include "bench/common/cru.h"
#include "bench/common/ficha_demo.h"
#include "bench/common/medida.h"
#include "bench/common/seis_meios.h"
#include "fb/statement.h"
#include "listapagamentos.h"
#include "message_service.h"
#include "modal_windows.h"
#include "untficha.h"
#include "untformapgto.h"
#include "untsenha.h"

using namespace kolvar::bench::cru;
using kolvar::bench::Clock;
using kolvar::bench::msDesde;

namespace {

// The chooser answered with all six methods; the password screen granted.
class Janelas final : public kolvar::ModalWindows {
public:
    int exibir(QDialog& janela) override
    {
        if (auto* senha = qobject_cast<TFrmSenha*>(&janela)) {
            senha->SetAcessar(true);
            return QDialog::Accepted;
        }
        return kolvar::bench::responderSeisMeios(static_cast<TFrmFormaPgto&>(janela));
    }
};

// Every question answered "Sim"; messages dropped.
class Sim final : public kolvar::MessageService {
public:
    void show(kolvar::MessageKind, const QString& text, const QString&) override { ultima = text; }
    bool ask(const QString&) override { return true; }
    kolvar::Resposta askYesNoCancel(const QString&) override { return kolvar::Resposta::Sim; }
    std::optional<QString> input(const QString&, const QString&, const QString&) override { return std::nullopt; }
    bool choosePrinter(QPrinter*) override { return false; }
    QString ultima;
};

void executar(kolvar::fb::Connection* c, kolvar::fb::Transaction* t, const QString& sql,
              std::initializer_list<std::pair<QString, kolvar::fb::Value>> params)
{
    kolvar::fb::Statement st(c, t);
    st.sql() << sql;
    for (const auto& [n, v] : params)
        st.setParam(n, v);
    st.execute();
}

// The reversal's statements, in its order: a savepoint on each side, the
// entry's posting and payment row read with a lock, the credit line summed,
// the posting marked, its lines read, the mirror's header and ten lines, the
// mirror checked, the cheques' status, the reversal's payment row, the
// entry's row naming it, the savepoints released.
struct EstornoCru {
    Cru& fin;
    Cru& reg;
    Comando marcaF{fin, "SAVEPOINT CRU_F"}, marcaR{reg, "SAVEPOINT CRU_R"};
    Comando soltaF{fin, "RELEASE SAVEPOINT CRU_F ONLY"}, soltaR{reg, "RELEASE SAVEPOINT CRU_R ONLY"};
    Comando travaL{fin, "SELECT FLCAUTORIZADO, FLCESTORNO FROM FIN_LANCAMENTO WHERE FLCCODIGO = ? AND FLCUNIDADE = 0 "
                        "WITH LOCK"};
    Comando travaP{reg, "SELECT LPGESTORNO FROM LCRENAVAM_PAGAMENTO WHERE LPGCODIGO = ? WITH LOCK"};
    Comando credito{fin, "SELECT SUM(FLIVALOR) FROM FIN_LANCAMENTO_ITENS WHERE FLCCODIGO=? AND FLCUNIDADE=0 AND "
                         "FLITIPO_LANC='C' AND FPCCODIGO='2.01.23'"};
    Comando marca{fin, "UPDATE FIN_LANCAMENTO SET FLCESTORNO = 'S' WHERE FLCCODIGO = ? AND FLCUNIDADE = 0"};
    Comando linhas{fin, "SELECT * FROM FIN_LANCAMENTO_ITENS WHERE FLCCODIGO=? AND FLCUNIDADE=0 "
                        "ORDER BY FLITIPO_LANC, FLICODIGO"};
    Comando gerador{fin, "SELECT GEN_ID(GEN_FIN_LANCAMENTO, 1) FROM RDB$DATABASE"};
    Comando cabecalho{fin, "INSERT INTO FIN_LANCAMENTO (FLCCODIGO, FLCUNIDADE, FLCDATA, FLCHISTORICO, FCFCODIGO, "
                           "FLCESTORNO, FLCTIPO_RECURSO, FLCTIPO_LANCAMENTO, FLCAUTORIZADO) "
                           "VALUES (?, 0, ?, 'ESTORNO: KLV1A23', 1, 'S', 'ESTORNO', 'S', 'S')"};
    Comando novaLinha{fin, "INSERT INTO FIN_LANCAMENTO_ITENS (FLICODIGO, FLCCODIGO, FLCUNIDADE, FPCCODIGO, "
                           "FLITIPO_LANC, FLIVALOR) VALUES (?, ?, 0, ?, ?, ?)"};
    Comando conferir{fin, "SELECT I.FPCCODIGO, I.FLITIPO_LANC, I.FLIVALOR, (SELECT COUNT(*) FROM FIN_PLANOCONTAS P "
                          "WHERE P.FPCCODIGO = I.FPCCODIGO) FROM FIN_LANCAMENTO_ITENS I WHERE I.FLCCODIGO = ? AND "
                          "I.FLCUNIDADE = 0"};
    Comando cheques{fin, "UPDATE FIN_CHEQUE SET FCHSTATUS = 7 WHERE EXISTS (SELECT 1 FROM FIN_LANC_CHEQUE LC WHERE "
                         "LC.FCHCODIGO = FIN_CHEQUE.FCHCODIGO AND LC.FCHUNIDADE = FIN_CHEQUE.FCHUNIDADE AND "
                         "LC.FLCCODIGO = ? AND LC.FLCUNIDADE = 0)"};
    Comando genPagamento{reg, "SELECT GEN_ID(GEN_LCRENAVAM_PAGAMENTO, 1) FROM RDB$DATABASE"};
    Comando pagamento{reg, "INSERT INTO LCRENAVAM_PAGAMENTO (LPGCODIGO, LPGPROCESSO_DATA, LPGPROCESSO_NRO, "
                           "LPGHISTORICO, LPGVALOR, LPGUSUARIO, LPGCADASTRO, LPGTIPO, LPGFINANCEIRO) "
                           "VALUES (?, ?, ?, 'ESTORNO: KLV1A23', -12000, 'BENCH', ?, 'C', ?)"};
    Comando aponta{reg, "UPDATE LCRENAVAM_PAGAMENTO SET LPGESTORNO = ? WHERE LPGCODIGO = ?"};

    struct L {
        const char* conta;
        const char* lado;
        int64_t centavos;
    };
    std::vector<L> espelho;

    void run(const QByteArray& data, int nro, int64_t entrada, int64_t codigo)
    {
        const int64_t hoje = int64_t(master->getUtilInterface()->encodeDate(2026, 12, 16));
        marcaF.executar();
        marcaR.executar();
        travaL.i(0, entrada).abrir();
        travaP.i(0, codigo).abrir();
        credito.i(0, entrada).abrir();
        marca.i(0, entrada).executar();
        linhas.i(0, entrada).abrir();
        const int64_t novo = gerador.abrir();
        cabecalho.i(0, novo).i(1, hoje).executar();
        int n = 0;
        for (const L& l : espelho)
            novaLinha.i(0, ++n).i(1, novo).t(2, l.conta).t(3, l.lado).i(4, l.centavos).executar();
        conferir.i(0, novo).abrir();
        cheques.i(0, entrada).executar();
        const int64_t p = genPagamento.abrir();
        pagamento.i(0, p).t(1, data.constData()).i(2, nro).i(3, hoje).i(4, novo).executar();
        aponta.i(0, p).i(1, codigo).executar();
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
    const QString& data = inicio.data;
    const int nro = inicio.nro;

    std::vector<double> ficha, cru;
    int linhasLista = 0;
    {
        Janelas janelas;
        Sim sim;
        kolvar::setModalWindows(&janelas);
        kolvar::setMessageService(&sim);
        TFrmFicha f;
        kolvar::bench::abrirEmEdicao(f, data, nro);

        // Outside the measure: the receipt, stored and authorised as the
        // finance product would, the screen's row saying so.
        int entrada = 0, codigo = 0;
        const auto preparar = [&] {
            f.CmbAgente->setCurrentIndex(0);
            f.edtHistoricoPgto->setText(f.Placa());
            f.edtValorPgto->setText(QStringLiteral("120,00"));
            f.btnAdicionar->click();
            const int i = f.Pagamentos().quantidade() - 1;
            kolvar::pagamentos::Pagamento p = f.Pagamentos().linha(i);
            entrada = p.lancamento.toInt();
            kolvar::fb::Statement gen(DtmFinanceLink->ConexaoKolvar, DtmFinanceLink->TransacaoKolvar);
            gen.sql() << QStringLiteral("SELECT GEN_ID(GEN_LCRENAVAM_PAGAMENTO, 1) FROM RDB$DATABASE");
            gen.open();
            gen.fetch();
            codigo = gen.value(0).toInt();
            gen.close();
            executar(DtmFinanceLink->ConexaoKolvar, DtmFinanceLink->TransacaoKolvar,
                     QStringLiteral("INSERT INTO LCRENAVAM_PAGAMENTO (LPGCODIGO, LPGPROCESSO_DATA, LPGPROCESSO_NRO, "
                                    "LPGHISTORICO, LPGVALOR, LPGUSUARIO, LPGCADASTRO, LPGTIPO, LPGFINANCEIRO) VALUES "
                                    "(:C, :D, :N, :H, 120, 'BENCH', CURRENT_DATE, 'C', :L)"),
                     {{"C", codigo}, {"D", data}, {"N", nro}, {"H", p.historico}, {"L", entrada}});
            executar(DtmFinanceLink->Conexao, DtmFinanceLink->Transacao,
                     QStringLiteral("UPDATE FIN_LANCAMENTO SET FLCAUTORIZADO = 'S' WHERE FLCCODIGO = :L"),
                     {{"L", entrada}});
            p.codigo = QString::number(codigo);
            p.autorizado = QStringLiteral("S");
            f.Pagamentos().remover(i);
            f.Pagamentos().adicionar(p);
            f.RecalcularTotais();
            f.LtvPgto->clearSelection();
            f.LtvPgto->topLevelItem(i)->setSelected(true);
            return i;
        };
        const auto estornar = [&] {
            const int i = preparar();
            const auto t0 = Clock::now();
            f.btnEstorno->click();
            for (QLabel* l : {f.LblLojaRec, f.LblClienteRec, f.LblTotalRec, f.LblLojaARec, f.LblClienteARec,
                              f.LblTotalARec, f.LblLojaCred, f.LblClienteCred, f.LblTotalCred})
                l->repaint();
            const double ms = msDesde(t0);
            if (f.Pagamentos().quantidade() != i + 2 || f.PgtoEstornaveis[i] != QLatin1String("N")) {
                std::fprintf(stderr, "the reversal did not happen: %s\n", qPrintable(sim.ultima));
                std::exit(1);
            }
            // Outside the measure: back to the 500 stored rows.
            DtmFinanceLink->DesfazerFinances();
            f.Pagamentos().remover(i + 1);
            f.Pagamentos().remover(i);
            f.RecalcularTotais();
            return ms;
        };

        Cru fin(bancos.finance);
        Cru reg(bancos.registry);
        EstornoCru crua{fin, reg};
        // The mirror of the receipt's lines, as the reversal writes it.
        {
            estornar();  // warms up and makes sure the act works
            preparar();
            kolvar::fb::Statement st(DtmFinanceLink->Conexao, DtmFinanceLink->Transacao);
            st.sql() << QStringLiteral("SELECT FPCCODIGO, FLITIPO_LANC, FLIVALOR FROM FIN_LANCAMENTO_ITENS WHERE "
                                       "FLCCODIGO = :L ORDER BY FLITIPO_LANC, FLICODIGO");
            st.setParam(QStringLiteral("L"), entrada);
            st.open();
            static std::vector<QByteArray> contas;
            contas.reserve(64);
            while (st.fetch()) {
                contas.push_back(st.value(0).toString().toLatin1());
                crua.espelho.push_back({contas.back().constData(),
                                        st.value(1).toString() == QLatin1String("C") ? "D" : "C",
                                        st.value(2).toCurrency().raw() / 100});
            }
            st.close();
            // Committed: the floor reverses this one (and rolls back each time).
            DtmFinanceLink->ComitarFinances();
        }
        const int entradaCru = entrada, codigoCru = codigo;
        const auto rodarCru = [&] {
            const auto t0 = Clock::now();
            crua.run(data.toLatin1(), nro, entradaCru, codigoCru);
            const double ms = msDesde(t0);
            fin.desfazer();
            reg.desfazer();
            return ms;
        };
        for (int i = 0; i < 2; ++i) {
            estornar();
            rodarCru();
        }
        for (int i = 0; i < iterations; ++i) {
            ficha.push_back(estornar());
            cru.push_back(rodarCru());
        }
        linhasLista = f.Pagamentos().quantidade();
        kolvar::setModalWindows(nullptr);
        kolvar::setMessageService(nullptr);
    }

    kolvar::bench::liberarModulos();

    std::printf("process %s.%d: %d payment rows, %d iterations\n", qPrintable(data), nro, linhasLista, iterations);
    kolvar::bench::imprimirMedianas("reversal of a six-method receipt (click to totals):", ficha, cru);
    return 0;
}
