#pragma once

#include "RuleEditorViewModel.h"
#include "ui/kit/ViewHost.h"

// The rule editor sheet as a window shows it: RuleBuilderView over a
// RuleEditorViewModel made from the window's host for one opening.
namespace RuleBuilderSheet {

inline constexpr int width = 744;
inline constexpr int height = 646;

// `position`: the rule's 1-based place in run order; `total`: the number of
// stored rules, plus one for a new rule. The sheet closes its window after a
// save that went through, or on Cancel.
ViewSpec viewSpec(const RuleEditorTarget &target, int position, int total,
                  RuleEditorViewModel::SaveHandler onSave, int actionRowHeight = 44);

} // namespace RuleBuilderSheet
