#include "SheetSamples.h"

#include "store/ClipboardItem.h"
#include "ui/sheets/CollectionEditorModel.h"
#include "ui/sheets/EditItemSheetModel.h"
#include "store/ModelContainer.h"
#include "store/ModelContext.h"
#include "store/SmartCollection.h"

namespace {

QList<ClipboardItemPtr> demoClips(ModelContext &context)
{
    FetchDescriptor<ClipboardItem> newestFirst;
    newestFirst.sortBy = {{ClipboardItem::Fields::timestamp, SortDescriptor::Reverse}};
    return context.fetch(newestFirst);
}

} // namespace

ViewSpec SheetSamples::addTag(const QString &state)
{
    return {QUrl(QStringLiteral("qrc:/runner/AddTagSampleView.qml")), [state](ViewHost &) {
                const bool duplicate = state == QLatin1String("duplicate");
                return QVariantMap{
                    {QStringLiteral("existingTags"), QStringList{QStringLiteral("work"), QStringLiteral("links")}},
                    {QStringLiteral("tagName"), duplicate ? QStringLiteral("Work") : QStringLiteral("  Quarterly review ")},
                    {QStringLiteral("colorName"), duplicate ? QStringLiteral("blue") : QStringLiteral("teal")}};
            }};
}

ViewSpec SheetSamples::editSheet(const QString &state)
{
    return {QUrl(QStringLiteral("qrc:/runner/EditSheetSampleView.qml")), [state](ViewHost &host) {
                auto *sheet = new EditItemSheetModel(&host);
                QString text = QStringLiteral("Meeting notes\n- ship the release on Friday\n- book the room");
                QString type = QStringLiteral("plainText");
                if (host.modelContainer()) {
                    ModelContext context(*host.modelContainer());
                    for (const ClipboardItemPtr &item : demoClips(context)) {
                        if (item->clipboardType() == ClipboardType::richText) {
                            text = item->getContentAsString().value_or(text);
                            type = QStringLiteral("richText");
                            break;
                        }
                    }
                }
                const bool refused = state == QLatin1String("refused");
                if (refused)
                    sheet->setSaver([](const QString &) {
                        return QStringLiteral("Failed to edit item: database or disk is full");
                    });
                sheet->load(text, refused ? QStringLiteral("plainText") : type);
                sheet->setText(sheet->text() + QStringLiteral("\nAdded a line."));
                if (refused)
                    sheet->save();
                return QVariantMap{{QStringLiteral("model"), QVariant::fromValue(sheet)}};
            }};
}

ViewSpec SheetSamples::collectionEditor(const QString &state)
{
    return {QUrl(QStringLiteral("qrc:/runner/CollectionEditorSampleView.qml")), [state](ViewHost &host) {
                auto *context = host.modelContainer() ? new ModelContext(*host.modelContainer(), &host) : nullptr;
                auto *editor = new CollectionEditorModel(context, &host);
                const QList<ClipboardItemPtr> clips = context ? demoClips(*context) : QList<ClipboardItemPtr>();
                QUuid id;
                if (context && state == QLatin1String("edit")) {
                    // A collection of its own, never saved: the demo store stays as it is.
                    auto collection = std::make_shared<SmartCollection>(
                        QUuid::createUuid(), QStringLiteral("Release work from the team chat"), QStringLiteral("briefcase"),
                        QStringLiteral("#8F54FF"), QDateTime::currentDateTime(), QStringLiteral("plainText"),
                        QStringLiteral("Slack"), QStringLiteral("work"), QStringLiteral("release"), 30);
                    QList<QUuid> manual;
                    for (int i = 0; i < std::min<qsizetype>(3, clips.size()); ++i)
                        manual.append(clips[i]->id());
                    collection->setManualItemIDs(manual);
                    context->insert(collection);
                    id = collection->id();
                }
                editor->open(id, clips);
                return QVariantMap{{QStringLiteral("model"), QVariant::fromValue(editor)}};
            }};
}
