// The text engine module over Tesseract (see TextEngine.h).
#include "TextEngine.h"

#include <QString>

#include <omp.h>

#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>
#include <tesseract/resultiterator.h>

#include <algorithm>
#include <memory>

extern "C" Q_DECL_EXPORT void *qb_text_engine_start(const QString &languages, QString *failure)
{
    auto api = std::make_unique<tesseract::TessBaseAPI>();
    api->SetVariable("debug_file", "/dev/null");
    const std::string wanted = languages.isEmpty() ? std::string("eng") : languages.toStdString();
    if (api->Init(nullptr, wanted.c_str(), tesseract::OEM_LSTM_ONLY) != 0) {
        *failure = QStringLiteral("The text recognition data for “%1” could not be loaded.").arg(languages);
        return nullptr;
    }
    api->SetPageSegMode(tesseract::PSM_AUTO);
    return api.release();
}

extern "C" Q_DECL_EXPORT bool qb_text_engine_recognize(void *engine, const TextEngine::Image &image,
                                                        bool (*cancelled)(), QList<TextEngine::Line> *lines)
{
    // Tesseract runs its networks on OpenMP threads, which spin while they
    // wait: on a busy machine a recognition then takes minutes instead of
    // seconds, and the threads stay after it. A background task keeps to its
    // own thread.
    omp_set_max_active_levels(0);
    auto &api = *static_cast<tesseract::TessBaseAPI *>(engine);
    api.SetVariable("tessedit_do_invert", image.invert ? "1" : "0");
    api.SetImage(image.bits, image.width, image.height, 1, image.bytesPerLine);
    api.SetSourceResolution(image.dotsPerInch);
    struct Cancel {
        bool (*cancelled)();
    } cancel{cancelled};
    tesseract::ETEXT_DESC monitor;
    monitor.cancel_this = &cancel;
    monitor.cancel = [](void *self, int) {
        const auto *c = static_cast<const Cancel *>(self);
        return c->cancelled && c->cancelled();
    };
    if (api.Recognize(&monitor) != 0) {
        api.Clear();
        return false;
    }
    std::unique_ptr<tesseract::ResultIterator> it(api.GetIterator());
    if (it && !it->Empty(tesseract::RIL_WORD)) {
        do {
            if (it->IsAtBeginningOf(tesseract::RIL_TEXTLINE) || lines->isEmpty()) {
                std::unique_ptr<char[]> utf8(it->GetUTF8Text(tesseract::RIL_TEXTLINE));
                TextEngine::Line line;
                line.text = utf8 ? QString::fromUtf8(utf8.get()) : QString();
                it->BoundingBox(tesseract::RIL_TEXTLINE, &line.left, &line.top, &line.right, &line.bottom);
                line.confidence = std::clamp(it->Confidence(tesseract::RIL_TEXTLINE) / 100.0f, 0.0f, 1.0f);
                lines->append(line);
            }
            std::unique_ptr<char[]> utf8(it->GetUTF8Text(tesseract::RIL_WORD));
            TextEngine::Word word;
            word.text = utf8 ? QString::fromUtf8(utf8.get()) : QString();
            it->BoundingBox(tesseract::RIL_WORD, &word.left, &word.top, &word.right, &word.bottom);
            word.confidence = std::clamp(it->Confidence(tesseract::RIL_WORD) / 100.0f, 0.0f, 1.0f);
            lines->last().words.append(word);
        } while (it->Next(tesseract::RIL_WORD));
    }
    it.reset();
    api.Clear();
    return true;
}

extern "C" Q_DECL_EXPORT void qb_text_engine_end(void *engine)
{
    delete static_cast<tesseract::TessBaseAPI *>(engine);
}
