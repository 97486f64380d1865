#pragma once

#include "store/Snippet.h"
#include "SnippetEditorViewModel.h"
#include "SnippetLinesModel.h"
#include "SnippetListModel.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class ClipSource;
class ModelContext;
class TargetAppTracker;

// The snippets pane: the stored snippets searched and grouped by collection,
// the selected one in detail with what it pastes as right now, and the
// create, edit, duplicate, pin and delete of snippets. The snippets live in
// the store context of the clips it is handed; the selection is the pane's
// own. Paste and copy are asked of the host (`pasteRequested`,
// `copyRequested`). Every store write is saved at once; a failed save is
// rolled back and said in `errorMessage`. Main thread only.
class SnippetsViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The window that shows the snippets makes their pane")
    Q_PROPERTY(SnippetListModel *list READ list CONSTANT)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    // Every stored snippet, whatever the search.
    Q_PROPERTY(int totalCount READ totalCount NOTIFY snippetsChanged)
    Q_PROPERTY(bool listEmpty READ listEmpty NOTIFY snippetsChanged)
    Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY snippetsChanged)
    // The selected snippet, while it is stored; empty otherwise.
    Q_PROPERTY(QString selectedId READ selectedId NOTIFY selectedIdChanged)
    // The selected snippet is in the store: the detail shows it.
    Q_PROPERTY(bool hasDetail READ hasDetail NOTIFY detailChanged)
    Q_PROPERTY(QString detailTitle READ detailTitle NOTIFY detailChanged)
    Q_PROPERTY(QString countsText READ countsText NOTIFY detailChanged)
    Q_PROPERTY(QString metaLine READ metaLine NOTIFY detailChanged)
    Q_PROPERTY(bool pinned READ pinned NOTIFY detailChanged)
    Q_PROPERTY(SnippetLinesModel *lines READ lines CONSTANT)
    // "Clipboard now: …", or empty.
    Q_PROPERTY(QString clipboardNow READ clipboardNow NOTIFY detailChanged)
    Q_PROPERTY(QString collectionText READ collectionText NOTIFY detailChanged)
    Q_PROPERTY(QStringList slotKeys READ slotKeys NOTIFY detailChanged)
    Q_PROPERTY(QString createdText READ createdText NOTIFY detailChanged)
    Q_PROPERTY(QString updatedText READ updatedText NOTIFY detailChanged)
    // "Paste", or "Paste to <application>".
    Q_PROPERTY(QString pasteTitle READ pasteTitle NOTIFY pasteTitleChanged)
    Q_PROPERTY(bool showDeleteConfirmation READ showDeleteConfirmation NOTIFY showDeleteConfirmationChanged)
    // The open editor sheet, or null.
    Q_PROPERTY(SnippetEditorViewModel *editor READ editor NOTIFY editorChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage WRITE setErrorMessage NOTIFY errorMessageChanged)

public:
    // Without `clips` (or their context) the pane lists nothing.
    SnippetsViewModel(ClipSource *clips, TargetAppTracker *tracker, QObject *parent = nullptr);
    ~SnippetsViewModel() override;

    // The pane came on screen: the snippets and the clipboard are read again
    // and, without a selection, the first listed snippet is selected.
    Q_INVOKABLE void appeared();
    Q_INVOKABLE void select(const QString &snippetId);
    Q_INVOKABLE void newSnippet();
    Q_INVOKABLE void edit(const QString &snippetId);
    Q_INVOKABLE void editSelected();
    Q_INVOKABLE void requestDelete(const QString &snippetId);
    Q_INVOKABLE void confirmDelete();
    Q_INVOKABLE void cancelDelete();
    Q_INVOKABLE void togglePin(const QString &snippetId);
    Q_INVOKABLE void duplicate(const QString &snippetId);
    Q_INVOKABLE void paste(const QString &snippetId);
    Q_INVOKABLE void copy(const QString &snippetId);

    SnippetListModel *list() { return &m_list; }
    SnippetLinesModel *lines() { return &m_lines; }
    QString searchText() const { return m_searchText; }
    void setSearchText(const QString &text);
    int totalCount() const { return int(m_all.size()); }
    bool listEmpty() const { return m_ordered.isEmpty(); }
    QString emptyTitle() const;
    QString selectedId() const;
    bool hasDetail() const { return m_detail != nullptr; }
    QString detailTitle() const;
    QString countsText() const;
    QString metaLine() const;
    bool pinned() const { return m_detail && m_detail->isPinned(); }
    QString clipboardNow() const { return m_clipboardNow; }
    QString collectionText() const;
    QStringList slotKeys() const;
    QString createdText() const;
    QString updatedText() const;
    QString pasteTitle() const;
    bool showDeleteConfirmation() const { return m_toDelete != nullptr; }
    SnippetEditorViewModel *editor() const { return m_editor; }
    QString errorMessage() const { return m_errorMessage; }
    void setErrorMessage(const QString &message);

    SnippetPtr selectedSnippet() const { return m_detail; }

Q_SIGNALS:
    void selectedIdChanged();
    void searchTextChanged();
    void snippetsChanged();
    void detailChanged();
    void pasteTitleChanged();
    void showDeleteConfirmationChanged();
    void editorChanged();
    void errorMessageChanged();
    // The host pastes, or copies, this stored snippet.
    void pasteRequested(const QString &snippetId);
    void copyRequested(const QString &snippetId);

private:
    ModelContext *context() const;
    SnippetPtr find(const QString &snippetId) const;
    void reload();
    void regroup();
    void updateDetail();
    void setSelected(const QString &snippetId);
    void openEditor(const SnippetPtr &snippet);
    void closeEditor();
    QString storeEditor(const SnippetEditorViewModel::Values &values, const SnippetPtr &editing);
    // Saves the context; on failure rolls it back and says `failure` + why.
    QString saveOrRollBack(const QString &failure);

    QPointer<ClipSource> m_clips;
    TargetAppTracker *m_tracker = nullptr;
    SnippetListModel m_list;
    SnippetLinesModel m_lines;
    QString m_searchText;
    QList<SnippetPtr> m_all;       // newest edit first
    QList<SnippetPtr> m_ordered;   // as listed
    QString m_selected;            // as chosen, stored or not
    SnippetPtr m_detail;
    QString m_clipboardNow;
    SnippetPtr m_toDelete;
    SnippetEditorViewModel *m_editor = nullptr;
    QString m_errorMessage;
};
