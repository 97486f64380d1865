#include "DetailSamples.h"

#include "ClipboardItem.h"
#include "CodeDetector.h"
#include "ContentKindCache.h"
#include "MainWindowViewModel.h"
#include "ModelContext.h"

namespace {

bool isSort(const ClipboardItem &item, const QString &sort)
{
    const QBContentKind kind = ContentKindCache::shared().kind(item);
    if (sort == QLatin1String("secret"))
        return item.masksPreviews();
    if (item.maskMode())
        return false;
    if (sort == QLatin1String("rich"))
        return item.clipboardType() == ClipboardType::richText;
    if (sort == QLatin1String("text"))
        return kind == QBContentKind::text && item.clipboardType() == ClipboardType::plainText;
    if (sort == QLatin1String("code")) {
        const auto language = CodeDetector::cachedLanguage(item);
        return kind == QBContentKind::code && language && language->rawValue() == QLatin1String("Python");
    }
    return kind.rawValue() == sort;
}

} // namespace

ViewSpec detailSample(const QString &sort, bool revealed)
{
    return {QUrl(QStringLiteral("qrc:/runner/DetailSampleView.qml")), [sort, revealed](ViewHost &host) {
                auto *context = new ModelContext(*host.modelContainer(), &host);
                auto *history = new MainWindowViewModel(context, host.clipboardMonitor(), &host);
                history->setup();
                QString clipId;
                for (const ClipboardItemPtr &item : history->allItems()) {
                    if (isSort(*item, sort)) {
                        history->setSelectedItem(item);
                        clipId = item->id().toString(QUuid::WithoutBraces);
                        break;
                    }
                }
                return QVariantMap{{QStringLiteral("history"), QVariant::fromValue(history)},
                                   {QStringLiteral("clipId"), clipId},
                                   {QStringLiteral("revealed"), revealed}};
            }};
}
