#pragma once

#include "ui/kit/ViewHost.h"

// The shell's views of the tray popover and the quick-paste panel:
//   delegate.setView(AppDelegate::View::Popover, PickerViews::popover());
namespace PickerViews {

// MenuBarPopoverView over a MenuBarPopoverViewModel; closing is the host's.
ViewSpec popover();
// HUDView over a QuickPasteViewModel.
ViewSpec quickPaste();

} // namespace PickerViews
