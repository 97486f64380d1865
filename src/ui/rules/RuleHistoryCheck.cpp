#include "RuleHistoryCheck.h"

#include "ui/clips/ItemDisplay.h"

#include "platform/base/Workers.h"

#include <QCoreApplication>
#include <QPointer>

namespace {

// One run at a time: a newer run waits for an abandoned one to notice and stop.
Workers::Serial &checks()
{
    static auto *serial = new Workers::Serial(Workers::Pool::Waited);
    return *serial;
}

} // namespace

// --- RuleHistoryMatchesModel ---

RuleHistoryMatchesModel::RuleHistoryMatchesModel(QObject *parent)
    : ClipListModel({ClipIdRole, KindRole, SelectedRole, TileStyleRole, TileColorRole, TileDetectorRole,
                     TileThumbnailRole},
                    parent)
{
}

QVariant RuleHistoryMatchesModel::clipData(const ClipboardItem &item, int /*row*/, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
    case TitleRole: return ItemDisplay::title(item, false);
    case TimeRole: return ItemDisplay::shortTime(item.timestamp());
    default: return {};
    }
}

QHash<int, QByteArray> RuleHistoryMatchesModel::roleNames() const
{
    return {{ClipIdRole, "clipId"},           {TitleRole, "title"},
            {TimeRole, "time"},               {KindRole, "kind"},
            {TileStyleRole, "tileStyle"},     {TileColorRole, "tileColor"},
            {TileDetectorRole, "tileDetector"}, {TileThumbnailRole, "tileThumbnail"},
            {SelectedRole, "selected"}};
}

// --- RuleHistoryCheck ---

RuleHistoryCheck::RuleHistoryCheck(QObject *parent)
    : QObject(parent),
      m_inputs(std::make_shared<const QList<RuleInput>>()),
      m_matches(new RuleHistoryMatchesModel(this)),
      m_generation(std::make_shared<std::atomic<quint64>>(0))
{
    m_debounce.setSingleShot(true);
    m_debounce.setInterval(debounceMs);
    connect(&m_debounce, &QTimer::timeout, this, &RuleHistoryCheck::start);
}

RuleHistoryCheck::~RuleHistoryCheck()
{
    // A run still under way stops at its next clip.
    m_generation->fetch_add(1);
}

QString RuleHistoryCheck::countLine() const
{
    if (m_items.isEmpty())
        return QStringLiteral("No copies in your history yet.");
    return QStringLiteral("Would have matched ") + QString::number(matchCount()) + QStringLiteral(" of your last ")
         + QString::number(loadedCount()) + QStringLiteral(" copies.");
}

QString RuleHistoryCheck::matchesHeader() const
{
    return QString::number(matchCount()) + (matchCount() == 1 ? QStringLiteral(" matching copy")
                                                              : QStringLiteral(" matching copies"));
}

void RuleHistoryCheck::setShowMatches(bool show)
{
    if (show == m_showMatches)
        return;
    m_showMatches = show;
    Q_EMIT showMatchesChanged();
}

void RuleHistoryCheck::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged();
}

void RuleHistoryCheck::setHistory(const QList<ClipboardItemPtr> &items, const QList<RuleInput> &inputs)
{
    Q_ASSERT(items.size() == inputs.size());
    m_items = items;
    m_inputs = std::make_shared<const QList<RuleInput>>(inputs);
}

void RuleHistoryCheck::recompute(const QList<RuleCondition> &conditions, bool matchAll, bool now)
{
    m_conditions = conditions;
    m_matchAll = matchAll;
    // Whatever runs now answers for conditions that are gone.
    m_generation->fetch_add(1);
    setBusy(true);
    if (now) {
        m_debounce.stop();
        start();
    } else {
        m_debounce.start();
    }
}

std::optional<QList<int>> RuleHistoryCheck::match(const QList<RuleCondition> &conditions, bool matchAll,
                                                  const QList<RuleInput> &inputs, const std::atomic<quint64> *current,
                                                  quint64 generation)
{
    QList<int> out;
    for (int i = 0; i < inputs.size(); ++i) {
        if (current && current->load() != generation)
            return std::nullopt;
        if (RuleMatcher::evaluate(conditions, matchAll, inputs.at(i)).matched)
            out.append(i);
    }
    return out;
}

void RuleHistoryCheck::start()
{
    const quint64 generation = m_generation->load();
    auto current = m_generation;
    auto inputs = m_inputs;
    const QList<RuleCondition> conditions = m_conditions;
    const bool matchAll = m_matchAll;
    checks().start([guard = QPointer(this), conditions, matchAll, inputs, current, generation] {
        std::optional<QList<int>> indices = match(conditions, matchAll, *inputs, current.get(), generation);
        if (!indices)
            return;
        QMetaObject::invokeMethod(QCoreApplication::instance(), [guard, generation, indices = std::move(*indices)] {
            if (guard)
                guard->deliver(generation, indices);
        }, Qt::QueuedConnection);
    });
}

void RuleHistoryCheck::deliver(quint64 generation, const QList<int> &indices)
{
    if (generation != m_generation->load())
        return;  // the conditions changed since this run began
    QList<ClipboardItemPtr> matched;
    matched.reserve(indices.size());
    for (int i : indices)
        if (i < m_items.size())
            matched.append(m_items.at(i));
    m_matched = matched;
    m_matches->setItems(matched.mid(0, listLimit));
    if (m_matched.isEmpty())
        setShowMatches(false);
    setBusy(false);
    Q_EMIT resultChanged();
    Q_EMIT finished();
}
