#pragma once

// What the program asks of the detail pane outside the windows that show it.
namespace DetailPane {
// Starts loading the code highlighter on its own thread, so that the first
// code clip shown is coloured at once; returns at once. Called once at launch.
void warmUp();
// Lets the code highlighter go while no window shows the pane (the history
// window hidden); returns at once.
void letGo();
// Starts loading it again after letGo(), ahead of the clips an opening shows.
void warmUpAgain();
} // namespace DetailPane
