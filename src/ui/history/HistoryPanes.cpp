#include "HistoryPanes.h"

#include "ui/detail/DetailViewModel.h"
#include "HistoryClips.h"
#include "HistorySheets.h"
#include "MainWindowViewModel.h"
#include "ModalWindowViewModel.h"
#include "capture/TargetAppTracker.h"

HistoryPanes::HistoryPanes(ModalWindowViewModel *window) : QObject(window), m_window(window)
{
    MainWindowViewModel *history = window->history();
    m_clips = new HistoryClipSource(history, this);

    // The detail pane shows the selected clip; its copy closes the window and
    // its pastes are the window's own, as its keys are.
    m_detail = new DetailViewModel(m_clips, history->clipActions(), this);
    m_detail->setTargetAppTracker(&TargetAppTracker::shared());
    m_detail->setClipId(history->selectedItemId());
    connect(history, &MainWindowViewModel::selectedItemChanged, m_detail,
            [this, history] { m_detail->setClipId(history->selectedItemId()); });
    connect(m_detail, &DetailViewModel::copied, window, &ModalWindowViewModel::close);
    connect(m_detail, &DetailViewModel::pasteRequested, window,
            [this, window] { window->paste(m_detail->clipId()); });
    connect(m_detail, &DetailViewModel::pastePlainRequested, window,
            [this, window] { window->pastePlain(m_detail->clipId()); });
    // The header's pencil opens the window's edit sheet.
    connect(m_detail, &DetailViewModel::openSheetChanged, window, [this, window] {
        if (m_detail->openSheet() != DetailStates::Sheet::EditItem)
            return;
        m_detail->closeSheet(DetailStates::Sheet::EditItem);
        window->editSelectedItem();
    });

    // The snippets pane pastes and copies as the window's keys do.
    m_snippets = new SnippetsViewModel(m_clips, &TargetAppTracker::shared(), this);
    connect(m_snippets, &SnippetsViewModel::pasteRequested, window, &ModalWindowViewModel::pasteSnippet);
    connect(m_snippets, &SnippetsViewModel::copyRequested, window, &ModalWindowViewModel::copySnippet);

    // "Save as Snippet", of the detail pane's clip or of a row's: a new
    // snippet over the clip's text, stored in the history's store.
    m_clipSnippet = new SnippetEditorViewModel(this);
    m_clipSnippet->setSaver([this](const SnippetEditorViewModel::Values &v) {
        return m_detail->saveSnippet(v.title, v.content, v.collectionName, int(v.shortcutIndex.value_or(-1)));
    });
    connect(m_clipSnippet, &SnippetEditorViewModel::finished, this, [this, window] {
        m_detail->closeSheet(DetailStates::Sheet::SnippetEditor);
        window->sheets()->closeSheet(HistoryStates::Sheet::SnippetEditor);
    });
    connect(m_detail, &DetailViewModel::openSheetChanged, this, [this] {
        const bool open = m_detail->openSheet() == DetailStates::Sheet::SnippetEditor;
        if (open && !m_detailSnippetOpen)
            openClipSnippet(m_detail->preview()->text());
        m_detailSnippetOpen = open;
        updateClipSnippet();
    });
    connect(window->sheets(), &HistorySheets::openSheetChanged, this, [this, window] {
        if (window->sheets()->openSheet() == HistoryStates::Sheet::SnippetEditor)
            openClipSnippet(window->sheets()->snippetPrefillContent());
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
                      || m_window->sheets()->openSheet() == HistoryStates::Sheet::SnippetEditor;
    if (open == m_clipSnippetOpen)
        return;
    m_clipSnippetOpen = open;
    Q_EMIT clipSnippetChanged();
}

HistoryPanes::~HistoryPanes() = default;

ClipSource *HistoryPanes::clips() const { return m_clips; }

ClipActions *HistoryPanes::clipActions() const { return m_window->history()->clipActions(); }
