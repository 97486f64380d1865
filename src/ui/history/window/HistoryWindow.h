#pragma once

#include "history/HistoryTypes.h"
#include "ui/kit/ViewHost.h"

#include <QSize>

// The history window's view: ModalWindowView over a ModalWindowViewModel,
// which holds a MainWindowViewModel on a store context of its own and the
// paste stack's PasteStackViewModel, all made for the window's host.
namespace HistoryWindow {

inline constexpr QSize size{1280, 800};

// `sidebar` is the library row the window starts on.
ViewSpec viewSpec(SidebarSelection::Case sidebar = SidebarSelection::Case::all);

} // namespace HistoryWindow
