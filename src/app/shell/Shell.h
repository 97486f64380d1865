#pragma once

#include <QString>

class QApplication;

// The program as a whole: the shell (AppDelegate) with the views of every
// window, over the areas below it. main() only makes the application object.
namespace Shell {

// Before the application object exists: the process-wide choices (shared
// heaps, the renderer) and the program's names and version.
void prepare(const QString &version);

// Runs the program in `app` until it quits and returns its exit code: hands
// over to an instance already running, or starts the tray, capture and the
// windows.
int run(QApplication &app);

} // namespace Shell
