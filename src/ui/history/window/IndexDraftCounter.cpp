#include "IndexDraftCounter.h"

IndexDraftCounter::IndexDraftCounter(HistoryIndex &index, QObject *parent)
    : CollectionDraftCounter(parent), m_index(index)
{
    connect(&index, &HistoryIndex::draftCounted, this, [this](int members, int manual) {
        if (!m_rule)
            return;
        // Unread previews leave the last answer standing.
        if (members >= 0)
            setResult({members, manual});
        setRunning(false);
    });
    // An index that cannot be read leaves the last answer standing.
    connect(&index, &HistoryIndex::failed, this, [this] { setRunning(false); });
    connect(&index, &HistoryIndex::changed, this, &IndexDraftCounter::countAgain);
    connect(&index, &HistoryIndex::built, this, &IndexDraftCounter::countAgain);
}

void IndexDraftCounter::count(const SmartCollection &draft)
{
    m_rule = HistoryIndex::CollectionRule(draft);
    countAgain();
}

void IndexDraftCounter::countAgain()
{
    if (!m_rule)
        return;
    setRunning(true);
    m_index.countDraft(*m_rule);
}

void IndexDraftCounter::stop()
{
    m_rule.reset();
    m_index.cancelDraftCount();
    setRunning(false);
}
