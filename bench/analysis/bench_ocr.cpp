// Text recognition of generated screenshots: time per picture and the share
// of words read exactly ("words" counter, 0…1), with the mean line
// confidence ("confidence"), for both polarities (dark on white, white on
// slate, a grey-on-black terminal, white on blue, dark on yellow), two faces
// (DejaVu Sans, Fredoka), three sizes and both levels; then a mixed picture
// (a light page over a dark bar) and pictures without text (strokes,
// shapes, writing seen in a mirror, symbols, noise), whose
// confidence shows what the floor for keeping a result stands against.
#include <benchmark/benchmark.h>

#include "OCRService.h"
#include "TextPictures.h"

#include <QLinearGradient>
#include <QRandomGenerator>

namespace {

using Level = OCRService::RecognitionLevel;

void report(benchmark::State &state, const QStringList &lines, const OCROutcome &outcome)
{
    if (!lines.isEmpty())
        state.counters["words"] = outcome.succeeded() ? textpictures::wordAccuracy(lines, outcome.result().text) : 0.0;
    state.counters["confidence"] = outcome.succeeded() ? outcome.result().confidence : 0.0;
    state.counters["found"] = outcome.succeeded() ? 1.0 : 0.0;
    // The least confident line kept.
    double lowest = outcome.succeeded() && !outcome.result().lines.isEmpty() ? 1.0 : 0.0;
    if (outcome.succeeded())
        for (const OCRLine &line : outcome.result().lines)
            lowest = qMin(lowest, double(line.confidence));
    state.counters["lowest"] = lowest;
}

// Args: ground, face, size, level.
void BM_RecognisePicture(benchmark::State &state)
{
    const textpictures::Ground &ground = textpictures::grounds()[state.range(0)];
    const QString family = textpictures::families()[state.range(1)];
    const int size = int(state.range(2));
    const Level level = state.range(3) ? Level::accurate : Level::fast;
    if (!textpictures::fontAvailable(family)) {
        state.SkipWithError("the face is not installed");
        return;
    }
    const QStringList lines = textpictures::sampleLines();
    const QImage image = textpictures::draw(lines, textpictures::font(family, size), ground.ink, ground.paper);
    state.SetLabel(QStringLiteral("%1, %2 %3 px, %4")
                       .arg(QLatin1String(ground.name), family)
                       .arg(size)
                       .arg(QLatin1String(level == Level::fast ? "fast" : "accurate"))
                       .toStdString());
    std::optional<OCROutcome> outcome;
    for (auto _ : state)
        outcome = OCRService::recognize(image, level);
    report(state, lines, *outcome);
}
BENCHMARK(BM_RecognisePicture)
    ->ArgsProduct({benchmark::CreateDenseRange(0, int64_t(textpictures::grounds().size()) - 1, 1), {0, 1},
                   {14, 20, 36}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

// A light page with dark-on-white lines over a dark bar with light lines.
// Args: size, level.
void BM_RecogniseMixedPicture(benchmark::State &state)
{
    const int size = int(state.range(0));
    const Level level = state.range(1) ? Level::accurate : Level::fast;
    const QStringList top{QStringLiteral("Quarterly results"), QStringLiteral("Revenue up 12% on last year")};
    const QStringList bottom{QStringLiteral("Deploy the build to staging tonight")};
    const QFont face = textpictures::font(QStringLiteral("DejaVu Sans"), size);
    const QImage image = textpictures::stacked(textpictures::draw(top, face, QColor(0x1E, 0x1E, 0x1E), Qt::white),
                                               textpictures::draw(bottom, face, Qt::white, QColor(0x22, 0x31, 0x3F)));
    state.SetLabel(QStringLiteral("%1 px, %2").arg(size).arg(QLatin1String(level == Level::fast ? "fast" : "accurate")).toStdString());
    std::optional<OCROutcome> outcome;
    for (auto _ : state)
        outcome = OCRService::recognize(image, level);
    report(state, top + bottom, *outcome);
}
BENCHMARK(BM_RecogniseMixedPicture)->ArgsProduct({{20, 36}, {0, 1}})->Unit(benchmark::kMillisecond)->Iterations(2);

// Pictures without text (scribbles, a gradient with shapes, noise): what the
// engine makes of them and how confident it is. Args: picture, level.
QImage withoutText(int which)
{
    QImage image(480, 200, QImage::Format_RGB32);
    QRandomGenerator rng(7 + which);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    switch (which) {
    case 0:
        image.fill(QColor(0x1F, 0x4F, 0xD8));
        painter.setPen(QPen(Qt::white, 3));
        for (int i = 0; i < 40; ++i)
            painter.drawLine(rng.bounded(480), rng.bounded(200), rng.bounded(480), rng.bounded(200));
        break;
    case 1: {
        QLinearGradient gradient(0, 0, 480, 200);
        gradient.setColorAt(0, QColor(0x22, 0x31, 0x3F));
        gradient.setColorAt(1, QColor(0xE0, 0xE8, 0xF0));
        painter.fillRect(image.rect(), gradient);
        painter.setPen(Qt::NoPen);
        for (int i = 0; i < 25; ++i) {
            painter.setBrush(QColor::fromHsv(rng.bounded(360), 200, 220));
            painter.drawEllipse(rng.bounded(460), rng.bounded(180), 8 + rng.bounded(30), 8 + rng.bounded(30));
        }
        break;
    }
    case 2:
        return textpictures::mirroredWriting(QStringLiteral("QB IMAGE 42"));
    case 3:
        return textpictures::symbolRow();
    default:
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, rng.bounded(2) ? qRgb(255, 255, 255) : qRgb(0x22, 0x31, 0x3F));
    }
    return image;
}

void BM_RecognisePictureWithoutText(benchmark::State &state)
{
    const QImage image = withoutText(int(state.range(0)));
    const Level level = state.range(1) ? Level::accurate : Level::fast;
    static const char *const names[] = {"strokes on blue", "shapes on a gradient", "mirrored writing", "symbols", "noise"};
    state.SetLabel(QStringLiteral("%1, %2")
                       .arg(QLatin1String(names[state.range(0)]), QLatin1String(level == Level::fast ? "fast" : "accurate"))
                       .toStdString());
    std::optional<OCROutcome> outcome;
    for (auto _ : state)
        outcome = OCRService::recognize(image, level);
    report(state, {}, *outcome);
}
BENCHMARK(BM_RecognisePictureWithoutText)->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1}})->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
