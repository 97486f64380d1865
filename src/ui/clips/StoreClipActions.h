#pragma once

#include "ClipActions.h"

#include <QPointer>
#include <QStringList>
#include <QUuid>

#include <functional>

class ModelContext;

// The item actions on the clips of one store context, made and owned by the
// window that lists them and handed to its panes: copy, pin, delete, expiry,
// edit, a text as a new clip, merge, and the pastes.
//
// Each action saves the context; a failure rolls it back, sends `failed`
// with its text and never throws. `changed` follows every action that wrote
// the store or counted a use, so the window reads its clips again. Nothing
// is written to the store before setReady(true) (the window has not loaded).
// Usage signals: "itemCopied" (type), "itemDeleted" (type), "expirySet"
// (duration), "itemsMerged" (count). Main thread only.
class StoreClipActions final : public ClipActions
{
    Q_OBJECT

public:
    // Finds a loaded clip by id (null when there is none).
    using Find = std::function<ClipboardItemPtr(const QUuid &)>;

    StoreClipActions(ModelContext *context, ClipboardMonitor *monitor, Find find, QObject *parent = nullptr);

    void setReady(bool ready) { m_ready = ready; }
    ModelContext *modelContext() const;
    ClipboardMonitor *clipboardMonitor() const override;

    // ---- by clip id (QML) ----
    Q_INVOKABLE void copyToClipboard(const QString &clipId);
    Q_INVOKABLE void deleteItem(const QString &clipId);
    Q_INVOKABLE void togglePin(const QString &clipId);
    Q_INVOKABLE void setExpiry(const QString &clipId, int seconds);
    Q_INVOKABLE bool editItem(const QString &clipId, const QString &newContent);
    Q_INVOKABLE void saveOCRTextAsNewItem(const QString &text, const QString &originalClipId);
    Q_INVOKABLE bool mergeItems(const QStringList &clipIds);

    // ---- on clips ----
    // A clip with nothing to write leaves the clipboard alone and counts no use.
    void copyToClipboard(const ClipboardItemPtr &item) override;
    // A pinned clip is not deleted (`failed` says so).
    void deleteItem(const ClipboardItemPtr &item) override;
    void togglePin(const ClipboardItemPtr &item) override;
    // The clip expires this many seconds from now (30, 60, 300 or 1800 send
    // "expirySet"); 0 or less removes the expiry.
    void setExpiry(const ClipboardItemPtr &item, int seconds) override;
    // Stores the text as the clip's plain-text content (a secret in it is
    // masked as in a new copy); false when it could not be stored.
    bool editItem(const ClipboardItemPtr &item, const QString &newContent) override;
    // A new clip of this text from the original's application, no plainer
    // and living no longer than the original.
    void saveOCRTextAsNewItem(const QString &text, const ClipboardItemPtr &originalItem);
    void saveTextAsNewItem(const QString &text, const ClipboardItemPtr &original) override
    {
        saveOCRTextAsNewItem(text, original);
    }
    // Joins the texts of the clips in the given order into one new clip
    // (MergeText), sent with `merged`; nothing with fewer than two clips
    // found or an image or file among them. False only when the store
    // refused the new clip: the history is then as it was.
    bool mergeItems(const QList<QUuid> &ids);
    // Deletes the unpinned clips among these in one transaction (pinned ones
    // are skipped without a word). False when the store refused: every clip
    // is then still there.
    bool deleteItems(const QList<ClipboardItemPtr> &items);

    // ---- pastes into the application in front ----
    void paste(const ClipboardItemPtr &item);
    // As plain text where the clip has a formatted form, else as it is.
    void pastePlain(const ClipboardItemPtr &item);
    // The text written as the program's own copy; false when the clipboard
    // did not take it.
    bool writeText(const QString &text);

Q_SIGNALS:
    // The store (or a clip's use count) was written.
    void changed();
    // A merged clip was stored; comes after `changed`.
    void merged(const ClipboardItemPtr &clip);
    void failed(const QString &message);

private:
    ClipboardItemPtr itemForId(const QString &clipId) const;
    bool canWrite() const;
    // Saves the context; on failure rolls it back and reports `failure` + the error.
    bool save(const QString &failure);
    void fail(const QString &message) { Q_EMIT failed(message); }

    QPointer<ModelContext> m_context;
    QPointer<ClipboardMonitor> m_monitor;
    Find m_find;
    bool m_ready = false;
};
