#pragma once

#include "store/ClipboardItem.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <memory>
#include <optional>

class ModelContainer;
class ModelContext;
struct ModelChanges;

// The newest clips of the store, newest first (optionally only the first
// `limit`), kept up to date: every save of clips in the store reloads them
// on the next turn of the event loop. Without a limit, a reload reads only
// the clips saved since the last one (all of them after many changes).
// While the query is not live, a save only marks it stale and it reloads
// once it is live again. The clips belong to a context of the query's own.
// Main thread only.
class PickerClipQuery : public QObject
{
    Q_OBJECT
public:
    PickerClipQuery(ModelContainer *container, std::optional<int> limit, QObject *parent = nullptr);
    ~PickerClipQuery() override;

    const QList<ClipboardItemPtr> &items() const { return m_items; }
    ModelContext *context() const { return m_context.get(); }
    // Reads the clips now.
    void reload();
    // Reads them now when a save is waiting to be read.
    void reloadIfPending()
    {
        if (m_reload.isActive() || m_stale)
            reload();
    }
    void setLive(bool live);
    bool isLive() const { return m_live; }
    // The text of the last failed read; empty after a good one.
    QString errorMessage() const { return m_errorMessage; }

Q_SIGNALS:
    // The clips were read again.
    void changed();

private:
    void storeChanged(const ModelChanges &changes);
    // The loaded clips with those saved since read again; throws StoreError.
    QList<ClipboardItemPtr> fetchChanges();

    std::unique_ptr<ModelContext> m_context;
    std::optional<int> m_limit;
    QList<ClipboardItemPtr> m_items;
    QTimer m_reload;
    bool m_live = true;
    bool m_stale = false;
    bool m_fullLoadNeeded = true;
    QSet<QUuid> m_savedIDs;
    QSet<QUuid> m_deletedIDs;
    QString m_errorMessage;
};
