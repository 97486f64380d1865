#pragma once

#include "ui/detail/DetailViewModel.h"
#include "ui/snippets/SnippetEditorViewModel.h"
#include "ui/snippets/SnippetsViewModel.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class HistoryClipSource;
class HistorySheets;
class MainWindowViewModel;

// The panes of the history window, made by the window in C++ and handed to
// its view: each gets the history's clips and clip actions, never the
// window. A pane's requests that the window carries out (close after a
// copy, paste, open its edit sheet, paste or copy a snippet) come out as
// this object's signals; the snippet sheet over a clip's text, of the detail
// pane or of the window's row menu (its `sheets`), is kept here.
class HistoryPanes : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The history window makes its panes")
    // The history's clips, as the panes and the window's sheets read them.
    Q_PROPERTY(ClipSource *clips READ clips CONSTANT FINAL)
    // What the panes and rows do to a clip.
    Q_PROPERTY(ClipActions *clipActions READ clipActions CONSTANT FINAL)
    // The detail pane of the selected clip.
    Q_PROPERTY(DetailViewModel *detail READ detail CONSTANT FINAL)
    // The snippets pane; its selection is the one the window's keys paste.
    Q_PROPERTY(SnippetsViewModel *snippets READ snippets CONSTANT FINAL)
    // The new-snippet editor over a clip's text ("Save as Snippet" of the
    // detail pane or of a row's menu) while it is open, else null.
    Q_PROPERTY(SnippetEditorViewModel *clipSnippet READ clipSnippet NOTIFY clipSnippetChanged FINAL)

public:
    HistoryPanes(MainWindowViewModel *history, HistorySheets *sheets, QObject *parent = nullptr);
    ~HistoryPanes() override;

    ClipSource *clips() const;
    ClipActions *clipActions() const;
    DetailViewModel *detail() const { return m_detail; }
    SnippetsViewModel *snippets() const { return m_snippets; }
    SnippetEditorViewModel *clipSnippet() const { return m_clipSnippetOpen ? m_clipSnippet : nullptr; }

Q_SIGNALS:
    void clipSnippetChanged();
    // The detail pane copied its clip: the window closes.
    void closeRequested();
    void pasteRequested(const QString &clipId);
    void pastePlainRequested(const QString &clipId);
    // The detail pane's pencil: the window's edit sheet on the selected clip.
    void editRequested();
    void pasteSnippetRequested(const QString &snippetId);
    void copySnippetRequested(const QString &snippetId);

private:
    void openClipSnippet(const QString &text);
    void updateClipSnippet();

    HistoryClipSource *m_clips = nullptr;
    DetailViewModel *m_detail = nullptr;
    SnippetsViewModel *m_snippets = nullptr;
    MainWindowViewModel *m_history = nullptr;
    HistorySheets *m_sheets = nullptr;
    SnippetEditorViewModel *m_clipSnippet = nullptr;
    bool m_clipSnippetOpen = false;
    bool m_detailSnippetOpen = false;  // the detail pane's snippet editor
};
