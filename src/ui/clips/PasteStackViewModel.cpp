#include "PasteStackViewModel.h"

#include "settings/AppSettings.h"
#include "SequentialPasteManager.h"
#include "design/ShortcutKeys.h"

PasteStackViewModel::PasteStackViewModel(SequentialPasteManager *manager, AppSettings &settings, QObject *parent)
    : QAbstractListModel(parent), m_manager(manager), m_settings(settings)
{
    if (m_manager) {
        m_entries = m_manager->queue();
        m_currentIndex = m_manager->currentIndex();
        connect(m_manager, &SequentialPasteManager::queueChanged, this, &PasteStackViewModel::syncEntries);
        connect(m_manager, &SequentialPasteManager::currentIndexChanged, this, &PasteStackViewModel::syncCurrentIndex);
    }
    connect(&m_settings, &AppSettings::sequentialCopyDisplayStringChanged, this, &PasteStackViewModel::shortcutsChanged);
    connect(&m_settings, &AppSettings::sequentialPasteDisplayStringChanged, this, &PasteStackViewModel::shortcutsChanged);
}

int PasteStackViewModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : count(); }

QVariant PasteStackViewModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const SequenceItem &item = m_entries.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case PreviewRole:
        return item.preview();
    case PreviewLineRole: {
        QString line = item.preview();
        line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        line.replace(u'\r', u' ');
        line.replace(u'\n', u' ');
        return line;
    }
    case IdRole:
        return item.id.toString(QUuid::WithoutBraces);
    case TypeIconRole:
        return item.typeIcon();
    case PositionRole:
        return index.row() + 1;
    case PastedRole:
        return index.row() < m_currentIndex;
    case CurrentRole:
        return index.row() == m_currentIndex;
    default:
        return {};
    }
}

QHash<int, QByteArray> PasteStackViewModel::roleNames() const
{
    return {{IdRole, "entryId"},     {PreviewRole, "preview"}, {PreviewLineRole, "previewLine"},
            {TypeIconRole, "typeIcon"}, {PositionRole, "position"}, {PastedRole, "pasted"},
            {CurrentRole, "current"}};
}

QString PasteStackViewModel::counterText() const
{
    return QStringLiteral("%1 of %2 pasted").arg(pastedCount()).arg(count());
}

QString PasteStackViewModel::addShortcut() const { return m_settings.sequentialCopyDisplayString(); }
QString PasteStackViewModel::pasteShortcut() const { return m_settings.sequentialPasteDisplayString(); }
QStringList PasteStackViewModel::addKeys() const { return keys(addShortcut()); }
QStringList PasteStackViewModel::pasteKeys() const { return keys(pasteShortcut()); }

void PasteStackViewModel::close()
{
    if (m_manager)
        m_manager->resetQueue();
}

void PasteStackViewModel::clearAll()
{
    if (m_manager)
        m_manager->clearAll();
}

void PasteStackViewModel::syncEntries()
{
    const QList<SequenceItem> &next = m_manager->queue();
    const int before = count();
    // The stack only grows at its end or empties; anything else resets the list.
    bool appended = next.size() > before;
    for (int i = 0; appended && i < before; ++i)
        appended = next.at(i).id == m_entries.at(i).id;
    if (appended) {
        beginInsertRows({}, before, int(next.size()) - 1);
        m_entries = next;
        endInsertRows();
    } else if (next.size() != before || !std::equal(next.cbegin(), next.cend(), m_entries.cbegin(),
                                                     [](const SequenceItem &a, const SequenceItem &b) { return a.id == b.id; })) {
        beginResetModel();
        m_entries = next;
        endResetModel();
    } else {
        return;
    }
    Q_EMIT countChanged();
    Q_EMIT progressChanged();
    syncCurrentIndex();
}

void PasteStackViewModel::syncCurrentIndex()
{
    const int next = m_manager ? m_manager->currentIndex() : 0;
    if (next == m_currentIndex)
        return;
    const int previous = m_currentIndex;
    m_currentIndex = next;
    // Rows between the old and the new position change their state.
    rowsChanged(qMin(previous, next), qMax(previous, next), {PastedRole, CurrentRole});
    Q_EMIT currentIndexChanged();
    Q_EMIT progressChanged();
}

void PasteStackViewModel::rowsChanged(int first, int last, const QList<int> &roles)
{
    first = qMax(first, 0);
    last = qMin(last, count() - 1);
    if (first <= last)
        Q_EMIT dataChanged(index(first), index(last), roles);
}

QStringList PasteStackViewModel::keys(const QString &displayString) { return ShortcutKeys::split(displayString); }
