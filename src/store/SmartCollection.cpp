#include "SmartCollection.h"

#include "platform/base/Dates.h"
#include "ModelRow.h"

#include <QSet>
#include <QVarLengthArray>

#include <cstring>

namespace {
bool isSet(const std::optional<QString> &filter) { return filter && !filter->isEmpty(); }

char lowerAscii(char16_t c) { return char(c + (char16_t(c - u'A') < 26u ? 32 : 0)); }

// The matcher's case-insensitive answer. An ASCII pattern in an ASCII text
// (most previews) is folded to bytes and found with memmem; anything else
// goes to the matcher, since characters outside ASCII can fold to ASCII ones.
bool containsFolded(const QStringMatcher &matcher, QStringView text)
{
    const QString pattern = matcher.pattern();
    if (text.size() < pattern.size())
        return false;
    QVarLengthArray<char, 64> needle(pattern.size());
    char16_t seen = 0;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        seen |= pattern.utf16()[i];
        needle[i] = lowerAscii(pattern.utf16()[i]);
    }
    QVarLengthArray<char, 512> folded(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        seen |= text.utf16()[i];
        folded[i] = lowerAscii(text.utf16()[i]);
    }
    if (seen >= 0x80 || needle.isEmpty())
        return matcher.indexIn(text) >= 0;
    return memmem(folded.constData(), size_t(folded.size()), needle.constData(), size_t(needle.size())) != nullptr;
}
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

SmartCollection::Filters SmartCollection::setFilters() const
{
    const auto set = [](const std::optional<QString> &filter) { return isSet(filter) ? filter : std::nullopt; };
    Filters f{set(m_filterContentType), set(m_filterSourceApp), set(m_filterTag), set(m_filterTextPattern), {}};
    if (m_filterDaysBack && *m_filterDaysBack > 0)
        f.daysBack = m_filterDaysBack;
    return f;
}

bool SmartCollection::isManualMember(const ClipboardItem &item) const
{
    return m_manualItemIDs && m_manualItemIDs->contains(item.id());
}

bool SmartCollection::matchesFilters(const ClipboardItem &item) const { return Membership(*this).matchesFilters(item); }

SmartCollection::Membership::Membership(const SmartCollection &c)
{
    const Filters f = c.setFilters();
    m_hasFilters = f.any();
    if (c.m_manualItemIDs)
        m_manual = QSet<QUuid>(c.m_manualItemIDs->cbegin(), c.m_manualItemIDs->cend());
    m_type = f.type;
    m_app = f.app;
    m_tag = f.tag;
    if (f.text)
        m_text.emplace(*f.text, Qt::CaseInsensitive);
    m_cutoff = cutoffFor(f.daysBack);
}

bool SmartCollection::Membership::previewContains(const QStringMatcher &pattern, QStringView preview)
{
    return containsFolded(pattern, preview);
}

std::optional<QDateTime> SmartCollection::Membership::cutoffFor(const std::optional<qint64> &daysBack)
{
    if (!daysBack || *daysBack <= 0)
        return std::nullopt;
    const qint64 days = std::min<qint64>(*daysBack, 1000000);
    QDateTime cutoff = Dates::addCalendarDays(Clock::now(), -int(days));
    return cutoff.isValid() ? cutoff : Clock::now();
}

SmartCollection::ClipFacts SmartCollection::ClipFacts::of(const ClipboardItem &item)
{
    return {item.id(), item.type(), item.sourceAppName(), item.tags(), item.preview(), item.timestamp()};
}

namespace {
// The rule reads a stored clip or its copied facts alike.
using Facts = SmartCollection::ClipFacts;
QString typeOf(const ClipboardItem &c) { return c.type(); }
const QString &typeOf(const Facts &c) { return c.type; }
std::optional<QString> appOf(const ClipboardItem &c) { return c.sourceAppName(); }
const std::optional<QString> &appOf(const Facts &c) { return c.sourceAppName; }
QStringList tagsOf(const ClipboardItem &c) { return c.tags(); }
const QStringList &tagsOf(const Facts &c) { return c.tags; }
QString previewOf(const ClipboardItem &c) { return c.preview(); }
const QString &previewOf(const Facts &c) { return c.preview; }
QDateTime timeOf(const ClipboardItem &c) { return c.timestamp(); }
const QDateTime &timeOf(const Facts &c) { return c.timestamp; }
} // namespace

template <typename Clip>
bool SmartCollection::Membership::matchesExceptAge(const Clip &clip) const
{
    if (m_type && typeOf(clip) != *m_type)
        return false;
    if (m_app && appOf(clip) != m_app)
        return false;
    if (m_tag && !tagsOf(clip).contains(*m_tag))
        return false;
    if (m_text && !containsFolded(*m_text, previewOf(clip)))
        return false;
    return true;
}

template <typename Clip>
bool SmartCollection::Membership::matches(const Clip &clip) const
{
    return matchesExceptAge(clip) && !(m_cutoff && timeOf(clip) < *m_cutoff);
}

SmartCollection::Membership::Belonging SmartCollection::Membership::belonging(const ClipboardItem &item) const
{
    if (m_manual.contains(item.id()))
        return Belonging::always;
    if (!m_hasFilters)
        return m_manual.isEmpty() ? Belonging::always : Belonging::never;
    if (!matchesExceptAge(item))
        return Belonging::never;
    return m_cutoff ? Belonging::whileRecent : Belonging::always;
}

bool SmartCollection::Membership::matchesFilters(const ClipboardItem &item) const { return matches(item); }

bool SmartCollection::Membership::contains(const ClipboardItem &item) const
{
    return m_manual.contains(item.id()) || (m_hasFilters ? matches(item) : m_manual.isEmpty());
}

bool SmartCollection::Membership::contains(const ClipFacts &clip) const
{
    return m_manual.contains(clip.id) || (m_hasFilters ? matches(clip) : m_manual.isEmpty());
}

template <typename F>
void SmartCollection::forEachMember(const QList<ClipboardItemPtr> &items, F &&f) const
{
    const Membership membership(*this);
    for (const ClipboardItemPtr &item : items)
        if (item && membership.contains(*item))
            f(item);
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
