#include "QuickPasteViewModel.h"

#include "capture/ClipboardMonitor.h"
#include "ui/clips/PasteHelper.h"
#include "PickerClipQuery.h"
#include "platform/SoundPlayer.h"
#include "platform/base/SymbolName.h"

QuickPasteViewModel::QuickPasteViewModel(ModelContainer *container, ClipboardMonitor *clipboardMonitor,
                                         std::function<void()> onClose, QObject *parent)
    : QObject(parent), m_query(new PickerClipQuery(container, std::nullopt, this)), m_monitor(clipboardMonitor),
      m_onClose(std::move(onClose))
{
    connect(m_query, &PickerClipQuery::changed, this, [this] {
        m_filter.keepOnly(m_query->items());
        refilter();
        Q_EMIT errorMessageChanged();
    });
    refilter();
    select(0);
}

QuickPasteViewModel::~QuickPasteViewModel() = default;

void QuickPasteViewModel::refilter()
{
    m_filtered = m_filter.filter(m_query->items(), m_searchText);
    m_rows.setItems(m_filtered);
    const int before = m_selection.index();
    m_selection.follow(m_filtered);
    m_rows.setSelectedID(m_selection.clipID());
    Q_EMIT listChanged();
    if (m_selection.index() != before)
        Q_EMIT selectedIndexChanged();
}

void QuickPasteViewModel::select(int index)
{
    const int before = m_selection.index();
    m_selection.select(index, m_filtered);
    m_rows.setSelectedID(m_selection.clipID());
    if (m_selection.index() != before)
        Q_EMIT selectedIndexChanged();
}

void QuickPasteViewModel::setSearchText(const QString &text)
{
    if (text == m_searchText)
        return;
    m_searchText = text;
    m_rows.setQuery(text);
    refilter();
    select(0);
    Q_EMIT searchTextChanged();
}

int QuickPasteViewModel::totalCount() const { return int(m_query->items().size()); }

QString QuickPasteViewModel::countText() const
{
    return QStringLiteral("%1 of %2").arg(shownCount()).arg(totalCount());
}

QString QuickPasteViewModel::emptySymbol() const
{
    return m_searchText.isEmpty() ? SymbolName("clipboard") : SymbolName("magnifyingglass");
}

QString QuickPasteViewModel::emptyText() const
{
    return m_searchText.isEmpty() ? QStringLiteral("No items yet") : QStringLiteral("No results");
}

QString QuickPasteViewModel::errorMessage() const { return m_query->errorMessage(); }

bool QuickPasteViewModel::handleKey(int key, Qt::KeyboardModifiers)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (const ClipboardItemPtr item = m_selection.clip(m_filtered))
            pasteItem(item);
        return true;
    case Qt::Key_Down: {
        const int before = m_selection.index();
        m_selection.down(m_filtered);
        m_rows.setSelectedID(m_selection.clipID());
        if (m_selection.index() != before)
            Q_EMIT selectedIndexChanged();
        return true;
    }
    case Qt::Key_Up:
        select(std::max(m_selection.index() - 1, 0));
        return true;
    case Qt::Key_Escape:
        close();
        return true;
    default:
        return false;
    }
}

void QuickPasteViewModel::becameKey()
{
    m_query->setLive(true);
    m_rows.refreshAll();
    select(0);
    Q_EMIT focusSearchRequested();
}

void QuickPasteViewModel::setShown(bool shown) { m_query->setLive(shown); }

void QuickPasteViewModel::hoverRow(int row)
{
    if (row >= 0 && row < m_filtered.size())
        select(row);
}

void QuickPasteViewModel::pointerMoved(int row, QPointF globalPosition)
{
    if (globalPosition == m_lastPointer)
        return;
    m_lastPointer = globalPosition;
    hoverRow(row);
}

void QuickPasteViewModel::pasteRow(int row)
{
    if (row >= 0 && row < m_filtered.size())
        pasteItem(m_filtered[row]);
}

void QuickPasteViewModel::clearSearch() { setSearchText(QString()); }

void QuickPasteViewModel::close()
{
    if (m_onClose)
        m_onClose();
}

void QuickPasteViewModel::pasteItem(const ClipboardItemPtr &item)
{
    const bool written = PasteHelper::copyToClipboard(item, m_monitor);
    // Closed after the write, so the application in front gets the focus back
    // before the keystroke.
    close();
    if (!written) {
        SoundPlayer::shared().beep();
        return;
    }
    PasteHelper::simulatePaste();
}
