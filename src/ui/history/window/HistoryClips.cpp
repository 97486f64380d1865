#include "HistoryClips.h"

#include "MainWindowViewModel.h"

HistoryClipSource::HistoryClipSource(MainWindowViewModel *history, QObject *parent)
    : ClipSource(parent), m_history(history)
{
    // The list reloads or drops clips.
    if (m_history)
        connect(m_history, &MainWindowViewModel::listChanged, this, &ClipSource::clipsChanged);
}

ClipboardItemPtr HistoryClipSource::item(const QUuid &id) const { return m_history ? m_history->item(id) : nullptr; }

ModelContext *HistoryClipSource::modelContext() const { return m_history ? m_history->modelContext() : nullptr; }
