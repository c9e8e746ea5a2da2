// Overhead of the database layer, measured in one run against a raw loop over
// the same client interface with one prepared statement:
//   1. 1,000 executions of a free query with changing parameters (goal <= 1.3x)
//   2. fetching 10,000 rows through a dataset (goal <= 1.5x)
// Each figure is the best of several alternating rounds of thread CPU time,
// on a fresh embedded database.
#include <firebird/Interface.h>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <functional>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "dataset/query.h"
#include "fb/connection.h"
#include "fb/cp1252.h"
#include "fb/engine.h"
#include "fb/script.h"
#include "fb/statement.h"
#include "fb/transaction.h"

using namespace Firebird;

namespace {

// These are the transaction parameters of the layer's transaction. The raw side builds its own TPB
// by hand.
const QStringList& kTpb = kolvar::fb::systemTransactionParams();
// This must match the 10000 in the script's loop. The lookups use `id % kRows + 1`, so they stay
// within 1..10000.
constexpr int kRows = 10000;
constexpr int kExecutions = 1000;
constexpr int kRounds = 15;

// CPU time of this thread: the embedded engine runs the statements in the
// calling thread, and other processes on a busy machine do not count.
double threadMs()
{
    // This is POSIX `clock_gettime` on the calling thread's CPU clock.
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    // Seconds and nanoseconds are converted to milliseconds: 2 s and 500,000 ns give 2000.5 ms.
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

double timed(const std::function<void()>& work)
{
    const double start = threadMs();
    work();
    return threadMs() - start;
}

// Raw and layer rounds alternate, so a busy machine slows both alike; the
// best round of each side counts.
std::pair<double, double> bestOfInterleaved(const std::function<void()>& raw, const std::function<void()>& layer)
{
    // The huge starting value ensures the first round always replaces it.
    double bestRaw = 1e300, bestLayer = 1e300;
    for (int r = 0; r < kRounds; ++r) {
        bestRaw = std::min(bestRaw, timed(raw));
        bestLayer = std::min(bestLayer, timed(layer));
    }
    return {bestRaw, bestLayer};
}

// The raw side: one attachment, one prepared statement, buffers by offset.
struct Raw {
    // As in `cru.h`, the comma operator prepares the engine before the master interface is
    // fetched.
    IMaster* master = (kolvar::fb::engine::prepare(), fb_get_master_interface());
    IStatus* status = master->getStatus();
    // Every raw call throws `FbException` on error. `main` catches nothing, so any failure ends
    // the run.
    ThrowStatusWrapper st{status};
    IAttachment* att = nullptr;
    ITransaction* tra = nullptr;

    explicit Raw(const QByteArray& path)
    {
        IUtil* util = master->getUtilInterface();
        IXpbBuilder* dpb = util->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
        dpb->insertString(&st, isc_dpb_user_name, "SYSDBA");
        // WIN1252 is the same character set the layer's connection asks for, so both sides receive
        // the same bytes. `consume` decodes them with `cp1252::decode`.
        dpb->insertString(&st, isc_dpb_lc_ctype, "WIN1252");
        dpb->insertString(&st, isc_dpb_config, "Providers=Engine12");
        att = master->getDispatcher()->attachDatabase(&st, path.constData(), dpb->getBufferLength(&st),
                                                      dpb->getBuffer(&st));
        dpb->dispose();
        IXpbBuilder* tpb = util->getXpbBuilder(&st, IXpbBuilder::TPB, nullptr, 0);
        tpb->insertTag(&st, isc_tpb_read_committed);
        tpb->insertTag(&st, isc_tpb_rec_version);
        tpb->insertTag(&st, isc_tpb_nowait);
        tra = att->startTransaction(&st, tpb->getBufferLength(&st), tpb->getBuffer(&st));
        tpb->dispose();
    }
    ~Raw()
    {
        tra->commit(&st);
        att->detach(&st);
        status->dispose();
    }
};

// Reads one row's columns the way any client must: text decoded, amount scaled.
struct RawRow {
    // Offsets and types are read once from the metadata, so `consume` makes no metadata calls per
    // row.
    IMessageMetadata* meta;
    std::vector<unsigned char> buffer;
    std::vector<unsigned> offsets;
    std::vector<unsigned> types;
    explicit RawRow(ThrowStatusWrapper& st, IMessageMetadata* m) : meta(m), buffer(m->getMessageLength(&st))
    {
        for (unsigned i = 0; i < m->getCount(&st); ++i) {
            offsets.push_back(m->getOffset(&st, i));
            types.push_back(m->getType(&st, i));
        }
    }
    // `consume` folds each column into a sum: `LONG` as is, `INT64` through `Currency` at scale −2
    // (`NUMERIC(18,2)`), `VARYING` as the length of its decoded text after the 2-byte length
    // prefix, and `DATE` as its day number. Null flags are not read.
    int64_t consume() const
    {
        int64_t sink = 0;
        for (size_t i = 0; i < offsets.size(); ++i) {
            const unsigned char* d = buffer.data() + offsets[i];
            switch (types[i] & ~1u) {
            case SQL_LONG: sink += *reinterpret_cast<const int32_t*>(d); break;
            case SQL_INT64: sink += Currency::fromScaled(*reinterpret_cast<const int64_t*>(d), -2).raw(); break;
            case SQL_VARYING:
                sink += kolvar::fb::cp1252::decode(reinterpret_cast<const char*>(d + 2),
                                                   *reinterpret_cast<const uint16_t*>(d))
                            .size();
                break;
            case SQL_TYPE_DATE: sink += *reinterpret_cast<const ISC_DATE*>(d); break;
            default: break;
            }
        }
        return sink;
    }
};

// This volatile sink keeps the reads of both sides from being optimised away.
volatile int64_t g_sink = 0;

// The ratio is layer over raw. For example, raw 10 ms and layer 14 ms give 1.40x, which against a
// goal of 1.3 prints `OVER`.
void report(const char* what, double raw, double layer, double goal)
{
    const double ratio = layer / raw;
    std::printf("%-48s raw %9.2f ms   layer %9.2f ms   ratio %5.2fx (goal <= %.1fx) %s\n", what, raw, layer, ratio,
                goal, ratio <= goal ? "ok" : "OVER");
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.fdb"));
    // The database is fresh and lives in the temporary directory, which outlives every object
    // below it in `main`.
    kolvar::fb::createDatabase(path, {QStringLiteral("user_name=SYSDBA")});
    {
        kolvar::fb::Connection c(path, {QStringLiteral("user_name=SYSDBA")});
        // Row i gets `VALOR` = i × 1.25 and `DATA` = 2000-01-01 plus i days; row 4, for example,
        // has `VALOR` 5.00 and `DATA` 2000-01-05.
        kolvar::fb::executeScript(c, QStringLiteral(
            "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(40), VALOR NUMERIC(18,2), DATA DATE);\n"
            "SET TERM ^ ;\n"
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN\n"
            "  WHILE (I <= 10000) DO BEGIN\n"
            "    INSERT INTO T VALUES (:I, 'PROPRIETÁRIO ' || :I, :I * 1.25, DATEADD(:I DAY TO DATE '2000-01-01'));\n"
            "    I = I + 1;\n"
            "  END\n"
            "END^\n"
            "SET TERM ; ^\n"));
    }

    const char* kLookup = "SELECT NOME, VALOR FROM T WHERE ID=?";
    const char* kAll = "SELECT ID, NOME, VALOR, DATA FROM T";

    Raw raw(path.toLocal8Bit());
    // The statement is prepared once, outside the timing, so the raw loop pays only for execution
    // and fetch.
    IStatement* lookup = raw.att->prepare(&raw.st, raw.tra, 0, kLookup, 3, IStatement::PREPARE_PREFETCH_METADATA);
    IMessageMetadata* in = lookup->getInputMetadata(&raw.st);
    std::vector<unsigned char> inBuf(in->getMessageLength(&raw.st));
    // The loop writes the `int32` id at `idOff` and clears the null flag at `idNull` for each
    // execution.
    const unsigned idOff = in->getOffset(&raw.st, 0), idNull = in->getNullOffset(&raw.st, 0);
    RawRow row(raw.st, lookup->getOutputMetadata(&raw.st));
    IStatement* allRaw = raw.att->prepare(&raw.st, raw.tra, 0, kAll, 3, IStatement::PREPARE_PREFETCH_METADATA);
    RawRow allRow(raw.st, allRaw->getOutputMetadata(&raw.st));

    // This is a second attachment, open alongside the raw one, on the same file.
    kolvar::fb::Connection conn(path, {QStringLiteral("user_name=SYSDBA"), QStringLiteral("lc_ctype=WIN1252")});
    conn.connect();
    kolvar::fb::Transaction tr(&conn, kTpb);
    tr.start();
    // `q` has its SQL rebuilt on every execution. `all` keeps its SQL, set once here.
    kolvar::Query q(&conn, &tr);
    kolvar::Query all(&conn, &tr);
    all.sql() << QString::fromLatin1(kAll);

    const auto [rawLookup, layerLookup] = bestOfInterleaved(
        [&] {
            // The id is `i * 7 % 10000 + 1`, so i = 1 gives 8 and i = 1429 gives 4, spreading the
            // lookups over the table.
            for (int i = 1; i <= kExecutions; ++i) {
                *reinterpret_cast<int32_t*>(&inBuf[idOff]) = i * 7 % kRows + 1;
                *reinterpret_cast<short*>(&inBuf[idNull]) = 0;
                IResultSet* rs = lookup->openCursor(&raw.st, raw.tra, in, inBuf.data(), row.meta, 0);
                while (rs->fetchNext(&raw.st, row.buffer.data()) == IStatus::RESULT_OK)
                    g_sink = g_sink + row.consume();
                rs->close(&raw.st);
            }
        },
        [&] {
            for (int i = 1; i <= kExecutions; ++i) {
                // The free-query pattern of the screens: close, clear, add lines, bind, open, read, close.
                q.close();
                q.sql().clear();
                q.sql() << QStringLiteral("SELECT NOME, VALOR FROM T") << QStringLiteral("WHERE ID=:ID");
                q.setParam(QStringLiteral("ID"), i * 7 % kRows + 1);
                q.open();
                // Only the current row is read. `ID` is the primary key, so at most one row
                // matches.
                g_sink = g_sink + q.fieldByName(QStringLiteral("NOME")).asString().size()
                         + q.fieldByName(QStringLiteral("VALOR")).asCurrency().raw();
                q.close();
            }
        });

    // `fetched` is set by every layer round; the last round's count is the one printed.
    int fetched = 0;
    const auto [rawFetch, layerFetch] = bestOfInterleaved(
        [&] {
            // The query has no parameters, so no input message is passed.
            IResultSet* rs = allRaw->openCursor(&raw.st, raw.tra, nullptr, nullptr, allRow.meta, 0);
            while (rs->fetchNext(&raw.st, allRow.buffer.data()) == IStatus::RESULT_OK)
                g_sink = g_sink + allRow.consume();
            rs->close(&raw.st);
        },
        [&] {
            all.close();
            all.open();
            // Field indexes are looked up once per round, outside the row loop, so rows are read
            // by position.
            const int id = all.fieldIndex(QStringLiteral("ID"));
            const int nome = all.fieldIndex(QStringLiteral("NOME"));
            const int valor = all.fieldIndex(QStringLiteral("VALOR"));
            const int data = all.fieldIndex(QStringLiteral("DATA"));
            for (all.first(); !all.eof(); all.next()) {
                g_sink = g_sink + all.field(id).asInteger() + all.field(nome).asString().size()
                         + all.field(valor).asCurrency().raw() + all.field(data).asDate().day();
            }
            fetched = all.recordCount();
        });
    // Statements and metadata are released while the raw attachment still exists. `Raw`'s
    // destructor commits and detaches only when `main` returns.
    all.close();
    in->release();
    row.meta->release();
    allRow.meta->release();
    lookup->free(&raw.st);
    allRaw->free(&raw.st);

    std::printf("bench_fb: thread CPU time, best of %d alternating rounds, embedded engine, %d rows fetched\n", kRounds, fetched);
    report("1,000 free-query executions, changing params", rawLookup, layerLookup, 1.3);
    report("10,000 rows fetched through a dataset", rawFetch, layerFetch, 1.5);
    // `preparedStatementCount` reports the statements held by the layer connection after both
    // measurements.
    std::printf("prepared statements in the cache: %d\n", conn.preparedStatementCount());
    return 0;
}
