// How long opening a heavy ficha takes (LocalizarProcesso plus MostrarValores,
// offscreen, embedded engine) against the floor of the same statements run
// back to back through Firebird's own client interface with statements
// prepared beforehand. The process has 500 payment rows (one posting read
// each), 30 budget rows and 20 guides.
//
//   bench_ficha [iterations]      prints both medians and their ratio
//
// The targets: at most 1.3 times the raw statements by instructions and 1.4
// by time on a quiet machine. Instructions are counted under callgrind
// (bench/callgrind.sh ficha runs it): the program then counts only the
// measured opens, after the same warm-up, in two dumps, "ficha" and "raw".
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <firebird/Interface.h>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
// Without the valgrind header the program never counts instructions: RUNNING_ON_VALGRIND is 0, so
// main always takes the timed branch, and the toggle and dump macros expand to nothing.
#define RUNNING_ON_VALGRIND 0
#define CALLGRIND_TOGGLE_COLLECT
#define CALLGRIND_DUMP_STATS_AT(x)
#endif

#include "fb/engine.h"
#include "bench/common/bancos_demo.h"
#include "paths.h"
#include "schema/demo.h"
#include "untcadastros.h"
#include "untconexao.h"
#include "untconsultas.h"
#include "untdados.h"
#include "untficha.h"
#include "untfinancelink.h"

using namespace Firebird;

namespace {

using Clock = std::chrono::steady_clock;

// Sorts its own copy and takes the element at size/2, which is the upper middle for an even count:
// {4, 1, 3, 2} sorts to {1, 2, 3, 4} and gives 3. An empty vector would index past the end, but
// main always records at least 3 values.
double medianMs(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// ---- the floor: Firebird's interfaces, nothing of ours in between

// The same engine set-up as the layer's (shared root and lock folder) before
// the first call into the client library.
IMaster* master = (kolvar::fb::engine::prepare(), fb_get_master_interface());

// One attachment and one transaction, kept for the object's whole life. Every statement prepared
// on it opens its cursors in that single read-committed, record-version, no-wait transaction, so
// the floor never pays for starting a transaction per open.
class RawDb {
public:
    // ThrowStatusWrapper turns each Firebird error into an FbException, and nothing in this file
    // catches it, so a failed attach or prepare ends the program.
    explicit RawDb(const QString& path) : m_status(master->getStatus())
    {
        // The attach parameters are user SYSDBA and the WIN1252 connection character set. The
        // builder is only needed for the attach call and is disposed right after it.
        IXpbBuilder* dpb = master->getUtilInterface()->getXpbBuilder(&m_status, IXpbBuilder::DPB, nullptr, 0);
        dpb->insertString(&m_status, isc_dpb_user_name, "SYSDBA");
        dpb->insertString(&m_status, isc_dpb_lc_ctype, "WIN1252");
        // encodeName gives the path in the local 8-bit file-name encoding that the client library
        // expects as a C string.
        m_att = master->getDispatcher()->attachDatabase(&m_status, QFile::encodeName(path).constData(),
                                                        dpb->getBufferLength(&m_status), dpb->getBuffer(&m_status));
        dpb->dispose();
        // The transaction parameters are write, read committed with record versions, and no wait,
        // so a lock conflict fails at once instead of blocking the measure.
        IXpbBuilder* tpb = master->getUtilInterface()->getXpbBuilder(&m_status, IXpbBuilder::TPB, nullptr, 0);
        tpb->insertTag(&m_status, isc_tpb_write);
        tpb->insertTag(&m_status, isc_tpb_read_committed);
        tpb->insertTag(&m_status, isc_tpb_rec_version);
        tpb->insertTag(&m_status, isc_tpb_nowait);
        m_tra = m_att->startTransaction(&m_status, tpb->getBufferLength(&m_status), tpb->getBuffer(&m_status));
        tpb->dispose();
    }
    // Nothing is written through this transaction, so it is rolled back. That happens before the
    // detach, so the attachment has no open transaction when it goes.
    ~RawDb()
    {
        m_tra->rollback(&m_status);
        m_att->detach(&m_status);
        m_status.dispose();
    }
    ThrowStatusWrapper& status() { return m_status; }
    IAttachment* att() const { return m_att; }
    ITransaction* tra() const { return m_tra; }

private:
    ThrowStatusWrapper m_status;
    IAttachment* m_att = nullptr;
    ITransaction* m_tra = nullptr;
};

// A statement prepared once, whose input and output message buffers are reused by every run. It
// holds a reference to its RawDb, which must outlive it; the status wrapper and transaction it
// uses come from that RawDb.
class RawStmt {
public:
    RawStmt(RawDb& db, const char* sql) : m_db(db)
    {
        ThrowStatusWrapper& st = db.status();
        // Dialect 3. PREPARE_PREFETCH_METADATA brings the message metadata back with the prepare,
        // so the two metadata calls below need no further round trip.
        m_stmt = db.att()->prepare(&st, db.tra(), 0, sql, 3, IStatement::PREPARE_PREFETCH_METADATA);
        m_in = m_stmt->getInputMetadata(&st);
        m_out = m_stmt->getOutputMetadata(&st);
        // Both buffers are zero-filled, so each null indicator starts at 0, meaning not null,
        // until a setter writes it.
        m_inBuf.assign(m_in->getMessageLength(&st), 0);
        m_outBuf.assign(m_out->getMessageLength(&st), 0);
    }
    ~RawStmt()
    {
        ThrowStatusWrapper& st = m_db.status();
        m_in->release();
        m_out->release();
        m_stmt->free(&st);
    }
    // Writes the value in the parameter's own SQL type and clears its null flag. The mask drops
    // the low bit, which marks a nullable type: SQL_LONG|1 (497) becomes SQL_LONG (496). A double
    // parameter gets the integer converted, and any other type exits with status 2.
    void setInt(unsigned i, long long v)
    {
        ThrowStatusWrapper& st = m_db.status();
        unsigned char* p = m_inBuf.data() + m_in->getOffset(&st, i);
        *reinterpret_cast<short*>(m_inBuf.data() + m_in->getNullOffset(&st, i)) = 0;
        switch (m_in->getType(&st, i) & ~1u) {
        case SQL_SHORT: *reinterpret_cast<short*>(p) = short(v); break;
        case SQL_LONG: *reinterpret_cast<int*>(p) = int(v); break;
        case SQL_INT64: *reinterpret_cast<long long*>(p) = v; break;
        case SQL_DOUBLE: *reinterpret_cast<double*>(p) = double(v); break;
        default: std::fprintf(stderr, "unexpected parameter type\n"); std::exit(2);
        }
    }
    // Writes a VARCHAR parameter as Firebird lays it out: a 2-byte length at the parameter's
    // offset, then the bytes. A 10-byte date text writes 10 and then the 10 bytes at offset+2.
    void setText(unsigned i, const QByteArray& v)
    {
        ThrowStatusWrapper& st = m_db.status();
        unsigned char* p = m_inBuf.data() + m_in->getOffset(&st, i);
        *reinterpret_cast<short*>(m_inBuf.data() + m_in->getNullOffset(&st, i)) = 0;
        *reinterpret_cast<unsigned short*>(p) = (unsigned short)v.size();
        std::memcpy(p + 2, v.constData(), v.size());
    }
    // Only the indicator is set to -1; the value bytes keep whatever the last setter wrote, and
    // the engine ignores them.
    void setNull(unsigned i)
    {
        ThrowStatusWrapper& st = m_db.status();
        *reinterpret_cast<short*>(m_inBuf.data() + m_in->getNullOffset(&st, i)) = -1;
    }
    // Runs the select and keeps every row; `onRow` sees each output buffer.
    int run(const std::function<void(const unsigned char*, IMessageMetadata*)>& onRow = {})
    {
        ThrowStatusWrapper& st = m_db.status();
        // Each run opens a new cursor on the current input buffer, so the parameters set before
        // the call are the ones used.
        IResultSet* rs = m_stmt->openCursor(&st, m_db.tra(), m_in, m_inBuf.data(), m_out, 0);
        int rows = 0;
        // fetchNext returns RESULT_OK for each row and something else at the end. Each row is
        // copied whole into m_rows, so keeping the rows is part of the measured work.
        while (rs->fetchNext(&st, m_outBuf.data()) == IStatus::RESULT_OK) {
            ++rows;
            m_rows.emplace_back(m_outBuf);
            if (onRow)
                onRow(m_outBuf.data(), m_out);
        }
        // The cursor is closed on every run, so the same prepared statement can be opened again on
        // the next run.
        rs->close(&st);
        return rows;
    }
    // Rows pile up across runs until this is called; RawLookup::run calls it on every statement at
    // its end.
    void clearRows() { m_rows.clear(); }
    IMessageMetadata* out() const { return m_out; }

private:
    RawDb& m_db;
    IStatement* m_stmt = nullptr;
    IMessageMetadata* m_in = nullptr;
    IMessageMetadata* m_out = nullptr;
    std::vector<unsigned char> m_inBuf;
    std::vector<unsigned char> m_outBuf;
    std::vector<std::vector<unsigned char>> m_rows;
};

// The statements of the lookup, in its order, with the very texts the Ficha
// and its datasets run.
struct RawLookup {
    // Members are built in declaration order, so reg and fin are bound before the RawStmt members
    // below prepare on them.
    RawDb& reg;
    RawDb& fin;
    RawStmt processo{reg, "SELECT * FROM LCRENAVAM WHERE LRPROCESSO_DATA=? AND LRPROCESSO_NRO=?"};
    RawStmt dono{reg, "SELECT PRONOME, PROCPF_CNPJ FROM CDPROPRIETARIO WHERE PROCODIGO=\n?"};
    RawStmt veiculo{reg, "SELECT VEIPLACA FROM CDVEICULO WHERE VEICHASSI=?"};
    RawStmt loja{reg, "SELECT LJNOME FROM CDLOJA\nWHERE LJCODIGO=?"};
    RawStmt complemento{reg,
                        "SELECT LCODATA_DUT, LCODATA_VISTORIA, LCODATA_INMETRO,\nLCOVALOR, LCODATA, LCODATA_AGENDA1, "
                        "LCODATA_AGENDA2,  \nLCODATA_AGENDA3, LCODATA_AGENDA4, LCOCREDITO_LOJA,    \n"
                        "LCOCREDITO_CLIENTE, LCODEBITO_LOJA, LCODEBITO_CLIENTE,\nLCODATA_COMISSAO_LOJA FROM "
                        "LCRENAVAM_COMPLEMENTO WHERE\nLCOPROCESSO_DATA=? AND LCOPROCESSO_NRO=\n?"};
    RawStmt orcamento{reg,
                      "SELECT LORCODIGO, LORORCAMENTO, LORVALOR_LOJA,        \nLORVALOR_CLIENTE, ORDESCRICAO FROM "
                      "LCRENAVAM_ORCAMENTO\nINNER JOIN CDORCAMENTO ON ORCODIGO=LORORCAMENTO WHERE \n"
                      "LORPROCESSO_DATA=? AND                \nLORPROCESSO_NRO=?                      "};
    RawStmt pagamentos{reg,
                       "SELECT LPGCODIGO, LPGTIPO, LPGHISTORICO, LPGVALOR,\nLPGUSUARIO, LPGCADASTRO, LPGESTORNO, "
                       "LPGFINANCEIRO\nFROM LCRENAVAM_PAGAMENTO WHERE LPGPROCESSO_DATA=  \n? AND LPGPROCESSO_NRO=?"};
    RawStmt lancamento{fin, "SELECT\n  *\nFROM\n  FIN_LANCAMENTO\nWHERE \n  FLCCODIGO=? AND\n  FLCUNIDADE=0"};
    // The six guide-sum statements have texts put together in the constructor body, so they are
    // held by pointer here instead of being built as members.
    std::vector<std::unique_ptr<RawStmt>> taxas;
    RawStmt acesso{reg, "SELECT * FROM LCRENAVAM_ACESSO WHERE LAPROCESSO_DATA=? AND LAPROCESSO_NRO=?"};

    RawLookup(RawDb& r, RawDb& f) : reg(r), fin(f)
    {
        // Each text is head, key and one tail. Only the first gets a space after WHERE: i=0 gives
        // "…WHERE \nLBPROCESSO_DATA=?…" and i=1 gives "…WHERE\nLBPROCESSO_DATA=?… AND
        // LBSERVICO_DETRAN=61".
        const char* head = "SELECT SUM(LBVALOR_GUIA) FROM LCRENAVAM_BANCO WHERE";
        const char* key = "\nLBPROCESSO_DATA=? AND LBPROCESSO_NRO=\n?";
        const char* tails[] = {" AND LBSERVICO_DETRAN IN (1,2,3,4,5, \n6,7,9,13,20,21,22,23,24)",
                               " AND LBSERVICO_DETRAN=61", " AND LBSERVICO_DETRAN=62", " AND LBSERVICO_DETRAN=11",
                               " AND LBSERVICO_DETRAN=12", " AND LBSERVICO_DETRAN IS NULL"};
        for (int i = 0; i < 6; ++i) {
            const QByteArray sql = QByteArray(head) + (i == 0 ? " " : "") + key + tails[i];
            taxas.push_back(std::make_unique<RawStmt>(reg, sql.constData()));
        }
    }

    // Runs the lookup in order. The process row supplies the owner code, chassis and store for the
    // next three statements, and the payment rows supply the postings read in the finance
    // database.
    void run(const QByteArray& data, int nro)
    {
        ThrowStatusWrapper& st = reg.status();
        processo.setText(0, data);
        processo.setInt(1, nro);
        double codDono = 0;
        QByteArray chassi;
        int codLoja = 0;
        // Walks the output columns by name. The owner code is read as a double, the chassis as a
        // VARCHAR (length then bytes) and the store as an int. A null or missing column leaves 0
        // or an empty chassis.
        processo.run([&](const unsigned char* buf, IMessageMetadata* m) {
            for (unsigned i = 0; i < m->getCount(&st); ++i) {
                const char* name = m->getField(&st, i);
                const unsigned char* p = buf + m->getOffset(&st, i);
                const bool isNull = *reinterpret_cast<const short*>(buf + m->getNullOffset(&st, i)) != 0;
                if (!std::strcmp(name, "LRCODPROPRIETARIO") && !isNull)
                    codDono = *reinterpret_cast<const double*>(p);
                else if (!std::strcmp(name, "LRCHASSI") && !isNull)
                    chassi = QByteArray(reinterpret_cast<const char*>(p + 2), *reinterpret_cast<const unsigned short*>(p));
                else if (!std::strcmp(name, "LRLOJA") && !isNull)
                    codLoja = *reinterpret_cast<const int*>(p);
            }
        });
        // The owner code, read as a double, is cut to an integer for the parameter, so 1234.0
        // becomes 1234.
        dono.setInt(0, (long long)codDono);
        dono.run();
        veiculo.setText(0, chassi);
        veiculo.run();
        // A store code of 0 (null or absent) skips the store statement altogether, so its rows are
        // not read for that process.
        if (codLoja) {
            loja.setInt(0, codLoja);
            loja.run();
        }
        complemento.setText(0, data);
        complemento.setInt(1, nro);
        complemento.run();
        orcamento.setText(0, data);
        orcamento.setInt(1, nro);
        orcamento.run();

        pagamentos.setText(0, data);
        pagamentos.setInt(1, nro);
        std::vector<int> postings;
        // Column 7 is LPGFINANCEIRO, the eighth column in the select list. A null one is recorded
        // as -1.
        pagamentos.run([&](const unsigned char* buf, IMessageMetadata* m) {
            const unsigned i = 7;  // LPGFINANCEIRO
            const bool isNull = *reinterpret_cast<const short*>(buf + m->getNullOffset(&st, i)) != 0;
            postings.push_back(isNull ? -1 : *reinterpret_cast<const int*>(buf + m->getOffset(&st, i)));
        });
        // One posting read per payment row, which makes 500 for the heavy process. A -1 binds a
        // null parameter, and FLCCODIGO=NULL matches no row, so the open still happens but returns
        // nothing.
        for (int posting : postings) {
            if (posting < 0)
                lancamento.setNull(0);
            else
                lancamento.setInt(0, posting);
            lancamento.run();
        }
        // The six guide sums all take the same process key.
        for (auto& t : taxas) {
            t->setText(0, data);
            t->setInt(1, nro);
            t->run();
        }
        acesso.setText(0, data);
        acesso.setInt(1, nro);
        acesso.run([&](const unsigned char* buf, IMessageMetadata* m) {
            // The history is a text blob: read it as the log viewer's dataset does.
            for (unsigned i = 0; i < m->getCount(&st); ++i) {
                // Columns that are not blobs, and blob columns that are null, are skipped. The
                // mask again drops the nullable bit.
                if ((m->getType(&st, i) & ~1u) != SQL_BLOB
                    || *reinterpret_cast<const short*>(buf + m->getNullOffset(&st, i)) != 0)
                    continue;
                ISC_QUAD id = *reinterpret_cast<const ISC_QUAD*>(buf + m->getOffset(&st, i));
                IBlob* blob = reg.att()->openBlob(&st, reg.tra(), &id, 0, nullptr);
                char chunk[4096];
                unsigned got = 0;
                QByteArray text;
                for (;;) {
                    // RESULT_OK is a whole segment and RESULT_SEGMENT is a piece of a segment
                    // longer than the 4096-byte chunk. Both are appended; any other result, such
                    // as the end of the blob, stops the loop.
                    const int r = blob->getSegment(&st, sizeof chunk, chunk, &got);
                    if (r != IStatus::RESULT_OK && r != IStatus::RESULT_SEGMENT)
                        break;
                    // The text is thrown away: reading the blob is the work being measured.
                    text.append(chunk, int(got));
                }
                blob->close(&st);
            }
        });
        // Clearing happens inside run, so it is timed. It also keeps memory from growing across
        // iterations and gives each run the same amount of work.
        for (RawStmt* s : {&processo, &dono, &veiculo, &loja, &complemento, &orcamento, &pagamentos, &lancamento,
                           &acesso})
            s->clearRows();
        for (auto& t : taxas)
            t->clearRows();
    }
};

}  // namespace

int main(int argc, char** argv)
{
    // At least 3 iterations and 21 by default. A non-numeric argument gives atoi 0, which becomes
    // 3.
    const int iterations = argc > 1 ? std::max(3, std::atoi(argv[1])) : 21;
    QTemporaryDir root;
    kolvar::bench::usarRaizTemporaria(root);
    QApplication app(argc, argv);

    const kolvar::bench::BancosDemo bancos = kolvar::bench::criarDemoComModulos(true);
    const QString& registry = bancos.registry;
    const QString& finance = bancos.finance;
    const QString data = bancos.demo.heavy.data;
    const int nro = bancos.demo.heavy.nro;

    // Every timestamp read becomes a local-time QDateTime, which costs a
    // mktime(); without TZ in the environment glibc then looks at
    // /etc/localtime on every call. The first series runs in the environment
    // as given; when TZ is unset, a second one runs with TZ=:/etc/localtime
    // (the same zone, looked up once), as a program that sets it would.
    struct Serie {
        // nome labels the printout. ficha and raw hold one time per iteration, in milliseconds, in
        // the same order.
        QString nome;
        std::vector<double> ficha, raw;
    };
    std::vector<Serie> series;
    int linhas = 0;
    {
        // Everything in this block is destroyed at its end, before the liberar calls. lookup is
        // declared last, so its statements are freed before the two RawDb objects roll back and
        // detach.
        TFrmFicha f;
        f.show();
        RawDb reg(registry);
        RawDb fin(finance);
        RawLookup lookup(reg, fin);
        // The open measured: the screen is cleared first, outside the measure.
        const auto localizar = [&] {
            // A process the Ficha cannot find ends the program with status 1, so no series runs on
            // an empty screen.
            if (!f.LocalizarProcesso(data, nro)) {
                std::fprintf(stderr, "heavy process not found\n");
                std::exit(1);
            }
            f.MostrarValores();
        };
        const auto abrirFicha = [&] {
            // The fields are cleared before t0, so clearing stays outside the time; only the
            // lookup and the display are timed.
            f.LimparCampos();
            const auto t0 = Clock::now();
            localizar();
            return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        };
        const auto rodarCru = [&] {
            const auto t0 = Clock::now();
            // The date text is converted to Latin-1 on every call, inside the time.
            lookup.run(data.toLatin1(), nro);
            return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        };
        // Under callgrind (started with --collect-atstart=no): the opens of
        // each side are counted apart, everything else is not.
        const auto contar = [&](const char* nome, const std::function<void()>& antes,
                                const std::function<void()>& abrir) {
            // Per iteration, antes runs with collection off. The two toggles bracket only abrir,
            // so the dump holds the iterations' opens alone.
            for (int i = 0; i < iterations; ++i) {
                antes();
                CALLGRIND_TOGGLE_COLLECT;
                abrir();
                CALLGRIND_TOGGLE_COLLECT;
            }
            CALLGRIND_DUMP_STATS_AT(nome);
        };
        const auto medir = [&](const QString& nome) {
            Serie s{nome, {}, {}};
            // Three warm-up rounds of each side are run and discarded, then the sides alternate so
            // both meet the same load.
            for (int i = 0; i < 3; ++i) {  // warm the caches of both
                abrirFicha();
                rodarCru();
            }
            for (int i = 0; i < iterations; ++i) {
                s.ficha.push_back(abrirFicha());
                s.raw.push_back(rodarCru());
            }
            series.push_back(s);
        };
        const bool semTz = qEnvironmentVariableIsEmpty("TZ");
        // Under valgrind no timed series runs at all: only the two instruction dumps are made,
        // after the same warm-up.
        if (RUNNING_ON_VALGRIND) {
            for (int i = 0; i < 3; ++i) {  // the same warm-up as below
                abrirFicha();
                rodarCru();
            }
            contar("ficha", [&] { f.LimparCampos(); }, localizar);
            // The raw side has nothing to clear beforehand, because run clears its own rows.
            contar("raw", [] {}, [&] { lookup.run(data.toLatin1(), nro); });
        } else {
            medir(semTz ? QStringLiteral("TZ unset") : QStringLiteral("TZ=") + qEnvironmentVariable("TZ"));
        }
        // The second series runs only when TZ was unset and the program is not under valgrind, so
        // a TZ given by the caller yields a single series.
        if (semTz && !RUNNING_ON_VALGRIND) {
            qputenv("TZ", ":/etc/localtime");
            // tzset makes the C library pick up the new TZ now, before the first timestamp of the
            // series.
            tzset();
            medir(QStringLiteral("TZ=:/etc/localtime"));
        }
        // The row count is taken from the Ficha's last display, after every series has run.
        linhas = f.PgtoCodigos.size();
        f.close();
    }

    liberarDtmFinanceLink();
    liberarDtmCadastros();
    liberarDtmDados();
    liberarDtmConsultas();
    liberarDtmConexao();

    std::printf("process %s.%d: %d payment rows, %d iterations per series\n", qPrintable(data), nro, linhas,
                iterations);
    for (const Serie& s : series) {
        // Each series gets its own median pair; the ratio printed is the Ficha median over the raw
        // median.
        const double mf = medianMs(s.ficha);
        const double mr = medianMs(s.raw);
        std::printf("[%s]\n", qPrintable(s.nome));
        std::printf("  ficha (LocalizarProcesso + MostrarValores): median %.2f ms, min %.2f ms\n", mf,
                    *std::min_element(s.ficha.begin(), s.ficha.end()));
        std::printf("  raw client, prepared statements:            median %.2f ms, min %.2f ms\n", mr,
                    *std::min_element(s.raw.begin(), s.raw.end()));
        std::printf("  ratio of medians %.2f (target <= 1.40 on a quiet machine)\n", mf / mr);
    }
    return 0;
}
