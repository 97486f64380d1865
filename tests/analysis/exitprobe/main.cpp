// ocr_exit_probe DELAY_MS: reads a line of text, then starts reading a long
// page and ends the process DELAY_MS milliseconds later, while the engine
// reads. The process must end cleanly: the engine ended and the worker idle
// before the engine's library tears its own data down at exit. Tesseract
// itself says when that order is broken: its dictionary cache, destroyed at
// exit, reports every dictionary an engine still holds ("WARNING! LEAK!").
// The probe lets that report through to standard error.
#include "analysis/OCRService.h"
#include "TextPictures.h"

#include <QGuiApplication>
#include <QTimer>

#include <cstdio>

#include <dlfcn.h>

namespace {
// Tesseract's diagnostics go to standard error again (the program sends them
// to /dev/null). Through its C interface, looked up in the library the
// engine loaded: linking it would change the order of teardown at exit.
bool diagnosticsToStandardError()
{
    void *library = dlopen("libtesseract.so.5", RTLD_LAZY | RTLD_NOLOAD);
    if (!library)
        return false;
    using Create = void *(*)();
    using SetVariable = int (*)(void *, const char *, const char *);
    using Delete = void (*)(void *);
    auto create = reinterpret_cast<Create>(dlsym(library, "TessBaseAPICreate"));
    auto set = reinterpret_cast<SetVariable>(dlsym(library, "TessBaseAPISetVariable"));
    auto destroy = reinterpret_cast<Delete>(dlsym(library, "TessBaseAPIDelete"));
    if (!create || !set || !destroy)
        return false;
    void *api = create();
    const bool done = set(api, "debug_file", "") != 0;
    destroy(api);
    return done;
}
} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const int delay = argc > 1 ? QByteArray(argv[1]).toInt() : 0;
    QStringList page;
    for (int i = 0; i < 24; ++i)
        page << QStringLiteral("Line %1 of a long page the engine reads for a while").arg(i + 1);
    OCRService::extractText(textPicture({QStringLiteral("Started")}), OCRService::RecognitionLevel::accurate, &app,
                            [&](const OCROutcome &) {
                                if (!diagnosticsToStandardError()) {
                                    std::fprintf(stderr, "probe: tesseract's diagnostics stay hidden\n");
                                    app.exit(3);
                                    return;
                                }
                                OCRService::extractText(textPicture(page, 1400),
                                                        OCRService::RecognitionLevel::accurate, &app,
                                                        [](const OCROutcome &) {});
                                QTimer::singleShot(delay, &app, &QCoreApplication::quit);
                            });
    return app.exec();
}
