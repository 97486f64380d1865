// ocr_load_probe: asks for a picture's text from the main thread, as the
// program does, and prints how often the text engine's module was loaded and
// how often on a thread that runs behind the main thread. Exits 0 when it was
// loaded and never on such a thread, 1 when it was, 3 when nothing was read.
#include "analysis/OCRService.h"
#include "platform/base/Workers.h"
#include "TextPictures.h"

#include <QGuiApplication>

#include <atomic>
#include <cstdio>
#include <cstring>

#include <dlfcn.h>

namespace {
std::atomic<int> engineLoads{0};
std::atomic<int> loweredLoads{0};
} // namespace

// Every dlopen of the process comes here first (the probe exports it).
extern "C" void *dlopen(const char *file, int mode)
{
    using Open = void *(*)(const char *, int);
    static const auto next = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "dlopen"));
    if (file && std::strstr(file, QB_TEXT_ENGINE_NAME)) {
        ++engineLoads;
        if (Workers::callerIsLowered())
            ++loweredLoads;
    }
    return next(file, mode);
}

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    OCRService::extractText(textPicture({QStringLiteral("Loaded ahead")}), OCRService::RecognitionLevel::fast, &app,
                            [&](const OCROutcome &outcome) {
                                if (!outcome.succeeded()) {
                                    std::fprintf(stderr, "probe: nothing read: %s\n",
                                                 qPrintable(outcome.error().errorDescription()));
                                    app.exit(3);
                                    return;
                                }
                                std::printf("engine module loads: %d, behind the main thread: %d\n",
                                            engineLoads.load(), loweredLoads.load());
                                app.exit(engineLoads > 0 && loweredLoads == 0 ? 0 : 1);
                            });
    return app.exec();
}
