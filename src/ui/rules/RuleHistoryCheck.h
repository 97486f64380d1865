#pragma once

#include "ui/clips/ClipListModel.h"
#include "rules/RuleMatcher.h"

#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <atomic>
#include <memory>

// The newest clips a draft matches, for the history check's list: tile,
// masked title and short time.
class RuleHistoryMatchesModel : public ClipListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the history check.")
public:
    enum Role {
        ClipIdRole = Qt::UserRole + 1,
        TitleRole,
        TimeRole,
        KindRole,
        TileStyleRole,
        TileColorRole,
        TileDetectorRole,
        TileThumbnailRole,
        SelectedRole,  // never: the rows are display only
    };
    Q_ENUM(Role)

    explicit RuleHistoryMatchesModel(QObject *parent = nullptr);

    QVariant clipData(const ClipboardItem &item, int row, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
};

// How many of the newest clips the draft's conditions would have matched.
// The clips and their rule inputs are read once; each change of the
// conditions or of all/any is matched again on a worker thread after a short
// pause in the typing, so a pattern being typed never holds up the window.
// A newer change makes an older run stop and its answer be dropped; a user's
// pattern keeps the matcher's work limit on every clip.
class RuleHistoryCheck : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the rule editor.")
    Q_PROPERTY(int loadedCount READ loadedCount NOTIFY resultChanged)
    Q_PROPERTY(int matchCount READ matchCount NOTIFY resultChanged)
    // "Would have matched 3 of your last 500 copies." or "No copies in your history yet."
    Q_PROPERTY(QString countLine READ countLine NOTIFY resultChanged)
    // "3 matching copies", "1 matching copy".
    Q_PROPERTY(QString matchesHeader READ matchesHeader NOTIFY resultChanged)
    // The newest 50 matches.
    Q_PROPERTY(RuleHistoryMatchesModel *matches READ matches CONSTANT)
    // A run is pending or under way; the figures are those of the run before.
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(bool showMatches READ showMatches WRITE setShowMatches NOTIFY showMatchesChanged)
public:
    static constexpr int listLimit = 50;
    static constexpr int debounceMs = 150;

    explicit RuleHistoryCheck(QObject *parent = nullptr);
    ~RuleHistoryCheck() override;

    int loadedCount() const { return int(m_items.size()); }
    int matchCount() const { return int(m_matched.size()); }
    QString countLine() const;
    QString matchesHeader() const;
    RuleHistoryMatchesModel *matches() const { return m_matches; }
    bool busy() const { return m_busy; }
    bool showMatches() const { return m_showMatches; }
    void setShowMatches(bool show);

    // The loaded clips, newest first, with their inputs (same order).
    void setHistory(const QList<ClipboardItemPtr> &items, const QList<RuleInput> &inputs);
    // The conditions changed: matched again after the pause (at once with `now`).
    void recompute(const QList<RuleCondition> &conditions, bool matchAll, bool now = false);
    // The matched clips, newest first.
    const QList<ClipboardItemPtr> &matched() const { return m_matched; }

    // The places of the inputs the conditions match, in order; nothing when
    // `current` moved on from `generation` meanwhile (the run was abandoned).
    static std::optional<QList<int>> match(const QList<RuleCondition> &conditions, bool matchAll,
                                           const QList<RuleInput> &inputs, const std::atomic<quint64> *current = nullptr,
                                           quint64 generation = 0);

Q_SIGNALS:
    void resultChanged();
    void busyChanged();
    void showMatchesChanged();
    // A run's answer arrived and was taken (tests).
    void finished();

private:
    void start();
    void deliver(quint64 generation, const QList<int> &indices);
    void setBusy(bool busy);

    QList<ClipboardItemPtr> m_items;
    std::shared_ptr<const QList<RuleInput>> m_inputs;
    QList<RuleCondition> m_conditions;
    bool m_matchAll = true;
    QList<ClipboardItemPtr> m_matched;
    RuleHistoryMatchesModel *m_matches;
    QTimer m_debounce;
    std::shared_ptr<std::atomic<quint64>> m_generation;
    bool m_busy = false;
    bool m_showMatches = false;
};
