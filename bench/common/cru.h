// The floor of the screen benchmarks: Firebird's client interface with
// nothing of ours in between, one attachment with one transaction of the
// system's kind (read committed, record versions, no wait), statements
// prepared once and run with positional parameters.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <QFile>
#include <QString>

#include <firebird/Interface.h>

#include "fb/engine.h"

namespace kolvar::bench::cru {

using namespace Firebird;

// The master interface is fetched once for the program, and the comma operator runs
// `engine::prepare()` before `fb_get_master_interface()`. Being an inline variable, it is a single
// object shared by every file that includes this header.
inline IMaster* const master = (kolvar::fb::engine::prepare(), fb_get_master_interface());

// `Cru` holds one attachment and one transaction for its whole life. Everything run through it is
// undone, by `desfazer` between runs and by the rollback in the destructor, so each run starts
// from the same committed data.
class Cru {
public:
    // `m_status` turns every error into an `FbException`. Nothing here catches it, so a failed
    // attach or transaction start propagates out of the constructor.
    explicit Cru(const QString& path) : m_status(master->getStatus())
    {
        IXpbBuilder* dpb = master->getUtilInterface()->getXpbBuilder(&m_status, IXpbBuilder::DPB, nullptr, 0);
        dpb->insertString(&m_status, isc_dpb_user_name, "SYSDBA");
        m_att = master->getDispatcher()->attachDatabase(&m_status, QFile::encodeName(path).constData(),
                                                        dpb->getBufferLength(&m_status), dpb->getBuffer(&m_status));
        dpb->dispose();
        IXpbBuilder* tpb = master->getUtilInterface()->getXpbBuilder(&m_status, IXpbBuilder::TPB, nullptr, 0);
        // The transaction is read-write and read committed with record versions. With no wait, a
        // lock conflict fails at once instead of blocking.
        for (int tag : {isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version, isc_tpb_nowait})
            tpb->insertTag(&m_status, tag);
        m_tra = m_att->startTransaction(&m_status, tpb->getBufferLength(&m_status), tpb->getBuffer(&m_status));
        tpb->dispose();
    }
    ~Cru()
    {
        // The rollback must come before the detach, because the transaction belongs to the
        // attachment.
        m_tra->rollback(&m_status);
        m_att->detach(&m_status);
        m_status.dispose();
    }
    ThrowStatusWrapper& st() { return m_status; }
    // `rollbackRetaining` undoes all work since the last commit or rollback but keeps the same
    // transaction handle. `Comando` objects bound to `tra()` stay usable across runs.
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
    // `Comando` keeps a reference to `db` and the `sql` pointer without copying either. Both must
    // outlive it, and `m_sql` is only printed on failure.
    Comando(Cru& db, const char* sql) : m_db(db), m_sql(sql)
    {
        try {
            m_stmt = db.att()->prepare(&db.st(), db.tra(), 0, sql, 3, IStatement::PREPARE_PREFETCH_METADATA);
        } catch (const FbException& e) {
            falhou(e);
        }
        // `falhou` never returns, so `m_stmt` is set whenever this line is reached.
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
    // `i` sets zero-based parameter `k` from an integer and clears its null flag. The low bit of
    // the type is the nullable flag, hence `& ~1u`. Any type not listed ends the program with code
    // 2. It returns `*this`, so calls chain, as in `c.i(0, a).i(1, b).executar()`.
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
        // `v` is taken as a date number, such as the result of `encodeDate`, and the time part is
        // set to midnight.
        case SQL_TIMESTAMP: *reinterpret_cast<ISC_TIMESTAMP*>(p) = {ISC_DATE(v), 0}; break;
        default: std::fprintf(stderr, "unexpected parameter type\n"); std::exit(2);
        }
        return *this;
    }
    // `t` writes text. A `VARYING` column gets a 2-byte length followed by the bytes; a `CHAR`
    // column is first filled with spaces up to its declared length, so a shorter text comes out
    // blank-padded.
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
        // `abrir` fetches every row and reads only the first row's first column, and only when
        // that column is `INT64`. This is how `GEN_ID` results come back as new keys; any other
        // type or an empty result gives 0.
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
    // `falhou` prints the SQL and Firebird's formatted status, then exits with code 1.
    [[noreturn]] void falhou(const FbException& e) const
    {
        char texto[512];
        master->getUtilInterface()->formatStatus(texto, sizeof texto, e.getStatus());
        std::fprintf(stderr, "%s\n%s\n", m_sql, texto);
        std::exit(1);
    }

private:
    // The statement is freed through this reference in the destructor, so the `Cru` must still be
    // alive then.
    Cru& m_db;
    const char* m_sql;
    IStatement* m_stmt = nullptr;
    IMessageMetadata* m_in = nullptr;
    IMessageMetadata* m_out = nullptr;
    std::vector<unsigned char> m_inBuf, m_outBuf;
};

}  // namespace kolvar::bench::cru
