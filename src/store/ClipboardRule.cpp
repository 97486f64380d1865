#include "ClipboardRule.h"

#include "platform/base/Dates.h"
#include "ModelRow.h"

const EntitySchema &ClipboardRule::schema()
{
    static const EntitySchema s{
        QStringLiteral("ClipboardRule"),
        QStringLiteral("ZCLIPBOARDRULE"),
        {
            {"id", ColumnType::Uuid},
            {"name", ColumnType::Text, false, false, "''"},
            {"isEnabled", ColumnType::Boolean, false, false, "1"},
            {"priority", ColumnType::Integer, false, false, "0"},
            {"createdAt", ColumnType::Date, false, false, "0"},
            {"sourceAppBundleID", ColumnType::Text, true},
            {"contentTypeRaw", ColumnType::Text, true},
            {"contentPattern", ColumnType::Text, true},
            {"actionType", ColumnType::Text, false, false, "''"},
            {"actionValue", ColumnType::Text, true},
            {"conditionsData", ColumnType::Bytes, true},
            {"actionsData", ColumnType::Bytes, true},
            {"matchAll", ColumnType::Boolean, false, false, "1"},
            {"presetID", ColumnType::Text, true},
            {"matchCount", ColumnType::Integer, false, false, "0"},
            {"lastMatchedAt", ColumnType::Date, true},
            {"recentMatchesData", ColumnType::Bytes, true},
        },
        {{Priority, CreatedAt}},
        &ClipboardRule::create,
    };
    Q_ASSERT(s.fieldCount() == FieldCount);
    return s;
}

ClipboardRule::ClipboardRule(const Values &v)
    : m_id(v.id),
      m_name(v.name),
      m_isEnabled(v.isEnabled),
      m_priority(v.priority),
      m_createdAt(v.createdAt.isValid() ? v.createdAt : Clock::now()),
      m_sourceAppBundleID(v.sourceAppBundleID),
      m_contentTypeRaw(v.contentTypeRaw),
      m_contentPattern(v.contentPattern),
      m_actionType(v.actionType),
      m_actionValue(v.actionValue)
{
}

ClipboardRule::~ClipboardRule() = default;

std::shared_ptr<PersistentModel> ClipboardRule::create()
{
    // A blank record for a fetched row; readRow() fills it.
    return std::shared_ptr<ClipboardRule>(new ClipboardRule(Empty{}));
}

void ClipboardRule::setId(const QUuid &v) { setField(m_id, v, Id); }
void ClipboardRule::setName(const QString &v) { setField(m_name, v, Name); }
void ClipboardRule::setIsEnabled(bool v) { setField(m_isEnabled, v, IsEnabled); }
void ClipboardRule::setPriority(qint64 v) { setField(m_priority, v, Priority); }
void ClipboardRule::setCreatedAt(const QDateTime &v) { setField(m_createdAt, v, CreatedAt); }
void ClipboardRule::setSourceAppBundleID(const std::optional<QString> &v)
{
    setField(m_sourceAppBundleID, v, SourceAppBundleID);
}
void ClipboardRule::setContentTypeRaw(const std::optional<QString> &v)
{
    setField(m_contentTypeRaw, v, ContentTypeRaw);
}
void ClipboardRule::setContentPattern(const std::optional<QString> &v)
{
    setField(m_contentPattern, v, ContentPattern);
}
void ClipboardRule::setActionType(const QString &v) { setField(m_actionType, v, ActionType); }
void ClipboardRule::setActionValue(const std::optional<QString> &v)
{
    setField(m_actionValue, v, ActionValue);
}
void ClipboardRule::setConditionsData(const std::optional<QByteArray> &v)
{
    setField(m_conditionsData, v, ConditionsData);
}
void ClipboardRule::setActionsData(const std::optional<QByteArray> &v)
{
    setField(m_actionsData, v, ActionsData);
}
void ClipboardRule::setMatchAll(bool v) { setField(m_matchAll, v, MatchAll); }
void ClipboardRule::setPresetID(const std::optional<QString> &v) { setField(m_presetID, v, PresetID); }
void ClipboardRule::setMatchCount(qint64 v) { setField(m_matchCount, v, MatchCount); }
void ClipboardRule::setLastMatchedAt(const std::optional<QDateTime> &v)
{
    setField(m_lastMatchedAt, v, LastMatchedAt);
}
void ClipboardRule::setRecentMatchesData(const std::optional<QByteArray> &v)
{
    setField(m_recentMatchesData, v, RecentMatchesData);
}

void ClipboardRule::readRow(const RowReader &r)
{
    m_id = r.uuid(Id);
    m_name = r.text(Name);
    m_isEnabled = r.boolean(IsEnabled, true);
    m_priority = r.integer(Priority);
    m_createdAt = r.date(CreatedAt);
    m_sourceAppBundleID = r.optText(SourceAppBundleID);
    m_contentTypeRaw = r.optText(ContentTypeRaw);
    m_contentPattern = r.optText(ContentPattern);
    m_actionType = r.text(ActionType);
    m_actionValue = r.optText(ActionValue);
    m_conditionsData = r.optBytes(ConditionsData);
    m_actionsData = r.optBytes(ActionsData);
    m_matchAll = r.boolean(MatchAll, true);
    m_presetID = r.optText(PresetID);
    m_matchCount = r.integer(MatchCount);
    m_lastMatchedAt = r.optDate(LastMatchedAt);
    m_recentMatchesData = r.optBytes(RecentMatchesData);
}

void ClipboardRule::writeField(RowWriter &w, int field) const
{
    switch (field) {
    case Id: return w.setUuid(field, m_id);
    case Name: return w.setText(field, m_name);
    case IsEnabled: return w.setBoolean(field, m_isEnabled);
    case Priority: return w.setInteger(field, m_priority);
    case CreatedAt: return w.setDate(field, m_createdAt);
    case SourceAppBundleID: return w.setText(field, m_sourceAppBundleID);
    case ContentTypeRaw: return w.setText(field, m_contentTypeRaw);
    case ContentPattern: return w.setText(field, m_contentPattern);
    case ActionType: return w.setText(field, m_actionType);
    case ActionValue: return w.setText(field, m_actionValue);
    case ConditionsData: return w.setBytes(field, m_conditionsData);
    case ActionsData: return w.setBytes(field, m_actionsData);
    case MatchAll: return w.setBoolean(field, m_matchAll);
    case PresetID: return w.setText(field, m_presetID);
    case MatchCount: return w.setInteger(field, m_matchCount);
    case LastMatchedAt: return w.setDate(field, m_lastMatchedAt);
    case RecentMatchesData: return w.setBytes(field, m_recentMatchesData);
    default: return;
    }
}
