#include "HistoryPanes.h"

#include "DetailViewModel.h"
#include "HistoryClips.h"
#include "MainWindowViewModel.h"
#include "ModalWindowViewModel.h"
#include "TargetAppTracker.h"

HistoryPanes::HistoryPanes(ModalWindowViewModel *window) : QObject(window)
{
    MainWindowViewModel *history = window->history();
    m_clips = new HistoryClipSource(history, this);
    m_actions = new HistoryClipActions(history, this);

    // The detail pane shows the selected clip; its copy closes the window and
    // its pastes are the window's own, as its keys are.
    m_detail = new DetailViewModel(m_clips, m_actions, this);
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
    connect(m_detail, &DetailViewModel::showEditSheetChanged, window, [this, window] {
        if (!m_detail->showEditSheet())
            return;
        m_detail->setShowEditSheet(false);
        window->editSelectedItem();
    });
}

HistoryPanes::~HistoryPanes() = default;
