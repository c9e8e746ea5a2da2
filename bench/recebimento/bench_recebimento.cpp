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
#include <cstring>
#include <memory>
#include <vector>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <firebird/Interface.h>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define RUNNING_ON_VALGRIND 0
#define CALLGRIND_TOGGLE_COLLECT
#define CALLGRIND_DUMP_STATS_AT(x)
#endif

#include "cheques.h"
#include "descricao.h"
#include "fb/engine.h"
#include "modal_windows.h"
#include "movimentos.h"
#include "bench/common/bancos_demo.h"
#include "paths.h"
#include "schema/demo.h"
#include "untcadastros.h"
#include "untconexao.h"
#include "untconsultas.h"
#include "untdados.h"
#include "untficha.h"
#include "untfinancelink.h"
#include "untformapgto.h"

using namespace Firebird;

namespace {

using Clock = std::chrono::steady_clock;

double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

Currency reais(int64_t r) { return Currency::fromReais(r); }

// ---- the receipt's chooser, answered as the method dialogs fill it

class Escolha final : public kolvar::ModalWindows {
public:
    int exibir(QDialog& janela) override
    {
        using namespace kolvar::formaspgto;
        auto& f = static_cast<TFrmFormaPgto&>(janela);
        f.SetValorDinheiro(reais(20));
        Cheques cheques(*DtmFinanceLink);
        cheques.carregar(f.CodLcto(), f.CodUnid());
        cheques.adicionar();
        cheques.definirBanco(341);
        ValoresCheque c;
        c.valor = reais(20);
        cheques.gravar(c);
        cheques.confirmarAbertura();
        f.SetValorCheque(cheques.total());
        const struct {
            const DescricaoMovimento& d;
            const char* conta;
            int64_t comJuros;
        } familia[] = {{cartaoDebito(), "1.01.09.001", 21},
                       {cartaoCredito(), "1.01.08.001", 21},
                       {depositoBanco(), "1.01.02.001", 0},
                       {financiamento(), "1.01.06.001", 22}};
        Currency totais[4];
        for (int i = 0; i < 4; ++i) {
            Movimentos m(*DtmFinanceLink, familia[i].d);
            m.carregar(f.CodLcto(), f.CodUnid(), QStringLiteral("E"));
            m.adicionar();
            ValoresMovimento v{reais(20), std::nullopt};
            if (familia[i].comJuros)
                v.comJuros = reais(familia[i].comJuros);
            m.gravar(QString::fromLatin1(familia[i].conta), v);
            m.confirmarAbertura();
            totais[i] = m.totais().liquido;
        }
        f.SetValorCtDebito(totais[0]);
        f.SetValorCtCredito(totais[1]);
        f.SetValorDoc(totais[2]);
        f.SetValorFinanciamento(totais[3]);
        f.BtnSalvarClick();
        return f.result();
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
    const int iterations = argc > 1 ? std::max(3, std::atoi(argv[1])) : 21;
    QTemporaryDir root;
    kolvar::bench::usarRaizTemporaria(root);
    QApplication app(argc, argv);

    const kolvar::bench::BancosDemo bancos = kolvar::bench::criarDemoComModulos(true);
    const QString& registry = bancos.registry;
    const QString& finance = bancos.finance;
    const QString data = bancos.demo.heavy.data;
    const int nro = bancos.demo.heavy.nro;

    std::vector<double> ficha, cru;
    int linhas = 0;
    bool credito = false;
    QString contaCliente, contaLoja;
    {
        Escolha escolha;
        kolvar::setModalWindows(&escolha);
        TFrmFicha f;
        f.SetProcessoData(data);
        f.SetProcessoNro(nro);
        f.SetCodUsuario(1);
        f.show();
        if (f.CadState() == csBrowse)
            f.BtnAlterar->click();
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
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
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
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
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

    liberarDtmFinanceLink();
    liberarDtmCadastros();
    liberarDtmDados();
    liberarDtmConsultas();
    liberarDtmConexao();

    const double mf = mediana(ficha), mc = mediana(cru);
    std::printf("process %s.%d: %d payment rows at the end, %d iterations; client %s its budget\n", qPrintable(data),
                nro, linhas, iterations, credito ? "beyond" : "below");
    std::printf("  receipt, six methods (click to totals): median %.2f ms, min %.2f ms\n", mf,
                *std::min_element(ficha.begin(), ficha.end()));
    std::printf("  raw client, prepared statements:        median %.2f ms, min %.2f ms\n", mc,
                *std::min_element(cru.begin(), cru.end()));
    std::printf("  ratio %.2f (target at most 1.5)\n", mf / mc);
    return 0;
}
