#pragma once

#include <QtGlobal>

class ClipboardItem;
class ModelContext;

// The engine's answer to the capture pipeline for one new clip.
struct RulesOutcome {
    bool shouldSave = true;         // false when a matching rule said "don't save"
    bool handledSensitive = false;  // a matching rule tested for a secret that it found
    qint64 matchedRuleCount = 0;    // rules that matched, the dropping one included
};

// Runs the user's enabled rules, in run order, once on every new clip before
// it is stored. Keeps nothing between evaluations. Main thread only.
class RulesEngine
{
public:
    // Changes the clip in place (it is not in any context yet), records the
    // matches on the rules and saves them and the collections through
    // `context`. Never throws.
    RulesOutcome evaluate(ClipboardItem &item, ModelContext &context);
};
