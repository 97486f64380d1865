#pragma once

class ClipboardItem;

// The one rule effect that happens after capture: a clip marked by a rule is
// deleted shortly after its first use. Main thread only.
namespace RuleEffects {

// Delay between the use and the deletion.
inline constexpr int deleteDelayMs = 1000;

// Every path that puts a stored clip back on the clipboard for use reports it
// here. A clip marked delete-after-paste is deleted from the store a second
// later and "expiredItemsDeleted" is posted once it is really gone.
void itemWasUsed(const ClipboardItem &item);

} // namespace RuleEffects
