/*
 * Creates, tunes and drops database files through the provider, and runs SQL scripts without isql.
 * splitScript walks the script once, keeping quoted text whole, skipping comments, following SET
 * TERM and leaving out isql's own commands. executeScript takes a file or the text itself,
 * connects when needed and runs each statement from splitScript in a transaction of its own,
 * committed before the next one starts.
 */
#include "script.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "client_p.h"
#include "connection.h"
#include "cp1252.h"
#include "transaction.h"

using namespace Firebird;

namespace kolvar::fb {

using detail::Status;

void createDatabase(const QString& databaseName, const QStringList& params)
{
    const std::vector<unsigned char> dpb = detail::buildDpb(databaseName, params, true);
    const QByteArray name = databaseName.toLocal8Bit();
    Status st;
    IAttachment* att = nullptr;
    try {
        // On success detach closes the new attachment; when either call throws, the attachment
        // obtained so far is released and the error goes to detail::rethrow.
        att = detail::provider()->createDatabase(&st, name.constData(), unsigned(dpb.size()), dpb.data());
        att->detach(&st);
    } catch (const FbException& e) {
        if (att)
            att->release();
        detail::rethrow(e);
    }
}

void setForcedWrites(const QString& databaseName, const QStringList& params, bool on)
{
    // Any force_write entry in params is dropped first, compared after trimming and without case,
    // so exactly one remains: {"user=a", " Force_Write=0"} with on true becomes {"user=a",
    // "force_write=1"}.
    QStringList withWrites;
    for (const QString& p : params)
        if (!p.trimmed().startsWith(QLatin1String("force_write"), Qt::CaseInsensitive))
            withWrites << p;
    withWrites << (on ? QStringLiteral("force_write=1") : QStringLiteral("force_write=0"));
    Connection connection(databaseName, withWrites);
    connection.connect();
    connection.disconnect();
}

void dropDatabase(const QString& databaseName, const QStringList& params)
{
    // Every exception is swallowed, including a failed attach; when the drop fails, the attachment
    // is released and nothing is reported.
    try {
        const std::vector<unsigned char> dpb = detail::buildDpb(databaseName, params, false);
        const QByteArray name = databaseName.toLocal8Bit();
        Status st;
        IAttachment* att = nullptr;
        try {
            att = detail::provider()->attachDatabase(&st, name.constData(), unsigned(dpb.size()), dpb.data());
            att->dropDatabase(&st);
        } catch (const FbException&) {
            if (att)
                att->release();
        }
    } catch (...) {
    }
}

namespace {

// isql's own commands: meaningful to isql, not to the engine.
bool isIsqlCommand(const QString& statement)
{
    // Anchored at the statement's start, and each keyword must end at a word boundary; COMMIT
    // counts only when it stands alone (optionally with WORK).
    static const QRegularExpression re(
        QStringLiteral("^\\s*(SET\\s+(TERM|SQL\\s+DIALECT|NAMES|AUTODDL|ECHO|LIST|BAIL|HEADING|WARNINGS|STATS|"
                       "PLAN|PLANONLY|COUNT|BLOB|BLOBDISPLAY|TIME|SQLDA_DISPLAY|WIDTH|ROWCOUNT|EXACT)\\b"
                       "|CREATE\\s+DATABASE\\b|CREATE\\s+SCHEMA\\b|CONNECT\\b|COMMIT(\\s+WORK)?\\s*$|INPUT\\b|"
                       "OUTPUT\\b|SHOW\\b|QUIT\\b|EXIT\\b)"),
        QRegularExpression::CaseInsensitiveOption);
    return re.match(statement).hasMatch();
}

}  // namespace

QStringList splitScript(const QString& script)
{
    static const QRegularExpression setTerm(QStringLiteral("^\\s*SET\\s+TERM\\s+(\\S+)\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    QStringList out;
    QString terminator = QStringLiteral(";");
    QString current;
    const int n = int(script.size());
    int i = 0;
    // Blank statements are skipped; SET TERM only changes the terminator. Since \S+ needs a
    // character, the terminator is never empty.
    auto finish = [&] {
        const QString stmt = current.trimmed();
        current.clear();
        if (stmt.isEmpty())
            return;
        const QRegularExpressionMatch m = setTerm.match(stmt);
        if (m.hasMatch()) {
            terminator = m.captured(1);
            return;
        }
        if (!isIsqlCommand(stmt))
            out.append(stmt);
    };
    while (i < n) {
        const QChar c = script[i];
        // A doubled quote stays inside the run, so ';' or "--" within quotes never ends or
        // comments anything; an unclosed quote runs to the end of the script.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            int j = i + 1;
            while (j < n) {
                if (script[j] == c) {
                    if (j + 1 < n && script[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            const int end = j < n ? j + 1 : n;
            current += script.mid(i, end - i);
            i = end;
            continue;
        }
        if (c == QLatin1Char('-') && i + 1 < n && script[i + 1] == QLatin1Char('-')) {
            // Skipped up to its newline, not past it, so the newline still separates words.
            const int j = script.indexOf(QLatin1Char('\n'), i);
            i = j < 0 ? n : j;
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < n && script[i + 1] == QLatin1Char('*')) {
            const int j = script.indexOf(QLatin1String("*/"), i + 2);
            i = j < 0 ? n : j + 2;
            current += QLatin1Char(' ');
            continue;
        }
        // With "SET TERM ^ ;" done, "END^" ends at '^', and "SET TERM ; ^" brings ';' back.
        if (script.mid(i, terminator.size()) == terminator) {
            i += int(terminator.size());
            finish();
            continue;
        }
        current += c;
        ++i;
    }
    // The last statement needs no terminator.
    finish();
    return out;
}

void executeScript(Connection& connection, const QString& sqlFileOrText)
{
    QString script = sqlFileOrText;
    // Text with a line break is always the script itself, even if it could name a file.
    if (!sqlFileOrText.contains(QLatin1Char('\n')) && QFileInfo(sqlFileOrText).isFile()) {
        QFile f(sqlFileOrText);
        if (!f.open(QIODevice::ReadOnly))
            throw Error(QStringLiteral("Cannot read script %1").arg(sqlFileOrText));
        script = QString::fromUtf8(f.readAll());
    }
    if (!connection.connected())
        connection.connect();

    for (const QString& statement : splitScript(script)) {
        // Each statement in a transaction of its own: DDL becomes visible to
        // the statements after it only once committed.
        Transaction tr(&connection, {QStringLiteral("concurrency"), QStringLiteral("wait")});
        tr.start();
        const QByteArray sql = cp1252::encode(statement);
        Status st;
        try {
            // Runs in dialect 3 with no input or output message. On failure the first 300
            // characters of the statement join the message, the codes are kept, and only this
            // statement's transaction stays uncommitted.
            connection.handle()->execute(&st, tr.handle(), unsigned(sql.size()), sql.constData(), 3, nullptr,
                                         nullptr, nullptr, nullptr);
        } catch (const FbException& e) {
            Error err = detail::toError(e);
            throw Error(err.message() + QStringLiteral("\nStatement: ") + statement.left(300), err.codes());
        }
        tr.commit();
    }
}

}  // namespace kolvar::fb
