#include "HistoryCollections.h"

#include "platform/base/Diagnostics.h"
#include "HistorySheets.h"
#include "MainWindowViewModel.h"
#include "store/ModelContext.h"
#include "store/SmartCollection.h"
#include "store/StoreError.h"

HistoryCollections::HistoryCollections(MainWindowViewModel *history, HistorySheets *sheets, QObject *parent)
    : QObject(parent), m_history(history), m_sheets(sheets)
{
    connect(sheets, &HistorySheets::editedCollectionAboutToBeDeleted, this, &HistoryCollections::leave);
}

void HistoryCollections::newCollection()
{
    if (m_sheets)
        m_sheets->openCollectionEditor({});
}

void HistoryCollections::editCollection(const QString &collectionId)
{
    if (m_sheets)
        m_sheets->openCollectionEditor(QUuid::fromString(collectionId));
}

void HistoryCollections::deleteCollection(const QString &collectionId)
{
    const QUuid id = QUuid::fromString(collectionId);
    if (!m_history || id.isNull())
        return;
    leave(id);
    ModelContext *context = m_history->modelContext();
    if (!context)
        return;
    try {
        if (const SmartCollectionPtr collection = context->find<SmartCollection>(id)) {
            context->remove(collection);
            context->save();
        }
    } catch (const StoreError &e) {
        // Nothing is left half deleted for a later save to finish.
        context->rollback();
        Diagnostics::print(QStringLiteral("❌ Failed to delete collection: ") + e.description());
    }
}

void HistoryCollections::leave(const QUuid &collectionId)
{
    if (!m_history)
        return;
    const SidebarSelection selection = m_history->sidebarSelection();
    if (selection.selectionCase == SidebarSelection::Case::collection && selection.collectionID == collectionId)
        m_history->setSidebarSelection(SidebarSelection::all());
}
