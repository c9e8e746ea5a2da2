// The floor of a screen's start, for bench_abrir_ficha: a bare Qt program
// that attaches the registry and the finance databases through Firebird's
// client library (nothing of ours in between), shows one dialog modally and
// writes "mostrado <monotonic ns> cpu <processor ns>" on standard output once
// it is up, then
// closes it and ends.
//
//   bench_piso_dialogo REGISTRY FINANCE
//
// The engine set-up (FIREBIRD, FIREBIRD_LOCK) comes from the environment the
// benchmark gives it, the same as the launcher's.
#include <cstdio>
#include <ctime>

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QTimer>

#include <firebird/Interface.h>

using namespace Firebird;

namespace {

long long clockNs(clockid_t clock)
{
    timespec ts{};
    clock_gettime(clock, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

IAttachment* attach(IMaster* master, ThrowStatusWrapper& st, const char* path)
{
    IXpbBuilder* dpb = master->getUtilInterface()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
    dpb->insertString(&st, isc_dpb_user_name, "SYSDBA");
    dpb->insertString(&st, isc_dpb_lc_ctype, "WIN1252");
    dpb->insertString(&st, isc_dpb_config, "Providers=Engine12");
    IAttachment* att =
        master->getDispatcher()->attachDatabase(&st, path, dpb->getBufferLength(&st), dpb->getBuffer(&st));
    dpb->dispose();
    return att;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 3)
        return 2;
    IMaster* master = fb_get_master_interface();
    ThrowStatusWrapper st(master->getStatus());
    try {
        IAttachment* registry = attach(master, st, argv[1]);
        IAttachment* finance = attach(master, st, argv[2]);
        QDialog dialog;
        dialog.resize(782, 556);
        QTimer::singleShot(0, &dialog, [&dialog] {
            std::printf("mostrado %lld cpu %lld\n", clockNs(CLOCK_MONOTONIC), clockNs(CLOCK_PROCESS_CPUTIME_ID));
            std::fflush(stdout);
            dialog.reject();
        });
        dialog.exec();
        finance->detach(&st);
        registry->detach(&st);
    } catch (const FbException& e) {
        char text[512];
        master->getUtilInterface()->formatStatus(text, sizeof text, e.getStatus());
        std::fprintf(stderr, "%s\n", text);
        return 1;
    }
    return 0;
}
