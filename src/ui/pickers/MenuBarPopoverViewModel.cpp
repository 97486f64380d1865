#include "MenuBarPopoverViewModel.h"

#include "settings/AppSettings.h"
#include "capture/ClipboardMonitor.h"
#include "ui/clips/PasteHelper.h"
#include "PickerClipQuery.h"
#include "PickerFilters.h"
#include "platform/base/UserDefaults.h"
#include "ui/kit/ShellCommands.h"

namespace {

const QString kMonitoringPaused = QStringLiteral("monitoringPaused");

// Ctrl alone among the modifiers (Shift, Alt, Super and the keypad count too).
bool onlyControl(Qt::KeyboardModifiers modifiers)
{
    constexpr Qt::KeyboardModifiers counted =
        Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier | Qt::KeypadModifier;
    return (modifiers & counted) == Qt::ControlModifier;
}

} // namespace

MenuBarPopoverViewModel::MenuBarPopoverViewModel(ModelContainer *container, ClipboardMonitor *clipboardMonitor,
                                                 ShellCommands *shell, std::function<void()> onDismiss,
                                                 QObject *parent)
    : QObject(parent), m_query(new PickerClipQuery(container, queryLimit, this)), m_monitor(clipboardMonitor),
      m_shell(shell), m_onDismiss(std::move(onDismiss))
{
    connect(m_query, &PickerClipQuery::changed, this, [this] {
        rebuild();
        Q_EMIT errorMessageChanged();
    });
    connect(&AppSettings::shared(), &AppSettings::monitoringPausedChanged, this,
            &MenuBarPopoverViewModel::monitoringPausedChanged);
    rebuild();
    m_selection.select(0, m_flat);
    m_rows.setSelectedID(m_selection.clipID());
}

MenuBarPopoverViewModel::~MenuBarPopoverViewModel() = default;

void MenuBarPopoverViewModel::rebuild()
{
    const QList<ClipboardItemPtr> candidates = PopoverFilter::candidates(m_query->items(), m_searchText);
    m_candidateCount = candidates.size();
    m_flat = candidates.mid(0, maxRows);
    m_rows.setItems(m_flat);
    const int before = m_selection.index();
    m_selection.follow(m_flat);
    m_rows.setSelectedID(m_selection.clipID());
    if (m_shown)
        m_newestShown = newestClip();
    Q_EMIT listChanged();
    if (m_selection.index() != before)
        Q_EMIT selectedIndexChanged();
}

std::pair<QUuid, qint64> MenuBarPopoverViewModel::newestClip() const
{
    const QList<ClipboardItemPtr> &items = m_query->items();
    if (items.isEmpty())
        return {};
    return {items.first()->id(), items.first()->timestamp().toMSecsSinceEpoch()};
}

void MenuBarPopoverViewModel::select(int index)
{
    const int before = m_selection.index();
    m_selection.select(index, m_flat);
    m_rows.setSelectedID(m_selection.clipID());
    if (m_selection.index() != before)
        Q_EMIT selectedIndexChanged();
}

void MenuBarPopoverViewModel::setSearchText(const QString &text)
{
    if (text == m_searchText)
        return;
    m_searchText = text;
    rebuild();
    select(0);
    Q_EMIT searchTextChanged();
}

QString MenuBarPopoverViewModel::sectionTitle() const
{
    if (m_flat.isEmpty())
        return {};
    return isSearching() ? QStringLiteral("Results") : QStringLiteral("Recent");
}

QString MenuBarPopoverViewModel::sectionCount() const
{
    return showsSectionHeader() ? QString::number(m_candidateCount) : QString();
}

QString MenuBarPopoverViewModel::emptyText() const
{
    return isSearching() ? QStringLiteral("No results") : QStringLiteral("No items yet");
}

int MenuBarPopoverViewModel::preferredHeight() const
{
    const int chrome = isSearching() ? 161 : 133;
    return chrome + (m_flat.isEmpty() ? 64 : rowHeight * int(m_flat.size()));
}

bool MenuBarPopoverViewModel::monitoringPaused() const { return UserDefaults::standard().boolValue(kMonitoringPaused); }

void MenuBarPopoverViewModel::setMonitoringPaused(bool paused)
{
    if (paused == monitoringPaused())
        return;
    // The shared settings tell only a change of the value they hold, which
    // can lag behind a value written to the defaults directly.
    const bool told = AppSettings::shared().monitoringPaused() != paused;
    AppSettings::shared().setMonitoringPaused(paused);
    if (!told)
        Q_EMIT monitoringPausedChanged();
}

QString MenuBarPopoverViewModel::errorMessage() const { return m_query->errorMessage(); }

bool MenuBarPopoverViewModel::handleKey(int key, Qt::KeyboardModifiers modifiers)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (modifiers & Qt::ControlModifier)
            openHistoryWindow();
        else
            pasteSelectedItem(modifiers & Qt::ShiftModifier);
        return true;
    case Qt::Key_Escape:
        if (!m_searchText.isEmpty())
            setSearchText(QString());
        else
            dismiss();
        return true;
    case Qt::Key_Down:
        if (!m_flat.isEmpty())
            select(std::min(m_selection.index() + 1, int(m_flat.size()) - 1));
        return true;
    case Qt::Key_Up:
        select(std::max(m_selection.index() - 1, 0));
        return true;
    default:
        break;
    }
    if (!onlyControl(modifiers))
        return false;
    if (key == Qt::Key_F) {
        Q_EMIT focusSearchRequested();
        return true;
    }
    if (key == Qt::Key_Comma) {
        openSettings();
        return true;
    }
    if (key >= Qt::Key_1 && key <= Qt::Key_9) {
        const int n = key - Qt::Key_0;
        if (n > m_flat.size())
            return false;
        pasteItem(m_flat[n - 1]);
        return true;
    }
    return false;
}

void MenuBarPopoverViewModel::appeared()
{
    // A copy saved just before the popover opened is listed first.
    m_query->reloadIfPending();
    m_shown = true;
    // A copy made since the last showing (or one copied again) is what
    // Return should paste.
    if (const std::pair<QUuid, qint64> newest = newestClip(); newest != m_newestShown) {
        m_newestShown = newest;
        select(0);
    }
    m_rows.refreshAll();
    Q_EMIT focusSearchRequested();
}

void MenuBarPopoverViewModel::disappeared() { m_shown = false; }

void MenuBarPopoverViewModel::hoverRow(int row)
{
    if (row >= 0 && row < m_flat.size())
        select(row);
}

void MenuBarPopoverViewModel::pointerMoved(int row, QPointF globalPosition)
{
    if (globalPosition == m_lastPointer)
        return;
    m_lastPointer = globalPosition;
    hoverRow(row);
}

void MenuBarPopoverViewModel::pasteRow(int row)
{
    if (row >= 0 && row < m_flat.size())
        pasteItem(m_flat[row]);
}

void MenuBarPopoverViewModel::submitSearch() { pasteSelectedItem(false); }

void MenuBarPopoverViewModel::clearSearch() { setSearchText(QString()); }

void MenuBarPopoverViewModel::toggleRecording() { setMonitoringPaused(!monitoringPaused()); }

void MenuBarPopoverViewModel::openHistoryWindow()
{
    dismiss();
    if (m_shell)
        m_shell->showHistoryWindow();
}

void MenuBarPopoverViewModel::openSettings()
{
    dismiss();
    if (m_shell)
        m_shell->showSettingsWindow();
}

void MenuBarPopoverViewModel::checkForUpdates()
{
    dismiss();
    if (m_shell)
        m_shell->checkForUpdates();
}

void MenuBarPopoverViewModel::quit()
{
    if (m_shell)
        m_shell->quit();
}

void MenuBarPopoverViewModel::dismiss()
{
    if (m_onDismiss)
        m_onDismiss();
}

void MenuBarPopoverViewModel::pasteSelectedItem(bool plain)
{
    const ClipboardItemPtr item = m_selection.clip(m_flat);
    if (!item)
        return;
    if (plain)
        pasteItemPlain(item);
    else
        pasteItem(item);
}

void MenuBarPopoverViewModel::pasteItem(const ClipboardItemPtr &item)
{
    // Closed before anything is written, so the focus goes back first.
    dismiss();
    PasteHelper::paste(item, m_monitor);
}

void MenuBarPopoverViewModel::pasteItemPlain(const ClipboardItemPtr &item)
{
    if (!ClipboardItemActions::canCopyUnformatted(*item)) {
        pasteItem(item);
        return;
    }
    dismiss();
    ClipboardItemActions::copyUnformattedAndPaste(item, m_monitor);
}
