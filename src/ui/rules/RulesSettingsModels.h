#pragma once

#include "store/ClipboardRule.h"
#include "rules/RulePreset.h"

#include <QAbstractListModel>
#include <QDateTime>
#include <QtQml/qqmlregistration.h>

#include <memory>

// The stored rules of the rules pane in run order, one row each, with what
// the row shows.
class RuleListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the rules pane.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role {
        RuleIdRole = Qt::UserRole + 1,
        NameRole,          // the stored name, "Untitled rule" when empty
        RuleEnabledRole,
        ShowsPresetRole,   // the "Preset" marker: made from a preset and enabled
        SummaryRole,
        CountRole,         // matches in the last 7 days, or "Off"
        CountCaptionRole,  // "this week" or "paused"
        CountHelpRole,     // "Last matched 3 min ago · 12 total" or "No matches yet"
        FirstRole,
        LastRole,
    };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_rules.size()); }
    const QList<std::shared_ptr<ClipboardRule>> &rules() const { return m_rules; }
    // The same rules in the same order only change their rows; anything else
    // resets the list.
    void setRules(const QList<std::shared_ptr<ClipboardRule>> &rules);
    // The place of a rule by its id text, or -1.
    int indexOf(const QString &id) const;

    static QString countHelp(const ClipboardRule &rule);

Q_SIGNALS:
    void countChanged();

private:
    QList<std::shared_ptr<ClipboardRule>> m_rules;
};

// The cells of "Suggested rules": the nine presets in order, then the blank
// rule; each preset cell says whether a stored rule was made from it.
class RulePresetCellModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the rules pane.")
public:
    enum Role {
        PresetIdRole = Qt::UserRole + 1,  // empty for the blank rule
        TitleRole,
        SubtitleRole,
        GlyphRole,     // "password" or a symbol name
        TintRole,
        AddedRole,
        AddHelpRole,   // "Add the IBAN rule"
    };
    Q_ENUM(Role)

    explicit RulePresetCellModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The preset ids that stored rules carry.
    void setAddedPresets(const QSet<QString> &ids);

private:
    QSet<QString> m_added;
};
