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

QMetaObject::Connection HistoryClipSource::onClipsChanged(QObject *context, std::function<void()> changed)
{
    return m_history ? m_history->onClipsChanged(context, std::move(changed)) : QMetaObject::Connection();
}

ModelContext *HistoryClipSource::modelContext() const { return m_history ? m_history->modelContext() : nullptr; }

HistoryClipActions::HistoryClipActions(MainWindowViewModel *history, QObject *parent)
    : ClipActions(parent), m_history(history)
{
}

void HistoryClipActions::copyToClipboard(const ClipboardItemPtr &clip)
{
    if (m_history)
        m_history->copyToClipboard(clip);
}

void HistoryClipActions::togglePin(const ClipboardItemPtr &clip)
{
    if (m_history)
        m_history->togglePin(clip);
}

void HistoryClipActions::deleteItem(const ClipboardItemPtr &clip)
{
    if (m_history)
        m_history->deleteItem(clip);
}

bool HistoryClipActions::editItem(const ClipboardItemPtr &clip, const QString &text)
{
    return m_history && m_history->editItem(clip, text);
}

void HistoryClipActions::saveTextAsNewItem(const QString &text, const ClipboardItemPtr &original)
{
    if (m_history)
        m_history->saveOCRTextAsNewItem(text, original);
}

ClipboardMonitor *HistoryClipActions::clipboardMonitor() const
{
    return m_history ? m_history->clipboardMonitor() : nullptr;
}
