// How long paying money out takes on a heavy ficha (500 payment rows),
// offscreen, embedded engine, demo databases: from the click on "Saída" to
// the totals redrawn, the dialog answered through the modal-window seam (an
// advance to the client, 60,00 in cash and 40,00 by the agency's own cheque).
// Against the floor of the same statements run back to back through
// Firebird's client interface, prepared beforehand: the credits of the rows'
// postings read in the same statements, the agents' accounts looked up, the
// header, its three lines, the posting's check, the payment row, the
// savepoints.
//
//   bench_saida [iterations]      prints both medians and their ratio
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
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "bench/common/bancos_demo.h"
#include "bench/common/cru.h"
#include "bench/common/ficha_demo.h"
#include "bench/common/medida.h"
#include "listapagamentos.h"
#include "modal_windows.h"
#include "regrassaida.h"
#include "untficha.h"
#include "untfinancelink.h"
#include "untsaida.h"

using namespace kolvar::bench::cru;
using kolvar::bench::Clock;
using kolvar::bench::msDesde;

namespace {

// ---- the dialog, answered as the clerk fills it

class Repasse final : public kolvar::ModalWindows {
public:
    // Fills the dialog as the clerk would: the advance option, the first entry of CmbRepasse,
    // 60,00 in EdtDinheiro and 40,00 in EdtBanco, with EdtDinheiroExit run on each edited field in
    // turn. It then presses OK and returns the dialog's result.
    int exibir(QDialog& janela) override
    {
        auto& d = static_cast<TFrmSaida&>(janela);
        d.RbtAdiantamento->click();
        d.CmbRepasse->setCurrentIndex(0);
        d.EdtDinheiro->setText(QStringLiteral("60,00"));
        d.EdtDinheiroExit(d.EdtDinheiro);
        d.EdtBanco->setText(QStringLiteral("40,00"));
        d.EdtDinheiroExit(d.EdtBanco);
        d.BtnOkClick();
        return d.result();
    }
};

// Postings per credit statement, as the service reads them.
constexpr int kPorConsulta = 128;

// Builds kPorConsulta placeholders separated by commas; for a count of 3 this would be "?, ?, ?",
// and here it is 128.
std::string listaDeParametros()
{
    std::string s;
    for (int i = 0; i < kPorConsulta; ++i)
        s += i ? ", ?" : "?";
    return s;
}

// Money out's statements, in its order.
struct SaidaCrua {
    Cru& fin;
    Cru& reg;
    // This string must be declared before credito, because members are initialised in declaration
    // order and credito is prepared from its c_str(). The query sums each posting's 2.01.23 items,
    // counting credits as positive and debits as negative.
    std::string creditoSql = "SELECT FLCCODIGO, SUM(CASE FLITIPO_LANC WHEN 'C' THEN FLIVALOR WHEN 'D' THEN -FLIVALOR "
                             "ELSE 0 END) FROM FIN_LANCAMENTO_ITENS WHERE FPCCODIGO = '2.01.23' AND FLCUNIDADE = 0 "
                             "AND FLCCODIGO IN (" + listaDeParametros() + ") GROUP BY FLCCODIGO";
    Comando credito{fin, creditoSql.c_str()};
    Comando marcaF{fin, "SAVEPOINT CRU_F"}, marcaR{reg, "SAVEPOINT CRU_R"};
    Comando soltaF{fin, "RELEASE SAVEPOINT CRU_F ONLY"}, soltaR{reg, "RELEASE SAVEPOINT CRU_R ONLY"};
    Comando conta{fin, "SELECT * FROM FIN_PLANOCONTAS WHERE FPCCODIGO=?"};
    Comando gerador{fin, "SELECT GEN_ID(GEN_FIN_LANCAMENTO, 1) FROM RDB$DATABASE"};
    Comando cabecalho{fin, "INSERT INTO FIN_LANCAMENTO (FLCCODIGO, FLCUNIDADE, FLCDATA, FLCHISTORICO, FCFCODIGO, "
                           "FLCTIPO_LANCAMENTO, FLCTIPO_RECURSO) VALUES (?, 0, ?, 'ADIANT PROC', 1, 'S', 'DIN CHE')"};
    Comando linhas{fin, "SELECT * FROM FIN_LANCAMENTO_ITENS WHERE FLCCODIGO=? AND FLCUNIDADE=0 AND FPCCODIGO=? AND "
                        "FLITIPO_LANC=?"};
    Comando novaLinha{fin, "INSERT INTO FIN_LANCAMENTO_ITENS (FLICODIGO, FLCCODIGO, FLCUNIDADE, FPCCODIGO, "
                           "FLITIPO_LANC, FLIVALOR) VALUES (?, ?, 0, ?, ?, ?)"};
    Comando conferir{fin, "SELECT I.FPCCODIGO, I.FLITIPO_LANC, I.FLIVALOR, (SELECT COUNT(*) FROM FIN_PLANOCONTAS P "
                          "WHERE P.FPCCODIGO = I.FPCCODIGO) FROM FIN_LANCAMENTO_ITENS I WHERE I.FLCCODIGO = ? AND "
                          "I.FLCUNIDADE = 0"};
    Comando genPagamento{reg, "SELECT GEN_ID(GEN_LCRENAVAM_PAGAMENTO, 1) FROM RDB$DATABASE"};
    Comando pagamento{reg, "INSERT INTO LCRENAVAM_PAGAMENTO (LPGCODIGO, LPGPROCESSO_DATA, LPGPROCESSO_NRO, "
                           "LPGHISTORICO, LPGVALOR, LPGUSUARIO, LPGCADASTRO, LPGTIPO, LPGFINANCEIRO) "
                           "VALUES (?, ?, ?, 'ADIANT PROC', -100, 'MARIA', ?, 'C', ?)"};

    // Runs the money-out statements in order. The caller undoes both connections afterwards, so
    // the run can be repeated.
    void run(const std::vector<int>& lancamentos, const QByteArray& data, int nro, const char* contaCliente,
             const char* contaLoja)
    {
        // Postings are read in chunks of 128, and a short final chunk is padded by repeating the
        // last code. With 300 postings, the third chunk binds 256 to 299 and fills the remaining
        // 84 slots with code 299. With no postings the loop never runs.
        for (size_t inicio = 0; inicio < lancamentos.size(); inicio += kPorConsulta) {
            for (int i = 0; i < kPorConsulta; ++i)
                credito.i(unsigned(i), lancamentos[std::min(inicio + size_t(i), lancamentos.size() - 1)]);
            credito.abrir();
        }

        // A savepoint is opened on each database before any write and released only once the
        // payment row exists.
        marcaF.executar();
        marcaR.executar();
        conta.t(0, contaCliente).abrir();
        conta.t(0, contaLoja).abrir();
        const int64_t codigo = gerador.abrir();
        // The posting date is fixed and encoded through Firebird's utility interface.
        const int64_t hoje = int64_t(master->getUtilInterface()->encodeDate(2026, 12, 16));
        cabecalho.i(0, codigo).i(1, hoje).executar();
        // This lookup binds an empty account and an empty side.
        linhas.i(0, codigo).t(1, "").t(2, "").abrir();
        // The client's debit of 10000 is balanced by cash 6000 plus cheque 4000, matching 100,00 =
        // 60,00 + 40,00.
        const struct {
            const char* conta;
            const char* lado;
            int64_t centavos;
        } ls[] = {{contaCliente, "D", 10000}, {"1.01.01", "C", 6000}, {"8.01.01", "C", 4000}};
        // Items are numbered 1, 2 and 3 within the posting.
        int contador = 0;
        for (const auto& l : ls)
            novaLinha.i(0, ++contador).i(1, codigo).t(2, l.conta).t(3, l.lado).i(4, l.centavos).executar();
        conferir.i(0, codigo).abrir();
        // The payment row stores the new posting's code in LPGFINANCEIRO and the amount -100.
        pagamento.i(0, genPagamento.abrir()).t(1, data.constData()).i(2, nro).i(3, hoje).i(4, codigo).executar();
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
    int linhas = 0;
    {
        Repasse repasse;
        kolvar::setModalWindows(&repasse);
        TFrmFicha f;
        kolvar::bench::abrirEmEdicao(f, data, nro);
        // The owner's code is padded to six digits, so owner 42 gives "1.01.10.000042". The
        // store's account is built the same way.
        const QByteArray contaCliente = QStringLiteral("1.01.10.%1").arg(f.CodProprietario(), 6, 10, QLatin1Char('0')).toLatin1();
        const QByteArray contaLoja = QStringLiteral("1.01.11.%1").arg(f.CodLoja(), 6, 10, QLatin1Char('0')).toLatin1();
        // Times one payment out, from the click to the nine total labels repainted. It exits if
        // the list did not grow by exactly one row.
        const auto pagar = [&] {
            const int antes = f.LtvPgto->topLevelItemCount();
            const auto t0 = Clock::now();
            f.BtnSaida->click();
            for (QLabel* l : {f.LblLojaRec, f.LblClienteRec, f.LblTotalRec, f.LblClienteARec, f.LblTotalARec,
                              f.LblClienteDeb, f.LblTotalDeb, f.LblClienteCred, f.LblTotalCred})
                l->repaint();
            const double ms = msDesde(t0);
            if (f.LtvPgto->topLevelItemCount() != antes + 1) {
                std::fprintf(stderr, "the payment out was not booked\n");
                std::exit(1);
            }
            // Outside the measure: the ficha back to its rows, the databases to theirs.
            DtmFinanceLink->DesfazerFinances();
            // Dropping the row just booked keeps the ficha at the same row count on every round,
            // so each measurement starts from the same state.
            f.Pagamentos().remover(f.Pagamentos().quantidade() - 1);
            return ms;
        };

        Cru fin(bancos.finance);
        Cru reg(bancos.registry);
        SaidaCrua saida{fin, reg};
        // The posting codes are read once, before any timing, and reused by every run of the
        // floor.
        const std::vector<int> lancamentos = kolvar::pagamentos::LancamentosDasLinhas(f.Pagamentos().linhas());
        const auto rodarCru = [&] {
            const auto t0 = Clock::now();
            saida.run(lancamentos, data.toLatin1(), nro, contaCliente.constData(), contaLoja.constData());
            const double ms = msDesde(t0);
            fin.desfazer();
            reg.desfazer();
            return ms;
        };
        // Three unrecorded rounds of each side warm up caches and prepared statements.
        for (int i = 0; i < 3; ++i) {
            pagar();
            rodarCru();
        }
        for (int i = 0; i < iterations; ++i) {
            ficha.push_back(pagar());
            cru.push_back(rodarCru());
        }
        // The count is taken after the last undo, so it is the ficha's starting row count.
        linhas = f.PgtoCodigos.size();
        // The seam is cleared before repasse goes out of scope, so it never points at a destroyed
        // object.
        kolvar::setModalWindows(nullptr);
    }

    kolvar::bench::liberarModulos();

    std::printf("process %s.%d: %d payment rows, %d iterations\n", qPrintable(data), nro, linhas, iterations);
    kolvar::bench::imprimirMedianas("money out, advance 60,00 cash + 40,00 own cheque (click to totals):", ficha, cru);
    return 0;
}
