#pragma once

namespace testsupport {

// Registers the QML module of every view area, as the program does before
// its first engine (once; later calls do nothing). Tests that show a view
// link qb_testsupport_views and call it before making the view.
void registerViewModules();

} // namespace testsupport
