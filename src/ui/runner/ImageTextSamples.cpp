#include "ImageTextSamples.h"

#include "store/ClipboardItem.h"
#include "demo/DemoImageText.h"
#include "ui/sheets/LiveTextViewModel.h"
#include "ui/sheets/OCRResultSheetModel.h"

#include <QBuffer>
#include <QDir>

namespace {

QByteArray samplePng()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    DemoImageText::sample().image.save(&buffer, "PNG");
    return bytes;
}

ClipboardItemPtr sampleClip(bool withStoredText)
{
    ClipboardItem::Values v;
    v.type = ClipboardType::image;
    v.content = withStoredText ? samplePng() : QByteArray();
    v.size = v.content.size();
    v.preview = QStringLiteral("Image 760 × 440");
    auto clip = std::make_shared<ClipboardItem>(v);
    if (withStoredText) {
        const OCRResult analysis = DemoImageText::analysis();
        QStringList lines;
        for (const OCRLine &line : analysis.lines)
            lines << line.text;
        clip->setImageTextContent(lines.join(u'\n'));
        clip->setOcrConfidence(0.87f);
        clip->setOcrDetectedColors(QStringList{QStringLiteral("#3D78FF"), QStringLiteral("#E0563B")});
        clip->setOcrDetectedURLs(QStringList{
            QStringLiteral("https://www.example.com"),
            QStringLiteral("https://docs.example.com/guides/getting-started/with-a-rather-long-address/index.html")});
        clip->setOcrCodeLanguage(QStringLiteral("Python"));
        clip->setOcrLinesData(OCRLine::encodeList(analysis.lines));
    }
    return clip;
}

} // namespace

ViewSpec imageTextSheetSample(const QString &state)
{
    return {QUrl(QStringLiteral("qrc:/runner/SheetSampleView.qml")), [state](ViewHost &host) {
                auto *model = new OCRResultSheetModel(&host);
                model->setItem(sampleClip(state == u"text"));
                if (state == u"text") {
                    model->start();
                    model->setShowLineByLine(true);
                } else if (state == u"code") {
                    model->applyOutcome(DemoImageText::analysis());
                    model->setShowLineByLine(true);
                } else if (state == u"error") {
                    model->start();  // the clip holds no picture
                }
                return QVariantMap{{QStringLiteral("model"), QVariant::fromValue(model)}};
            }};
}

ViewSpec liveTextSample()
{
    return {QUrl(QStringLiteral("qrc:/runner/LiveTextSampleView.qml")), [](ViewHost &host) {
                const QString dir = QDir::homePath() + QStringLiteral("/Live Text");
                QDir().mkpath(dir);
                const QString file = dir + QStringLiteral("/sample.png");
                DemoImageText::sample().image.save(file, "PNG");
                auto *model = new LiveTextViewModel(&host);
                model->setImage(samplePng(), QStringLiteral("sample"));
                model->applyOutcome(DemoImageText::analysis());
                model->select(2, 5);
                return QVariantMap{{QStringLiteral("model"), QVariant::fromValue(model)},
                                   {QStringLiteral("source"), QUrl::fromLocalFile(file)}};
            }};
}
