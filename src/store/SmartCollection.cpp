#include "SmartCollection.h"

#include "Dates.h"
#include "ModelRow.h"

#include <QSet>

namespace {
bool isSet(const std::optional<QString> &filter) { return filter && !filter->isEmpty(); }
} // namespace

const EntitySchema &SmartCollection::schema()
{
    static const EntitySchema s{
        QStringLiteral("SmartCollection"),
        QStringLiteral("ZSMARTCOLLECTION"),
        {
            {"id", ColumnType::Uuid},
            {"name", ColumnType::Text, false, false, "''"},
            {"icon", ColumnType::Text, false, false, "''"},
            {"colorHex", ColumnType::Text, false, false, "''"},
            {"createdAt", ColumnType::Date},
            {"filterContentType", ColumnType::Text, true},
            {"filterSourceApp", ColumnType::Text, true},
            {"filterTag", ColumnType::Text, true},
            {"filterTextPattern", ColumnType::Text, true},
            {"filterDaysBack", ColumnType::Integer, true},
            {"manualItemIDs", ColumnType::UuidList, true},
        },
        {},
        &SmartCollection::create,
    };
    Q_ASSERT(s.fieldCount() == FieldCount);
    return s;
}

std::shared_ptr<PersistentModel> SmartCollection::create()
{
    return std::shared_ptr<SmartCollection>(new SmartCollection());
}

SmartCollection::SmartCollection(const QUuid &id, const QString &name, const QString &icon, const QString &colorHex,
                                 const QDateTime &createdAt, const std::optional<QString> &filterContentType,
                                 const std::optional<QString> &filterSourceApp,
                                 const std::optional<QString> &filterTag,
                                 const std::optional<QString> &filterTextPattern,
                                 const std::optional<qint64> &filterDaysBack)
    : m_id(id),
      m_name(name),
      m_icon(icon),
      m_colorHex(colorHex),
      m_createdAt(createdAt),
      m_filterContentType(filterContentType),
      m_filterSourceApp(filterSourceApp),
      m_filterTag(filterTag),
      m_filterTextPattern(filterTextPattern),
      m_filterDaysBack(filterDaysBack)
{
}

bool SmartCollection::hasFilters() const
{
    return isSet(m_filterContentType) || isSet(m_filterSourceApp) || isSet(m_filterTag) || isSet(m_filterTextPattern)
        || (m_filterDaysBack && *m_filterDaysBack > 0);
}

bool SmartCollection::isManualMember(const ClipboardItem &item) const
{
    return m_manualItemIDs && m_manualItemIDs->contains(item.id());
}

bool SmartCollection::matchesFilters(const ClipboardItem &item) const
{
    if (isSet(m_filterContentType) && item.type() != *m_filterContentType)
        return false;
    if (isSet(m_filterSourceApp) && item.sourceAppName() != m_filterSourceApp)
        return false;
    if (isSet(m_filterTag) && !item.tags().contains(*m_filterTag))
        return false;
    if (isSet(m_filterTextPattern) && !item.preview().contains(*m_filterTextPattern, Qt::CaseInsensitive))
        return false;
    if (m_filterDaysBack && *m_filterDaysBack > 0) {
        const qint64 days = std::min<qint64>(*m_filterDaysBack, 1000000);
        QDateTime cutoff = Dates::addCalendarDays(Clock::now(), -int(days));
        if (!cutoff.isValid())
            cutoff = Clock::now();
        if (item.timestamp() < cutoff)
            return false;
    }
    return true;
}

template <typename F>
void SmartCollection::forEachMember(const QList<ClipboardItemPtr> &items, F &&f) const
{
    QSet<QUuid> manual;
    if (m_manualItemIDs)
        manual = QSet<QUuid>(m_manualItemIDs->cbegin(), m_manualItemIDs->cend());
    const bool filters = hasFilters();
    for (const ClipboardItemPtr &item : items) {
        if (!item)
            continue;
        const bool member = manual.contains(item->id()) || (filters ? matchesFilters(*item) : manual.isEmpty());
        if (member)
            f(item);
    }
}

qsizetype SmartCollection::count(const QList<ClipboardItemPtr> &items) const
{
    qsizetype n = 0;
    forEachMember(items, [&n](const ClipboardItemPtr &) { ++n; });
    return n;
}

QList<ClipboardItemPtr> SmartCollection::filter(const QList<ClipboardItemPtr> &items) const
{
    QList<ClipboardItemPtr> out;
    forEachMember(items, [&out](const ClipboardItemPtr &item) { out.append(item); });
    return out;
}

void SmartCollection::addItem(const ClipboardItem &item)
{
    QList<QUuid> ids = m_manualItemIDs.value_or(QList<QUuid>());
    if (m_manualItemIDs && ids.contains(item.id()))
        return;
    ids.append(item.id());
    setManualItemIDs(ids);
}

void SmartCollection::removeItem(const ClipboardItem &item)
{
    if (!m_manualItemIDs)
        return;
    QList<QUuid> ids = *m_manualItemIDs;
    if (!ids.removeOne(item.id()))
        return;
    setManualItemIDs(ids.isEmpty() ? std::nullopt : std::optional<QList<QUuid>>(ids));
}

void SmartCollection::readRow(const RowReader &r)
{
    m_id = r.uuid(Id);
    m_name = r.text(Name);
    m_icon = r.text(Icon);
    m_colorHex = r.text(ColorHex);
    m_createdAt = r.date(CreatedAt);
    m_filterContentType = r.optText(FilterContentType);
    m_filterSourceApp = r.optText(FilterSourceApp);
    m_filterTag = r.optText(FilterTag);
    m_filterTextPattern = r.optText(FilterTextPattern);
    m_filterDaysBack = r.optInteger(FilterDaysBack);
    m_manualItemIDs = r.optUuidList(ManualItemIDs);
}

void SmartCollection::writeField(RowWriter &w, int field) const
{
    switch (field) {
    case Id: return w.setUuid(field, m_id);
    case Name: return w.setText(field, m_name);
    case Icon: return w.setText(field, m_icon);
    case ColorHex: return w.setText(field, m_colorHex);
    case CreatedAt: return w.setDate(field, m_createdAt);
    case FilterContentType: return w.setText(field, m_filterContentType);
    case FilterSourceApp: return w.setText(field, m_filterSourceApp);
    case FilterTag: return w.setText(field, m_filterTag);
    case FilterTextPattern: return w.setText(field, m_filterTextPattern);
    case FilterDaysBack: return w.setInteger(field, m_filterDaysBack);
    case ManualItemIDs: return w.setUuidList(field, m_manualItemIDs);
    default: return;
    }
}
