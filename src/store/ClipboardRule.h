#pragma once

#include "PersistentModel.h"
#include "Predicate.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>

#include <memory>
#include <optional>

// One stored user rule: an ordered list of conditions and one of actions (as
// JSON), all/any, its place in the run order, its switch and its match
// statistics. Rules of the older single-field form keep their legacy fields;
// while either list is absent the rules library derives the lists from those fields.
class ClipboardRule final : public PersistentModel
{
public:
    // Stored fields in declaration order (= column order).
    enum FieldIndex : int {
        Id, Name, IsEnabled, Priority, CreatedAt, SourceAppBundleID, ContentTypeRaw, ContentPattern, ActionType,
        ActionValue, ConditionsData, ActionsData, MatchAll, PresetID, MatchCount, LastMatchedAt, RecentMatchesData,
        FieldCount
    };

    static const EntitySchema &schema();

    struct Fields {
        static inline const Field<QUuid> id{&schema, Id};
        static inline const Field<QString> name{&schema, Name};
        static inline const Field<bool> isEnabled{&schema, IsEnabled};
        static inline const Field<qint64> priority{&schema, Priority};
        static inline const Field<QDateTime> createdAt{&schema, CreatedAt};
        static inline const Field<QString> presetID{&schema, PresetID};
    };

    // The designated initializer's arguments, in their order; the other
    // fields start at their declared defaults.
    struct Values {
        QUuid id = QUuid::createUuid();
        QString name;
        bool isEnabled = true;
        qint64 priority = 0;
        QDateTime createdAt;  // invalid: the present moment
        std::optional<QString> sourceAppBundleID;
        std::optional<QString> contentTypeRaw;
        std::optional<QString> contentPattern;
        QString actionType = QStringLiteral("autoTag");
        std::optional<QString> actionValue;
    };

    explicit ClipboardRule(const Values &values);
    ClipboardRule() : ClipboardRule(Values{}) {}
    ~ClipboardRule() override;

    const EntitySchema &entitySchema() const override { return schema(); }
    QUuid modelID() const override { return m_id; }

    // ---- stored fields ----
    QUuid id() const { return m_id; }
    void setId(const QUuid &value);
    QString name() const { return m_name; }
    void setName(const QString &value);
    bool isEnabled() const { return m_isEnabled; }
    void setIsEnabled(bool value);
    qint64 priority() const { return m_priority; }
    void setPriority(qint64 value);
    QDateTime createdAt() const { return m_createdAt; }
    void setCreatedAt(const QDateTime &value);
    std::optional<QString> sourceAppBundleID() const { return m_sourceAppBundleID; }
    void setSourceAppBundleID(const std::optional<QString> &value);
    std::optional<QString> contentTypeRaw() const { return m_contentTypeRaw; }
    void setContentTypeRaw(const std::optional<QString> &value);
    std::optional<QString> contentPattern() const { return m_contentPattern; }
    void setContentPattern(const std::optional<QString> &value);
    QString actionType() const { return m_actionType; }
    void setActionType(const QString &value);
    std::optional<QString> actionValue() const { return m_actionValue; }
    void setActionValue(const std::optional<QString> &value);
    std::optional<QByteArray> conditionsData() const { return m_conditionsData; }
    void setConditionsData(const std::optional<QByteArray> &value);
    std::optional<QByteArray> actionsData() const { return m_actionsData; }
    void setActionsData(const std::optional<QByteArray> &value);
    bool matchAll() const { return m_matchAll; }
    void setMatchAll(bool value);
    std::optional<QString> presetID() const { return m_presetID; }
    void setPresetID(const std::optional<QString> &value);
    qint64 matchCount() const { return m_matchCount; }
    void setMatchCount(qint64 value);
    std::optional<QDateTime> lastMatchedAt() const { return m_lastMatchedAt; }
    void setLastMatchedAt(const std::optional<QDateTime> &value);
    std::optional<QByteArray> recentMatchesData() const { return m_recentMatchesData; }
    void setRecentMatchesData(const std::optional<QByteArray> &value);

    // True while either list is absent: the rule is read through its legacy fields.
    bool isLegacy() const { return !m_conditionsData || !m_actionsData; }

protected:
    void readRow(const RowReader &row) override;
    void readLazy(const RowReader &, int) override {}
    void unloadLazy(int) override {}
    void writeField(RowWriter &writer, int field) const override;

private:
    struct Empty {};
    explicit ClipboardRule(Empty) {}
    static std::shared_ptr<PersistentModel> create();

    QUuid m_id;
    QString m_name;
    bool m_isEnabled = true;
    bool m_matchAll = true;
    qint64 m_priority = 0;
    QDateTime m_createdAt;
    std::optional<QString> m_sourceAppBundleID;
    std::optional<QString> m_contentTypeRaw;
    std::optional<QString> m_contentPattern;
    QString m_actionType;
    std::optional<QString> m_actionValue;
    std::optional<QByteArray> m_conditionsData;
    std::optional<QByteArray> m_actionsData;
    std::optional<QString> m_presetID;
    qint64 m_matchCount = 0;
    std::optional<QDateTime> m_lastMatchedAt;
    std::optional<QByteArray> m_recentMatchesData;
};

using ClipboardRulePtr = std::shared_ptr<ClipboardRule>;
