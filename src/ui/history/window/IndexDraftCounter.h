#pragma once

#include "history/HistoryIndex.h"
#include "ui/sheets/CollectionDraftCounter.h"

#include <optional>

// Counts a collection draft over the history's index, off the main thread,
// with no clip read whole; the draft is counted again as the index changes,
// until stop().
class IndexDraftCounter : public CollectionDraftCounter
{
    Q_OBJECT

public:
    explicit IndexDraftCounter(HistoryIndex &index, QObject *parent = nullptr);

    void count(const SmartCollection &draft) override;
    void stop();

private:
    void countAgain();

    HistoryIndex &m_index;
    std::optional<HistoryIndex::CollectionRule> m_rule;
};
