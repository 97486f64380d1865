#pragma once

// What a screen reader hears of a Qt Quick item's state follows what the item
// draws: a disabled item (by its own `enabled` or an ancestor's) is reported
// disabled and not focusable, and its change is announced. Qt Quick 6.4
// reports every item enabled. Installed once by QBDesign::registerQmlModule;
// later calls do nothing.
namespace AccessibleStates {

void install();

} // namespace AccessibleStates
