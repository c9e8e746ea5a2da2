// A process that commits two transactions together and is killed at a given
// step: what atomic_commit_test leaves behind for the resolver.
//
//   fb_commit_child <registry-like db> <finance-like db> <step|none> <value>
//
// Both databases get "UPDATE T SET NOME = <value> WHERE ID = 1" in a
// transaction of their own, then fb::commitTogether; at the step named the
// process kills itself with SIGKILL (as a crash would).
#include <csignal>
#include <cstdio>

#include <QByteArray>
#include <QString>

#include "fb/atomic_commit.h"
#include "fb/connection.h"
#include "fb/statement.h"
#include "fb/transaction.h"

using namespace kolvar::fb;

int main(int argc, char** argv)
{
    if (argc != 5)
        return 2;
    const QByteArray killAt = argv[3];
    const QStringList params{QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=masterkey")};
    Connection a(QString::fromLocal8Bit(argv[1]), params);
    Connection b(QString::fromLocal8Bit(argv[2]), params);
    a.connect();
    b.connect();
    const QStringList tpb{QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait")};
    Transaction ta(&a, tpb);
    Transaction tb(&b, tpb);
    ta.start();
    tb.start();
    for (auto [c, t] : {std::pair<Connection*, Transaction*>{&a, &ta}, {&b, &tb}}) {
        Statement s(c, t);
        s.sql() << QStringLiteral("UPDATE T SET NOME = :NOME WHERE ID = 1");
        s.setParam(QStringLiteral("NOME"), QString::fromLocal8Bit(argv[4]));
        s.execute();
    }
    setCommitStepHook([&](const QByteArray& step) {
        if (step == killAt) {
            std::printf("killed at: %s\n", step.constData());
            std::fflush(nullptr);
            std::raise(SIGKILL);
        }
    });
    const CommitResult r = commitTogether({{&ta, 'R'}, {&tb, 'F'}});
    std::printf("%d\n", int(r.outcome));
    return 0;
}
