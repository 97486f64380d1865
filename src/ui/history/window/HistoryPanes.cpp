#include "HistoryPanes.h"

#include "ui/detail/DetailViewModel.h"
#include "HistoryClips.h"
#include "HistorySheets.h"
#include "MainWindowViewModel.h"
#include "ui/snippets/SnippetWriter.h"
#include "capture/TargetAppTracker.h"

HistoryPanes::HistoryPanes(MainWindowViewModel *history, HistorySheets *sheets, QObject *parent)
    : QObject(parent), m_history(history), m_sheets(sheets)
{
    m_clips = new HistoryClipSource(history, this);

    // The detail pane shows the selected clip; its copy closes the window and
    // its pastes are the window's own, as its keys are.
    m_detail = new DetailViewModel(m_clips, history->clipActions(), this);
    m_detail->setTargetAppTracker(&TargetAppTracker::shared());
    m_detail->setClipId(history->selectedItemId());
    connect(history, &MainWindowViewModel::selectedItemChanged, m_detail,
            [this, history] { m_detail->setClipId(history->selectedItemId()); });
    connect(m_detail, &DetailViewModel::copied, this, &HistoryPanes::closeRequested);
    connect(m_detail, &DetailViewModel::pasteRequested, this, [this] { Q_EMIT pasteRequested(m_detail->clipId()); });
    connect(m_detail, &DetailViewModel::pastePlainRequested, this,
            [this] { Q_EMIT pastePlainRequested(m_detail->clipId()); });
    connect(m_detail, &DetailViewModel::editRequested, this, &HistoryPanes::editRequested);

    // The snippets pane pastes and copies as the window's keys do.
    m_snippets = new SnippetsViewModel(m_clips, &TargetAppTracker::shared(), this);
    connect(m_snippets, &SnippetsViewModel::pasteRequested, this, &HistoryPanes::pasteSnippetRequested);
    connect(m_snippets, &SnippetsViewModel::copyRequested, this, &HistoryPanes::copySnippetRequested);

    // "Save as Snippet", of the detail pane's clip or of a row's: a new
    // snippet over the clip's text, stored in the history's store.
    m_clipSnippet = new SnippetEditorViewModel(this);
    m_clipSnippet->setSaver([history](const SnippetEditorViewModel::Values &v) {
        return SnippetWriter::store(history->modelContext(), v);
    });
    connect(m_clipSnippet, &SnippetEditorViewModel::finished, this, [this] {
        m_detail->closeSheet(DetailStates::Sheet::SnippetEditor);
        m_sheets->closeSheet(HistoryStates::Sheet::SnippetEditor);
    });
    connect(m_detail, &DetailViewModel::openSheetChanged, this, [this] {
        const bool open = m_detail->openSheet() == DetailStates::Sheet::SnippetEditor;
        if (open && !m_detailSnippetOpen)
            openClipSnippet(m_detail->preview()->text());
        m_detailSnippetOpen = open;
        updateClipSnippet();
    });
    connect(m_sheets, &HistorySheets::openSheetChanged, this, [this] {
        if (m_sheets->openSheet() == HistoryStates::Sheet::SnippetEditor)
            openClipSnippet(m_sheets->snippetPrefillContent());
        updateClipSnippet();
    });
}

void HistoryPanes::openClipSnippet(const QString &text)
{
    m_clipSnippet->reset(nullptr, {}, text);
}

void HistoryPanes::updateClipSnippet()
{
    const bool open = m_detailSnippetOpen
                      || m_sheets->openSheet() == HistoryStates::Sheet::SnippetEditor;
    if (open == m_clipSnippetOpen)
        return;
    m_clipSnippetOpen = open;
    Q_EMIT clipSnippetChanged();
}

HistoryPanes::~HistoryPanes() = default;

ClipSource *HistoryPanes::clips() const { return m_clips; }

ClipActions *HistoryPanes::clipActions() const { return m_history->clipActions(); }
