// Main of every benchmark: the program's heaps, a GUI application object
// (offscreen) in an isolated home, then Google Benchmark.
#include "Heaps.h"
#include "TestHome.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    Heaps::shareBetweenThreads();
    const qbtest::IsolatedHome home(QStringLiteral("quillbox-bench"));
    if (!home.isValid()) {
        std::fprintf(stderr, "cannot create a temporary home\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication::setOrganizationName(QStringLiteral("Quillbox"));
    QGuiApplication::setApplicationName(QStringLiteral("Quillbox"));
    QGuiApplication app(argc, argv);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
