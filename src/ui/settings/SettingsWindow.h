#pragma once

#include "SettingsTab.h"
#include "ui/kit/ViewHost.h"

// The settings window's view: SettingsView over a SettingsViewModel of the
// shared settings, the login item and the host's updater, showing `tab`.
namespace SettingsWindow {
ViewSpec viewSpec(SettingsTab tab = SettingsTab::general);
}
