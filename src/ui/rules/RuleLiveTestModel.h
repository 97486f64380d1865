#pragma once

#include "RuleLiveTest.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

// The result of each condition on the sample, in condition order.
class RuleConditionResultsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the live test.")
public:
    enum Role { MatchedRole = Qt::UserRole + 1, DescriptionRole };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setResults(const QList<ConditionResult> &results);

private:
    QList<ConditionResult> m_results;
};

// The lines of "What will happen".
class RuleEffectsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the live test.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role { SymbolRole = Qt::UserRole + 1, TextRole, MutedRole, TintRole, TagsRole };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_effects.size()); }
    const QList<RuleLiveTest::Effect> &effects() const { return m_effects; }
    void setEffects(const QList<RuleLiveTest::Effect> &effects);

Q_SIGNALS:
    void countChanged();

private:
    QList<RuleLiveTest::Effect> m_effects;
};

// The rule editor's test column: the sample and the application it pretends
// to come from, the verdict on it and what would happen. Recomputed from the
// draft on every change; nothing is stored or copied.
class RuleLiveTestModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the rule editor.")
    Q_PROPERTY(QString sample READ sample WRITE setSample NOTIFY sampleChanged)
    // "17 chars": user-perceived characters.
    Q_PROPERTY(QString characterCountText READ characterCountText NOTIFY sampleChanged)
    // The sample's application: its identifier (empty for any) and name ("Any app").
    Q_PROPERTY(QString sampleAppId READ sampleAppId NOTIFY sampleAppChanged)
    Q_PROPERTY(QString sampleAppName READ sampleAppName NOTIFY sampleAppChanged)
    // Empty: no sample.
    Q_PROPERTY(ResultState resultState READ resultState NOTIFY resultChanged)
    Q_PROPERTY(QString summary READ summary NOTIFY resultChanged)
    Q_PROPERTY(RuleConditionResultsModel *conditionResults READ conditionResults CONSTANT)
    // What "What will happen" shows.
    Q_PROPERTY(Outcome outcome READ outcome NOTIFY resultChanged)
    Q_PROPERTY(RuleEffectsModel *effects READ effects CONSTANT)
public:
    enum class ResultState { Empty, Matched, Unmatched };
    Q_ENUM(ResultState)
    enum class Outcome { Effects, NoMatch, NoActions };
    Q_ENUM(Outcome)

    explicit RuleLiveTestModel(QObject *parent = nullptr);

    QString sample() const { return m_sample; }
    void setSample(const QString &sample);
    QString characterCountText() const;
    QString sampleAppId() const { return m_app ? m_app->bundleID : QString(); }
    QString sampleAppName() const { return m_app ? m_app->name : QStringLiteral("Any app"); }
    std::optional<KnownApp> sampleApp() const { return m_app; }
    void setSampleApp(const std::optional<KnownApp> &app);
    ResultState resultState() const;
    QString summary() const { return m_summary; }
    RuleConditionResultsModel *conditionResults() const { return m_conditionResults; }
    Outcome outcome() const;
    RuleEffectsModel *effects() const { return m_effects; }

    Q_INVOKABLE void chooseSampleApp(const QString &bundleID, const QString &name);
    Q_INVOKABLE void clearSampleApp() { setSampleApp(std::nullopt); }

    // The draft as it is now; the column is computed again.
    void setDraft(const QList<RuleCondition> &conditions, bool matchAll, const QList<RuleAction> &actions);
    void setCollections(const QList<std::shared_ptr<SmartCollection>> &collections);

    const RuleMatchResult &result() const { return m_result; }

Q_SIGNALS:
    void sampleChanged();
    void sampleAppChanged();
    void resultChanged();

private:
    void recompute();

    QString m_sample;
    std::optional<KnownApp> m_app;
    QList<RuleCondition> m_conditions;
    bool m_matchAll = true;
    QList<RuleAction> m_actions;
    QList<std::shared_ptr<SmartCollection>> m_collections;
    RuleMatchResult m_result;
    QString m_summary;
    RuleConditionResultsModel *m_conditionResults;
    RuleEffectsModel *m_effects;
};
