#pragma once

#include <QUrl>

class QTemporaryDir;

namespace testsupport {

// Registers the QML module of every view area, as the program does before
// its first engine (once; later calls do nothing). Tests that show a view
// link qb_testsupport_views and call it before making the view.
void registerViewModules();

// A plain grey view written into `dir`, for tests whose history window's
// view does not matter; its URL (empty when it could not be written).
QUrl standInHistoryView(const QTemporaryDir &dir);

} // namespace testsupport
