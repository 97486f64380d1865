#include "RowMenuModel.h"

#include "store/CollectionMembershipMenu.h"
#include "MainWindowViewModel.h"
#include "store/ModelContext.h"
#include "ui/clips/PasteHelper.h"
#include "platform/Pasteboard.h"
#include "store/SmartCollection.h"
#include "store/StoreError.h"
#include "platform/base/SymbolName.h"
#include "capture/TargetAppTracker.h"
#include "analysis/TextTransform.h"
#include "analysis/TextTransformer.h"
#include "platform/UrlOpener.h"
#include "analysis/WebLink.h"

namespace {

struct CategoryLook {
    TransformCategory category;
    const char *title;
    SymbolName symbol;
};

constexpr CategoryLook categoryLooks[] = {
    {TransformCategory::caseTransform, "Case", "textformat.size"},
    {TransformCategory::format, "Format", "doc.plaintext"},
    {TransformCategory::encode, "Encode", "lock.shield"},
    {TransformCategory::code, "Code", "curlybraces"},
};

} // namespace

RowMenuModel::RowMenuModel(MainWindowViewModel *history, QObject *parent) : QObject(parent), m_history(history) {}

void RowMenuModel::open(const QString &clipId)
{
    MainWindowViewModel *model = history();
    const QUuid id = QUuid::fromString(clipId);
    m_clip = model && !id.isNull() ? model->item(id) : nullptr;
    m_targetAppName = (m_tracker ? *m_tracker : TargetAppTracker::shared()).targetAppName();

    if (m_collections) {
        m_collections->deleteLater();
        m_collections = nullptr;
    }
    if (ModelContext *context = m_clip && model ? model->modelContext() : nullptr) {
        try {
            FetchDescriptor<SmartCollection> oldestFirst;
            oldestFirst.sortBy = {{SmartCollection::Fields::createdAt, SortDescriptor::Forward}};
            const auto all = context->fetch(oldestFirst);
            if (!all.isEmpty()) {
                m_collections = new CollectionMembershipMenu(m_clip, all, this);
                connect(m_collections, &CollectionMembershipMenu::changed, this, &RowMenuModel::changed);
            }
        } catch (const StoreError &) {
            // No collection entries while the store cannot be read.
        }
    }
    Q_EMIT changed();
}

QString RowMenuModel::clipId() const { return m_clip ? m_clip->id().toString(QUuid::WithoutBraces) : QString(); }

bool RowMenuModel::canCopyUnformatted() const
{
    return m_clip && ClipboardItemActions::canCopyUnformatted(*m_clip);
}

bool RowMenuModel::isTextual() const
{
    return is(ClipboardType::plainText) || is(ClipboardType::richText) || is(ClipboardType::color)
           || is(ClipboardType::link);
}

bool RowMenuModel::canTransform() const
{
    return (is(ClipboardType::plainText) || is(ClipboardType::richText) || is(ClipboardType::link))
           && m_clip->getContentAsString().has_value();
}

bool RowMenuModel::canViewInFiles() const { return m_clip && m_clip->sourceFilePath().has_value(); }

QVariantList RowMenuModel::transformCategories() const
{
    QVariantList categories;
    for (const CategoryLook &look : categoryLooks) {
        QVariantList transforms;
        for (const TextTransform transform : look.category.transforms())
            transforms.append(QVariantMap{{QStringLiteral("id"), transform.rawValue()},
                                          {QStringLiteral("title"), transform.displayName()},
                                          {QStringLiteral("symbol"), transform.icon()}});
        categories.append(QVariantMap{{QStringLiteral("title"), QString::fromLatin1(look.title)},
                                      {QStringLiteral("symbol"), look.symbol.toString()},
                                      {QStringLiteral("transforms"), transforms}});
    }
    return categories;
}

void RowMenuModel::copy()
{
    if (m_clip && history())
        history()->clipActions()->copyToClipboard(m_clip);
}

void RowMenuModel::copyAsPlainText()
{
    if (m_clip)
        ClipboardItemActions::copyAsPlainText(*m_clip);
}

void RowMenuModel::paste()
{
    if (m_clip && history())
        PasteHelper::paste(m_clip, history()->clipboardMonitor());
}

void RowMenuModel::pasteUnformatted()
{
    if (m_clip && history() && canCopyUnformatted())
        ClipboardItemActions::copyUnformattedAndPaste(m_clip, history()->clipboardMonitor());
}

void RowMenuModel::edit()
{
    if (isTextual())
        Q_EMIT editRequested(clipId());
}

void RowMenuModel::saveAsSnippet()
{
    if (isTextual())
        Q_EMIT saveAsSnippetRequested(m_clip->getContentAsString().value_or(QString()));
}

void RowMenuModel::applyTransform(const QString &transformId)
{
    const std::optional<TextTransform> transform = TextTransform::fromRawValue(transformId);
    const std::optional<QString> text = m_clip ? m_clip->getContentAsString() : std::nullopt;
    if (!transform || !text)
        return;
    // Not the program's own write: the capture stores the result as a new copy.
    Pasteboard::general().write({{PasteboardType::string, TextTransformer::apply(*transform, *text).toUtf8()}});
}

void RowMenuModel::openInBrowser()
{
    const std::optional<QString> text = m_clip ? m_clip->getContentAsString() : std::nullopt;
    if (!text)
        return;
    if (const std::optional<QUrl> url = WebLink::url(*text))
        UrlOpener::shared().open(*url);
}

void RowMenuModel::viewInFiles()
{
    if (canViewInFiles())
        ClipboardItemActions::viewInFinder(*m_clip);
}

void RowMenuModel::extractText()
{
    if (isImage())
        Q_EMIT extractTextRequested(clipId());
}

void RowMenuModel::togglePin()
{
    if (m_clip && history()) {
        history()->clipActions()->togglePin(m_clip);
        Q_EMIT changed();
    }
}

void RowMenuModel::setExpiry(int seconds)
{
    if (m_clip && history())
        history()->clipActions()->setExpiry(m_clip, seconds);
}

void RowMenuModel::deleteClip()
{
    if (m_clip && history() && !m_clip->isPinned())
        history()->clipActions()->deleteItem(m_clip);
}

QVariantList RowMenuModel::collectionAddEntries() const
{
    return m_collections ? m_collections->addEntries() : QVariantList();
}

HistoryStates::CollectionRemove RowMenuModel::collectionRemoveStyle() const
{
    using Remove = HistoryStates::CollectionRemove;
    const QString style = m_collections ? m_collections->removeStyle() : QString();
    if (style == u"button")
        return Remove::RemoveButton;
    return style == u"submenu" ? Remove::RemoveSubmenu : Remove::NoRemove;
}

QString RowMenuModel::collectionRemoveTitle() const
{
    return m_collections ? m_collections->removeTitle() : QString();
}

QStringList RowMenuModel::collectionRemoveEntries() const
{
    return m_collections ? m_collections->removeEntries() : QStringList();
}

void RowMenuModel::addToCollection(int collectionIndex)
{
    if (m_collections)
        m_collections->add(collectionIndex);
}

void RowMenuModel::removeFromCollection(int memberIndex)
{
    if (m_collections)
        m_collections->remove(memberIndex);
}
