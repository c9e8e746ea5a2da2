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
#include <cstring>
#include <memory>
#include <vector>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <firebird/Interface.h>

#include "bench/common/bancos_demo.h"
#include "fb/engine.h"
#include "listapagamentos.h"
#include "modal_windows.h"
#include "regrassaida.h"
#include "untficha.h"
#include "untfinancelink.h"
#include "untsaida.h"

using namespace Firebird;

namespace {

using Clock = std::chrono::steady_clock;

double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// ---- the dialog, answered as the clerk fills it

class Repasse final : public kolvar::ModalWindows {
public:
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

// ---- the floor: Firebird's interfaces, nothing of ours in between

IMaster* master = (kolvar::fb::engine::prepare(), fb_get_master_interface());

class Cru {
public:
    explicit Cru(const QString& path) : m_status(master->getStatus())
    {
        IXpbBuilder* dpb = master->getUtilInterface()->getXpbBuilder(&m_status, IXpbBuilder::DPB, nullptr, 0);
        dpb->insertString(&m_status, isc_dpb_user_name, "SYSDBA");
        m_att = master->getDispatcher()->attachDatabase(&m_status, QFile::encodeName(path).constData(),
                                                        dpb->getBufferLength(&m_status), dpb->getBuffer(&m_status));
        dpb->dispose();
        IXpbBuilder* tpb = master->getUtilInterface()->getXpbBuilder(&m_status, IXpbBuilder::TPB, nullptr, 0);
        for (int tag : {isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version, isc_tpb_nowait})
            tpb->insertTag(&m_status, tag);
        m_tra = m_att->startTransaction(&m_status, tpb->getBufferLength(&m_status), tpb->getBuffer(&m_status));
        tpb->dispose();
    }
    ~Cru()
    {
        m_tra->rollback(&m_status);
        m_att->detach(&m_status);
        m_status.dispose();
    }
    ThrowStatusWrapper& st() { return m_status; }
    void desfazer() { m_tra->rollbackRetaining(&m_status); }
    IAttachment* att() const { return m_att; }
    ITransaction* tra() const { return m_tra; }

private:
    ThrowStatusWrapper m_status;
    IAttachment* m_att = nullptr;
    ITransaction* m_tra = nullptr;
};

// A statement prepared once; parameters set by position, rows fetched and dropped.
class Comando {
public:
    Comando(Cru& db, const char* sql) : m_db(db), m_sql(sql)
    {
        try {
            m_stmt = db.att()->prepare(&db.st(), db.tra(), 0, sql, 3, IStatement::PREPARE_PREFETCH_METADATA);
        } catch (const FbException& e) {
            falhou(e);
        }
        m_in = m_stmt->getInputMetadata(&db.st());
        m_out = m_stmt->getOutputMetadata(&db.st());
        m_inBuf.assign(m_in->getMessageLength(&db.st()), 0);
        m_outBuf.assign(m_out->getMessageLength(&db.st()), 0);
    }
    ~Comando()
    {
        m_in->release();
        m_out->release();
        m_stmt->free(&m_db.st());
    }
    Comando& i(unsigned k, int64_t v)
    {
        ThrowStatusWrapper& st = m_db.st();
        unsigned char* p = m_inBuf.data() + m_in->getOffset(&st, k);
        *reinterpret_cast<short*>(m_inBuf.data() + m_in->getNullOffset(&st, k)) = 0;
        switch (m_in->getType(&st, k) & ~1u) {
        case SQL_SHORT: *reinterpret_cast<int16_t*>(p) = int16_t(v); break;
        case SQL_LONG: *reinterpret_cast<int32_t*>(p) = int32_t(v); break;
        case SQL_INT64: *reinterpret_cast<int64_t*>(p) = v; break;
        case SQL_DOUBLE: *reinterpret_cast<double*>(p) = double(v); break;
        case SQL_TIMESTAMP: *reinterpret_cast<ISC_TIMESTAMP*>(p) = {ISC_DATE(v), 0}; break;
        default: std::fprintf(stderr, "unexpected parameter type\n"); std::exit(2);
        }
        return *this;
    }
    Comando& t(unsigned k, const char* v)
    {
        ThrowStatusWrapper& st = m_db.st();
        unsigned char* p = m_inBuf.data() + m_in->getOffset(&st, k);
        *reinterpret_cast<short*>(m_inBuf.data() + m_in->getNullOffset(&st, k)) = 0;
        const auto n = static_cast<unsigned short>(std::strlen(v));
        if ((m_in->getType(&st, k) & ~1u) == SQL_VARYING) {
            *reinterpret_cast<unsigned short*>(p) = n;
            std::memcpy(p + 2, v, n);
        } else {
            std::memset(p, ' ', m_in->getLength(&st, k));
            std::memcpy(p, v, n);
        }
        return *this;
    }
    // The first column of the first row as an integer (0 when there is none).
    int64_t abrir()
    {
        ThrowStatusWrapper& st = m_db.st();
        IResultSet* rs = nullptr;
        try {
            rs = m_stmt->openCursor(&st, m_db.tra(), m_in, m_inBuf.data(), m_out, 0);
        } catch (const FbException& e) {
            falhou(e);
        }
        int64_t primeiro = 0;
        bool achou = false;
        while (rs->fetchNext(&st, m_outBuf.data()) == IStatus::RESULT_OK) {
            if (!achou && m_out->getCount(&st) > 0 && (m_out->getType(&st, 0) & ~1u) == SQL_INT64)
                primeiro = *reinterpret_cast<const int64_t*>(m_outBuf.data() + m_out->getOffset(&st, 0));
            achou = true;
        }
        rs->close(&st);
        return primeiro;
    }
    void executar()
    {
        try {
            m_stmt->execute(&m_db.st(), m_db.tra(), m_in, m_inBuf.data(), nullptr, nullptr);
        } catch (const FbException& e) {
            falhou(e);
        }
    }
    [[noreturn]] void falhou(const FbException& e) const
    {
        char texto[512];
        master->getUtilInterface()->formatStatus(texto, sizeof texto, e.getStatus());
        std::fprintf(stderr, "%s\n%s\n", m_sql, texto);
        std::exit(1);
    }

private:
    Cru& m_db;
    const char* m_sql;
    IStatement* m_stmt = nullptr;
    IMessageMetadata* m_in = nullptr;
    IMessageMetadata* m_out = nullptr;
    std::vector<unsigned char> m_inBuf, m_outBuf;
};

// Postings per credit statement, as the service reads them.
constexpr int kPorConsulta = 128;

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

    void run(const std::vector<int>& lancamentos, const QByteArray& data, int nro, const char* contaCliente,
             const char* contaLoja)
    {
        for (size_t inicio = 0; inicio < lancamentos.size(); inicio += kPorConsulta) {
            for (int i = 0; i < kPorConsulta; ++i)
                credito.i(unsigned(i), lancamentos[std::min(inicio + size_t(i), lancamentos.size() - 1)]);
            credito.abrir();
        }
        marcaF.executar();
        marcaR.executar();
        conta.t(0, contaCliente).abrir();
        conta.t(0, contaLoja).abrir();
        const int64_t codigo = gerador.abrir();
        const int64_t hoje = int64_t(master->getUtilInterface()->encodeDate(2026, 12, 16));
        cabecalho.i(0, codigo).i(1, hoje).executar();
        linhas.i(0, codigo).t(1, "").t(2, "").abrir();
        const struct {
            const char* conta;
            const char* lado;
            int64_t centavos;
        } ls[] = {{contaCliente, "D", 10000}, {"1.01.01", "C", 6000}, {"8.01.01", "C", 4000}};
        int contador = 0;
        for (const auto& l : ls)
            novaLinha.i(0, ++contador).i(1, codigo).t(2, l.conta).t(3, l.lado).i(4, l.centavos).executar();
        conferir.i(0, codigo).abrir();
        pagamento.i(0, genPagamento.abrir()).t(1, data.constData()).i(2, nro).i(3, hoje).i(4, codigo).executar();
        soltaF.executar();
        soltaR.executar();
    }
};

}  // namespace

int main(int argc, char** argv)
{
    const int iterations = argc > 1 ? std::max(3, std::atoi(argv[1])) : 21;
    QTemporaryDir root;
    kolvar::bench::usarRaizTemporaria(root);
    QApplication app(argc, argv);

    const kolvar::bench::BancosDemo bancos = kolvar::bench::criarDemoComModulos(true);
    const QString data = bancos.demo.heavy.data;
    const int nro = bancos.demo.heavy.nro;

    std::vector<double> ficha, cru;
    int linhas = 0;
    {
        Repasse repasse;
        kolvar::setModalWindows(&repasse);
        TFrmFicha f;
        f.SetProcessoData(data);
        f.SetProcessoNro(nro);
        f.SetCodUsuario(1);
        f.show();
        if (f.CadState() == csBrowse)
            f.BtnAlterar->click();
        const QByteArray contaCliente = QStringLiteral("1.01.10.%1").arg(f.CodProprietario(), 6, 10, QLatin1Char('0')).toLatin1();
        const QByteArray contaLoja = QStringLiteral("1.01.11.%1").arg(f.CodLoja(), 6, 10, QLatin1Char('0')).toLatin1();
        const auto pagar = [&] {
            const int antes = f.LtvPgto->topLevelItemCount();
            const auto t0 = Clock::now();
            f.BtnSaida->click();
            for (QLabel* l : {f.LblLojaRec, f.LblClienteRec, f.LblTotalRec, f.LblClienteARec, f.LblTotalARec,
                              f.LblClienteDeb, f.LblTotalDeb, f.LblClienteCred, f.LblTotalCred})
                l->repaint();
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            if (f.LtvPgto->topLevelItemCount() != antes + 1) {
                std::fprintf(stderr, "the payment out was not booked\n");
                std::exit(1);
            }
            // Outside the measure: the ficha back to its rows, the databases to theirs.
            DtmFinanceLink->DesfazerFinances();
            f.Pagamentos().remover(f.Pagamentos().quantidade() - 1);
            return ms;
        };

        Cru fin(bancos.finance);
        Cru reg(bancos.registry);
        SaidaCrua saida{fin, reg};
        const std::vector<int> lancamentos = kolvar::pagamentos::LancamentosDasLinhas(f.Pagamentos().linhas());
        const auto rodarCru = [&] {
            const auto t0 = Clock::now();
            saida.run(lancamentos, data.toLatin1(), nro, contaCliente.constData(), contaLoja.constData());
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            fin.desfazer();
            reg.desfazer();
            return ms;
        };
        for (int i = 0; i < 3; ++i) {
            pagar();
            rodarCru();
        }
        for (int i = 0; i < iterations; ++i) {
            ficha.push_back(pagar());
            cru.push_back(rodarCru());
        }
        linhas = f.PgtoCodigos.size();
        kolvar::setModalWindows(nullptr);
    }

    liberarDtmFinanceLink();
    liberarDtmCadastros();
    liberarDtmDados();
    liberarDtmConsultas();
    liberarDtmConexao();

    const double mf = mediana(ficha), mc = mediana(cru);
    std::printf("process %s.%d: %d payment rows, %d iterations\n", qPrintable(data), nro, linhas, iterations);
    std::printf("  money out, advance 60,00 cash + 40,00 own cheque (click to totals): median %.2f ms, min %.2f ms\n",
                mf, *std::min_element(ficha.begin(), ficha.end()));
    std::printf("  raw client, prepared statements:                                     median %.2f ms, min %.2f ms\n",
                mc, *std::min_element(cru.begin(), cru.end()));
    std::printf("  ratio %.2f (target at most 1.5)\n", mf / mc);
    return 0;
}
