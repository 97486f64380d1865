#pragma once

class ModelContainer;

// Launch-time conversion of rules stored in the older single-field form, and
// renumbering of the run order. Main thread only.
namespace RulesMigration {

// Converts every legacy rule (enabled or not) and numbers the rules 0 to n-1
// in run order (priority, then creation time). Saves only when something
// changed; failures are silent.
void run(ModelContainer &container);

} // namespace RulesMigration
