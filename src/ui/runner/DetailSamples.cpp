#include "DetailSamples.h"

#include "store/ClipboardItem.h"
#include "analysis/CodeDetector.h"
#include "ui/clips/ContentKindCache.h"
#include "ui/detail/DetailViewModel.h"
#include "analysis/DetectorKind.h"
#include "ui/history/window/HistoryClips.h"
#include "ui/clips/ItemDisplay.h"
#include "ui/history/list/MainWindowViewModel.h"
#include "store/ModelContext.h"
#include "capture/TargetAppTracker.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

namespace {

bool isSort(const ClipboardItem &item, const QString &sort)
{
    const QBContentKind kind = ContentKindCache::shared().kind(item);
    if (sort == QLatin1String("card"))
        return DetectorKindCache::shared().kind(item) == DetectorKind::creditCard;
    if (sort == QLatin1String("secret"))
        return item.masksPreviews() && DetectorKindCache::shared().kind(item) != DetectorKind::creditCard;
    if (sort == QLatin1String("video") || sort == QLatin1String("picture-file") || sort == QLatin1String("files"))
        return kind == QBContentKind::file;
    if (item.maskMode())
        return false;
    if (sort == QLatin1String("rich"))
        return item.clipboardType() == ClipboardType::richText;
    if (sort == QLatin1String("text"))
        return kind == QBContentKind::text && item.clipboardType() == ClipboardType::plainText;
    if (sort == QLatin1String("code-long"))
        return kind == QBContentKind::code && item.content().size() >= 4000;
    if (sort == QLatin1String("code")) {
        const auto language = CodeDetector::cachedLanguage(item);
        return kind == QBContentKind::code && language && language->rawValue() == QLatin1String("Python");
    }
    return kind.rawValue() == sort;
}

// A picture file in the temporary folder, made once.
QString samplePicture(const QString &name, const QColor &top, const QColor &bottom)
{
    const QString file = QDir::temp().filePath(QStringLiteral("quillbox-views-") + name);
    if (!QFileInfo::exists(file)) {
        QImage image(960, 600, QImage::Format_RGB32);
        QPainter painter(&image);
        QLinearGradient sky(0, 0, 0, 600);
        sky.setColorAt(0, top);
        sky.setColorAt(1, bottom);
        painter.fillRect(image.rect(), sky);
        painter.setBrush(QColor(0x2E, 0x7D, 0x32));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPoint(300, 760), 600, 300);
        painter.end();
        image.save(file, "PNG");
    }
    return file;
}

// What the demo history lacks for a sample, set on the shown clip only (the
// runner's store is never saved): recognised text on an image, a video
// file, a picture file that exists, a copy of several files.
void dressUp(ClipboardItem &item, const QString &sort)
{
    if (sort == QLatin1String("image")) {
        item.setImageTextContent(QStringLiteral("Quarterly numbers\nRevenue   4.2M  (+12%)\nSee https://example.com/q3-report"));
        item.setOcrConfidence(0.934f);
        item.setOcrCodeLanguage(QStringLiteral("Markdown"));
        item.setOcrDetectedURLs(QStringList{QStringLiteral("https://example.com/q3-report"),
                                            QStringLiteral("https://www.example.org/"),
                                            QStringLiteral("https://third.example.net")});
        item.setOcrDetectedColors(QStringList{QStringLiteral("#1E88E5"), QStringLiteral("#43a047"),
                                              QStringLiteral("#FDD835"), QStringLiteral("#000000")});
        item.setTags({QStringLiteral("work"), QStringLiteral("reference")});
    } else if (sort == QLatin1String("video")) {
        // No player for a file that is not there: the bar stays inert.
        item.setSourceFilePath(QStringLiteral("/home/user/Videos/launch demo.mp4"));
        item.setSourceFileName(QStringLiteral("launch demo.mp4"));
        item.setFileExtension(QStringLiteral("mp4"));
    } else if (sort == QLatin1String("picture-file")) {
        item.setSourceFilePath(samplePicture(QStringLiteral("sample.png"), QColor(0x5A, 0xA9, 0xE6), QColor(0xF4, 0xD0, 0x8A)));
        item.setSourceFileName(QStringLiteral("beach.png"));
        item.setFileExtension(QStringLiteral("png"));
    } else if (sort == QLatin1String("files")) {
        // Two pictures, then documents that are not there: their types' icons.
        QStringList paths{samplePicture(QStringLiteral("beach.png"), QColor(0x5A, 0xA9, 0xE6), QColor(0xF4, 0xD0, 0x8A)),
                          samplePicture(QStringLiteral("dusk.png"), QColor(0x3B, 0x2A, 0x6E), QColor(0xF2, 0x8C, 0x5A))};
        const QString documents = QDir::homePath() + QStringLiteral("/Documents/");
        for (const QString &name : {QStringLiteral("Quarterly report.pdf"), QStringLiteral("Budget 2025.ods"),
                                    QStringLiteral("notes.txt"), QStringLiteral("Team photo credits.odt"),
                                    QStringLiteral("slides.odp"), QStringLiteral("readme.md"), QStringLiteral("archive.zip")})
            paths.append(documents + name);
        item.setContent(paths.join(u'\n').toUtf8());
        item.setSourceFilePath(paths.first());
        item.setSourceFileName(QFileInfo(paths.first()).fileName());
        item.setFileExtension(QStringLiteral("PNG"));
    }
}

} // namespace

ViewSpec detailSample(const QString &sort, bool revealed, const QString &firstSort)
{
    return {QUrl(QStringLiteral("qrc:/runner/DetailSampleView.qml")), [sort, revealed, firstSort](ViewHost &host) {
                auto *context = new ModelContext(*host.modelContainer(), &host);
                auto *history = new MainWindowViewModel(context, host.clipboardMonitor(), &host);
                history->setup();
                // Newest first, as the history lists them; held while the
                // view stands, so that the pane finds them dressed up.
                FetchDescriptor<ClipboardItem> newestFirst;
                newestFirst.sortBy = {{ClipboardItem::Fields::timestamp, SortDescriptor::Reverse}};
                const auto clips = std::make_shared<QList<ClipboardItemPtr>>(context->fetch(newestFirst));
                QObject::connect(&host, &QObject::destroyed, [clips] {});
                QString clipId, firstClipId;
                for (const ClipboardItemPtr &item : *clips) {
                    if (clipId.isEmpty() && isSort(*item, sort)) {
                        dressUp(*item, sort);
                        clipId = item->id().toString(QUuid::WithoutBraces);
                    }
                    if (!firstSort.isEmpty() && firstClipId.isEmpty() && isSort(*item, firstSort))
                        firstClipId = item->id().toString(QUuid::WithoutBraces);
                }
                // The pane as the history window makes it.
                auto *detail = new DetailViewModel(new HistoryClipSource(history, &host),
                                                   history->clipActions(), &host);
                detail->setTargetAppTracker(&TargetAppTracker::shared());
                detail->setClipId(firstClipId.isEmpty() ? clipId : firstClipId);
                return QVariantMap{{QStringLiteral("detail"), QVariant::fromValue(detail)},
                                   {QStringLiteral("clipId"), clipId},
                                   {QStringLiteral("firstClipId"), firstClipId},
                                   {QStringLiteral("revealed"), revealed}};
            }};
}
