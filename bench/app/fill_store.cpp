// quillbox-fill-store STORE CLIPS: makes the store file STORE hold the
// benchmarks' mixed history of CLIPS clips (for scripts/measure-launch and scripts/measure-memory).
#include "BenchHistory.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    bool ok = false;
    const qint64 clips = args.value(2).toLongLong(&ok);
    if (args.size() != 3 || !ok || clips < 0) {
        std::fprintf(stderr, "usage: quillbox-fill-store STORE CLIPS\n");
        return 2;
    }
    try {
        auto container = ModelContainer::open(args[1], ModelContainer::quillboxSchema());
        benchhistory::fill(*container, clips);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(args[1]), error.what());
        return 1;
    }
    return 0;
}
