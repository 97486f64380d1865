#pragma once

#include <QString>

class QApplication;

// The program as a whole: the shell (AppDelegate) with the views of every
// window, over the areas below it. main() only makes the application object.
namespace Shell {

// Before the application object exists: the process-wide choices (shared
// heaps, the renderer) and the program's names and version.
void prepare(const QString &version);

// Runs the program in `app`: hands over to an instance already running and
// returns the exit code, or starts the tray, capture and the windows and ends
// the process once it quit and its store is closed.
int run(QApplication &app);

} // namespace Shell
