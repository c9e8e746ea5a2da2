#pragma once
// Internal: a prepared statement with its message buffers, and the per-connection
// cache of them.
#include <functional>
#include <unordered_map>
#include <memory>
#include <vector>
#include <QHash>
#include <QString>

#include "client_p.h"
#include "named_params.h"
#include "statement.h"

namespace kolvar::fb {

struct Slot {
    unsigned sqlType = 0;  // without the nullable bit
    int subType = 0;
    int scale = 0;
    unsigned length = 0;   // bytes
    unsigned offset = 0;
    unsigned nullOffset = 0;
    ColumnType type = ColumnType::Unknown;  // what the slot holds, worked out once
};

// A text's rewritten form, shared by the statements of that text.
struct KnownText {
    ParsedSql parsed;
    size_t hash = 0;     // of parsed.sql, for the statement cache
    bool blank = false;  // every line of the text is blank
};

class PreparedStatement {
public:
    PreparedStatement(Firebird::IAttachment* att, Firebird::ITransaction* tra, const ParsedSql& parsed);
    ~PreparedStatement();
    PreparedStatement(const PreparedStatement&) = delete;
    PreparedStatement& operator=(const PreparedStatement&) = delete;

    // Releases the Firebird objects (the attachment is going away). Never throws.
    void release() noexcept;
    bool valid() const { return m_statement != nullptr; }

    ParsedSql parsed;
    Firebird::IStatement* m_statement = nullptr;
    Firebird::IMessageMetadata* m_inMeta = nullptr;
    Firebird::IMessageMetadata* m_outMeta = nullptr;
    unsigned m_type = 0;
    bool m_hasCursor = false;
    std::vector<Slot> m_in;
    std::vector<Slot> m_out;
    std::vector<Column> m_columns;
    QHash<QString, int> m_columnIndex;  // upper-cased alias -> first index
    std::vector<unsigned char> m_inBuffer;
    std::vector<unsigned char> m_outBuffer;
    bool m_busy = false;  // a cursor of it is open
    // The statement whose last write's row count is still to be read from
    // the engine: read before anything else runs this prepared form again.
    const Statement* m_countOwner = nullptr;
    void settleCount() noexcept;

private:
    void describeInput(Firebird::ThrowStatusWrapper* st);
    void describeOutput(Firebird::ThrowStatusWrapper* st);
};

class StatementCache {
public:
    ~StatementCache();
    // The prepared form of `parsed` for (transaction, text): from the cache
    // when free, otherwise prepared (and cached when nothing holds that key).
    std::shared_ptr<PreparedStatement> acquire(Firebird::IAttachment* att, Transaction* transaction,
                                               const KnownText& text);
    // Drops the entries of one transaction (it is being destroyed).
    void forget(Transaction* transaction) noexcept;
    // Releases everything (the attachment is going away).
    void clear() noexcept;
    int size() const { return int(m_entries.size()); }

private:
    // By transaction and text; the text's hash is worked out once per text
    // (KnownText), so finding an entry reads the text once more, not once per
    // step of a search.
    struct Key {
        Transaction* transaction;
        QString sql;
        size_t hash;
        bool operator==(const Key& o) const { return transaction == o.transaction && sql == o.sql; }
    };
    struct KeyHash {
        size_t operator()(const Key& k) const { return k.hash ^ (std::hash<const void*>()(k.transaction) * 31); }
    };
    std::unordered_map<Key, std::shared_ptr<PreparedStatement>, KeyHash> m_entries;
};

}  // namespace kolvar::fb
