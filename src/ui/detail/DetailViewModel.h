#pragma once

#include "ui/clips/ClipActions.h"
#include "ui/clips/ClipSource.h"
#include "store/ClipboardItem.h"
#include "DetailActionBarModel.h"
#include "DetailClipFacts.h"
#include "DetailHeaderModel.h"
#include "DetailPreviewModel.h"
#include "DetailStates.h"
#include "DetailTransformSession.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class CollectionMembershipMenu;
class PersistentModel;
class TargetAppTracker;

// The state behind the detail pane of the selected clip (`clipId` among the
// clips of its ClipSource): the pane's own view state (reveal, code wrapping,
// which sheet or alert is open) and its actions, composing the sub-models
// its views read: header, preview, action bar and transform session.
//
// Every piece of view state starts afresh when `clipId` names another clip,
// so a revealed clip is concealed again once the selection moves on. The
// values follow every change of the clip in the clips' store context
// (pin, expiry, mask, link preview, recognised text) at once.
//
// While a clip masked in the list and in previews is concealed, nothing of
// its clear text is offered: no title, preview, edit or snippet sheet, nor
// the recognised text of an image.
//
// Actions that belong to the history window (copy and close, paste, plain
// paste, the edit sheet) are signals for the window to act on; the others go to the clip
// actions the window hands in. The window makes the pane's view model; the
// pane never sees the window. Main thread only.
class DetailViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The window that hosts the detail pane makes its view model")

    Q_PROPERTY(QString clipId READ clipId WRITE setClipId NOTIFY clipIdChanged FINAL)
    // The window's clips, for the sheets the pane opens over its clip.
    Q_PROPERTY(ClipSource *clips READ clips CONSTANT FINAL)
    Q_PROPERTY(DetailHeaderModel *header READ header CONSTANT FINAL)
    Q_PROPERTY(DetailPreviewModel *preview READ preview CONSTANT FINAL)
    Q_PROPERTY(DetailActionBarModel *actionBar READ actionBar CONSTANT FINAL)
    Q_PROPERTY(DetailTransformSession *transform READ transform CONSTANT FINAL)
    Q_PROPERTY(bool wrapCode READ wrapCode WRITE setWrapCode NOTIFY wrapCodeChanged FINAL)
    // The sheet, alert or popover over the pane (one at a time).
    Q_PROPERTY(DetailStates::Sheet openSheet READ openSheet WRITE showSheet NOTIFY openSheetChanged FINAL)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorMessageChanged FINAL)

public:
    // The pane over these clips, acting through these actions (either may
    // be null: the pane is then empty, or its actions do nothing).
    explicit DetailViewModel(ClipSource *clips = nullptr, ClipActions *actions = nullptr, QObject *parent = nullptr);
    ~DetailViewModel() override;

    ClipSource *clips() const { return m_clips; }
    QString clipId() const { return m_clipId; }
    void setClipId(const QString &clipId);
    // The paste target's name comes from this tracker (none until one is set).
    void setTargetAppTracker(TargetAppTracker *tracker);

    DetailHeaderModel *header() const { return m_header; }
    DetailPreviewModel *preview() const { return m_preview; }
    DetailActionBarModel *actionBar() const { return m_actionBar; }
    DetailTransformSession *transform() const { return m_transform; }
    // A clip masked in previews and not revealed.
    bool concealed() const;
    bool wrapCode() const { return m_wrapCode; }
    void setWrapCode(bool wrap);
    DetailStates::Sheet openSheet() const { return m_sheet; }
    // Opens this sheet over the pane in place of any other.
    Q_INVOKABLE void showSheet(DetailStates::Sheet sheet);
    // Closes that sheet when it is the one open.
    Q_INVOKABLE void closeSheet(DetailStates::Sheet sheet);
    Q_INVOKABLE void toggleSheet(DetailStates::Sheet sheet);
    QString errorMessage() const { return m_errorMessage; }

    // ---- actions ----
    Q_INVOKABLE void togglePin();
    // Opens the delete alert for an unpinned clip; nothing for a pinned one.
    Q_INVOKABLE void requestDelete();
    // The alert's "Delete".
    Q_INVOKABLE void confirmDelete();
    // The header's pencil on an editable clip: editRequested.
    Q_INVOKABLE void requestEdit();
    // The edit sheet's save.
    Q_INVOKABLE void saveEdit(const QString &text);
    // Expires the clip `seconds` from now, through the clip actions.
    Q_INVOKABLE void setExpiry(int seconds);
    Q_INVOKABLE void removeExpiry();
    // The more menu: copy (the window copies and closes).
    Q_INVOKABLE void copy();
    Q_INVOKABLE void copyAsPlainText();
    Q_INVOKABLE void openInBrowser();
    Q_INVOKABLE void viewInFiles();
    Q_INVOKABLE void extractText();
    // Opens the snippet sheet over the clip's text; the window hosts the
    // editor and writes the snippet, then closes the sheet.
    Q_INVOKABLE void saveAsSnippet();
    // Adds the clip to the collection at this place of the header's
    // collectionAddEntries, or takes it out of the one at this place of its
    // collectionRemoveEntries.
    Q_INVOKABLE void addToCollection(int index);
    Q_INVOKABLE void removeFromCollection(int index);
    // The image-text sheet: the text onto the clipboard as a copy the capture
    // takes in, or stored as a new clip.
    Q_INVOKABLE void copyRecognisedText(const QString &text);
    Q_INVOKABLE void saveRecognisedText(const QString &text);
    // Opens a link of the preview (address row, rich text) when its scheme
    // is http, https or mailto; false (and nothing opened) otherwise.
    Q_INVOKABLE bool openLink(const QString &url);
    Q_INVOKABLE void openLinkAddress();
    Q_INVOKABLE void reveal();
    Q_INVOKABLE void hide();
    // Puts `text` on the clipboard without the capture recording it.
    Q_INVOKABLE void copySilently(const QString &text);
    // The action bar: paste and plain paste (the window performs them; an
    // alert when pastes cannot be sent here), Save text as clip.
    Q_INVOKABLE void paste();
    Q_INVOKABLE void pastePlain();
    Q_INVOKABLE void saveTextAsClip();
    // The recognised-text section's "Copy text": a copy the capture takes in.
    Q_INVOKABLE void copyExtractedText();
    // The tags row: adds a tag (1 to 30 characters, not on the clip in any
    // case, at most 10) in a colour for every clip, or removes one; saved.
    Q_INVOKABLE bool addTag(const QString &name, const QString &colorName);
    Q_INVOKABLE void removeTag(const QString &name);

Q_SIGNALS:
    void clipIdChanged();
    void wrapCodeChanged();
    void openSheetChanged();
    void errorMessageChanged();
    // For the history window: the clip was copied (the window closes), and
    // the two pastes it performs.
    void copied();
    void pasteRequested();
    void pastePlainRequested();
    // The window's edit sheet, on the clip.
    void editRequested();

private:
    void resetViewState();
    void lookUpClip();
    void refresh();
    void objectChanged(PersistentModel *model, int field);
    // The sub-models' values from the clip's facts and the reveal state
    // (the preview reads the clip afresh when `clipRead`).
    void publish(bool clipRead);
    void publishActionBar();
    bool pasteAllowed();
    void setErrorMessage(const QString &message);
    bool saveContext(const QString &failure);

    QPointer<ClipSource> m_clips;
    QPointer<ClipActions> m_actions;
    QString m_clipId;
    DetailClipFacts m_facts;
    quint64 m_clipRevision = 0;
    QMetaObject::Connection m_contextConnection;
    CollectionMembershipMenu *m_collectionMenu = nullptr;

    // view state
    std::optional<QUuid> m_revealedItemID;
    bool m_wrapCode = false;
    DetailStates::Sheet m_sheet = DetailStates::Sheet::NoSheet;
    QString m_errorMessage;

    DetailHeaderModel *m_header;
    DetailPreviewModel *m_preview;
    DetailActionBarModel *m_actionBar;
    DetailTransformSession *m_transform;
    QPointer<TargetAppTracker> m_tracker;
    QMetaObject::Connection m_trackerConnection;
};
