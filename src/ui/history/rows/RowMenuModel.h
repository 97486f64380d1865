#pragma once

#include "store/ClipboardItem.h"
#include "HistoryStates.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class CollectionMembershipMenu;
class MainWindowViewModel;
class TargetAppTracker;

// The context menu of one history row: which entries it shows for the clip
// (by its type, pin state and the current paste target) and what each does.
// `open(clipId)` reads the clip afresh, so the entries follow it each time
// the menu is shown. Pasting leaves the window open. Edit, Save as Snippet
// and Extract Text are requests to the window, which opens its sheet on them.
// Main thread.
class RowMenuModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The history window's row menu.")
    Q_PROPERTY(QString clipId READ clipId NOTIFY changed)
    Q_PROPERTY(bool hasClip READ hasClip NOTIFY changed)
    // Rich text and links: "Copy as Plain Text" and the unformatted paste.
    Q_PROPERTY(bool canCopyUnformatted READ canCopyUnformatted NOTIFY changed)
    // The application a paste goes to; empty: no paste entries.
    Q_PROPERTY(QString targetAppName READ targetAppName NOTIFY changed)
    // Plain text, rich text, colour and link: Edit and Save as Snippet.
    Q_PROPERTY(bool isTextual READ isTextual NOTIFY changed)
    // Plain text, rich text and link with a text: the Transform submenu.
    Q_PROPERTY(bool canTransform READ canTransform NOTIFY changed)
    Q_PROPERTY(bool isLink READ isLink NOTIFY changed)
    Q_PROPERTY(bool canViewInFiles READ canViewInFiles NOTIFY changed)
    Q_PROPERTY(bool isImage READ isImage NOTIFY changed)
    Q_PROPERTY(bool isPinned READ isPinned NOTIFY changed)
    // The collection entries (only when there are collections): the "Add to
    // collection" submenu ({name, symbol, enabled} per collection) and the
    // removal ("none", "button" or "submenu") from those added by hand.
    Q_PROPERTY(bool hasCollections READ hasCollections NOTIFY changed)
    Q_PROPERTY(QVariantList collectionAddEntries READ collectionAddEntries NOTIFY changed)
    Q_PROPERTY(HistoryStates::CollectionRemove collectionRemoveStyle READ collectionRemoveStyle NOTIFY changed)
    Q_PROPERTY(QString collectionRemoveTitle READ collectionRemoveTitle NOTIFY changed)
    Q_PROPERTY(QStringList collectionRemoveEntries READ collectionRemoveEntries NOTIFY changed)
    // The transform submenus: per category {title, symbol, transforms: [{id, title, symbol}]}.
    Q_PROPERTY(QVariantList transformCategories READ transformCategories CONSTANT)

public:
    // The menu of the clips of `history`.
    explicit RowMenuModel(MainWindowViewModel *history, QObject *parent = nullptr);

    // Names the paste target (null: the program's shared one).
    void setTargetAppTracker(TargetAppTracker *tracker) { m_tracker = tracker; }

    // Reads the clip for a menu about to be shown; an unknown id gives no clip.
    Q_INVOKABLE void open(const QString &clipId);

    QString clipId() const;
    bool hasClip() const { return m_clip != nullptr; }
    bool canCopyUnformatted() const;
    QString targetAppName() const { return m_targetAppName; }
    bool isTextual() const;
    bool canTransform() const;
    bool isLink() const { return is(ClipboardType::link); }
    bool canViewInFiles() const;
    bool isImage() const { return is(ClipboardType::image); }
    bool isPinned() const { return m_clip && m_clip->isPinned(); }
    bool hasCollections() const { return m_collections != nullptr; }
    QVariantList collectionAddEntries() const;
    HistoryStates::CollectionRemove collectionRemoveStyle() const;
    QString collectionRemoveTitle() const;
    QStringList collectionRemoveEntries() const;
    QVariantList transformCategories() const;

    // ---- the entries' actions, on the clip of the last open() ----
    Q_INVOKABLE void copy();
    // The text alone, written like a copy from another application.
    Q_INVOKABLE void copyAsPlainText();
    // Pastes into the target with the window left open.
    Q_INVOKABLE void paste();
    Q_INVOKABLE void pasteUnformatted();
    // Asks for the window's edit sheet on a text clip.
    Q_INVOKABLE void edit();
    // Asks for the window's new-snippet sheet over the clip's text (empty when
    // it has none).
    Q_INVOKABLE void saveAsSnippet();
    // The transformed text replaces the clipboard (captured as a new copy);
    // the clip is not changed.
    Q_INVOKABLE void applyTransform(const QString &transformId);
    Q_INVOKABLE void openInBrowser();
    Q_INVOKABLE void viewInFiles();
    // Asks for the window's image-text sheet on the image clip.
    Q_INVOKABLE void extractText();
    Q_INVOKABLE void togglePin();
    // Seconds from now; 0 removes the expiry.
    Q_INVOKABLE void setExpiry(int seconds);
    Q_INVOKABLE void deleteClip();
    Q_INVOKABLE void addToCollection(int collectionIndex);
    Q_INVOKABLE void removeFromCollection(int memberIndex);

Q_SIGNALS:
    void changed();
    void editRequested(const QString &clipId);
    void saveAsSnippetRequested(const QString &text);
    void extractTextRequested(const QString &clipId);

private:
    bool is(ClipboardType type) const { return m_clip && m_clip->clipboardType() == type; }
    MainWindowViewModel *history() const { return m_history; }

    QPointer<MainWindowViewModel> m_history;
    TargetAppTracker *m_tracker = nullptr;
    ClipboardItemPtr m_clip;
    QString m_targetAppName;
    CollectionMembershipMenu *m_collections = nullptr;
};
