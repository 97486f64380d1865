#pragma once

// The compose input method (dead keys, the compose key) reads its table, the
// locale's Compose file of some thousand sequences, on the first key pressed
// in a text field: that key waits several milliseconds for it. Installed once,
// this reads the table at the first quiet moment after a text field takes the
// focus, before anything is typed.
namespace ComposeTable {
void loadBeforeFirstKey();
}
