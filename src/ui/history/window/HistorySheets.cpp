#include "HistorySheets.h"

#include "IndexDraftCounter.h"
#include "ui/sheets/CollectionEditorModel.h"
#include "ui/sheets/EditItemSheetModel.h"
#include "MainWindowViewModel.h"
#include "platform/Pasteboard.h"

using Sheet = HistoryStates::Sheet;

namespace {

QString idTextOrEmpty(const QUuid &id) { return id.isNull() ? QString() : id.toString(QUuid::WithoutBraces); }

} // namespace

HistorySheets::HistorySheets(MainWindowViewModel *history, QObject *parent) : QObject(parent), m_history(history)
{
    m_editSheet = new EditItemSheetModel(this);
    m_editSheet->setSaver([this](const QString &text) -> QString {
        const ClipboardItemPtr item = m_history && m_open == Sheet::EditItem ? m_history->item(m_subject) : nullptr;
        if (!item)
            return QStringLiteral("Failed to edit item: the item is no longer in the history");
        return m_history->clipActions()->editItem(item, text) ? QString() : m_history->errorMessage();
    });
    connect(m_editSheet, &EditItemSheetModel::closed, this, [this] { closeSheet(Sheet::EditItem); });
    m_collectionEditor = new CollectionEditorModel(history ? history->modelContext() : nullptr, this);
    connect(m_collectionEditor, &CollectionEditorModel::closed, this, [this] { closeSheet(Sheet::CollectionEditor); });
    connect(m_collectionEditor, &CollectionEditorModel::aboutToDelete, this, [this] {
        if (m_open == Sheet::CollectionEditor && !m_subject.isNull())
            Q_EMIT editedCollectionAboutToBeDeleted(m_subject);
    });
    // The editor counts over the history's index, and again as it changes.
    if (history) {
        m_indexCounter = new IndexDraftCounter(history->index(), this);
        m_collectionEditor->setCounter(m_indexCounter);
    }
}

QString HistorySheets::editingItemId() const { return m_open == Sheet::EditItem ? idTextOrEmpty(m_subject) : QString(); }

QString HistorySheets::ocrItemId() const { return m_open == Sheet::ImageText ? idTextOrEmpty(m_subject) : QString(); }

QString HistorySheets::editingCollectionId() const
{
    return m_open == Sheet::CollectionEditor ? idTextOrEmpty(m_subject) : QString();
}

void HistorySheets::open(Sheet sheet, const QUuid &subject)
{
    if (sheet == m_open && subject == m_subject)
        return;
    if (m_open == Sheet::CollectionEditor && sheet != Sheet::CollectionEditor && m_indexCounter)
        m_indexCounter->stop();
    m_open = sheet;
    m_subject = subject;
    Q_EMIT openSheetChanged();
}

void HistorySheets::openEditSheet(const QString &clipId)
{
    const QUuid id = QUuid::fromString(clipId);
    if (id.isNull())
        return;
    if (const ClipboardItemPtr item = m_history ? m_history->item(id) : nullptr)
        m_editSheet->load(*item);
    else
        m_editSheet->load(QString(), QString());
    open(Sheet::EditItem, id);
}

void HistorySheets::openImageText(const QString &clipId)
{
    if (const QUuid id = QUuid::fromString(clipId); !id.isNull())
        open(Sheet::ImageText, id);
}

void HistorySheets::openSnippetEditor(const QString &prefill)
{
    if (m_open == Sheet::SnippetEditor)
        return;
    m_snippetPrefill = prefill;
    open(Sheet::SnippetEditor, {});
}

void HistorySheets::openCollectionEditor(const QUuid &collectionId)
{
    m_collectionEditor->open(collectionId);
    open(Sheet::CollectionEditor, collectionId);
}

void HistorySheets::closeSheet(Sheet sheet)
{
    if (sheet == m_open && sheet != Sheet::NoSheet)
        open(Sheet::NoSheet, {});
}

void HistorySheets::copyRecognisedText(const QString &text)
{
    Pasteboard::general().write({{PasteboardType::string, text.toUtf8()}});
}

void HistorySheets::saveRecognisedText(const QString &text)
{
    const QString clipId = ocrItemId();
    closeSheet(Sheet::ImageText);
    if (m_history)
        m_history->clipActions()->saveOCRTextAsNewItem(text, clipId);
}
