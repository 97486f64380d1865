#pragma once

// What the program asks of the detail pane before any window shows it.
namespace DetailPane {
// Starts loading the code highlighter on its own thread, so that the first
// code clip shown is coloured at once; returns at once. Called once at launch.
void warmUp();
} // namespace DetailPane
