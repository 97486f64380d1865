#pragma once

#include "ui/themes/ThemeSheet.h"
#include "ui/kit/ViewHost.h"

class ThemeSettingsModel;

// A theme sheet drawn alone over a model of its own (the view runner).
namespace ThemeSamples {

// `prepare` runs on the model once the sheet is set (to open a popover, …).
ViewSpec sheet(std::function<ThemeSheet::Value()> makeValue,
               std::function<void(ThemeSettingsModel &)> prepare = {});

} // namespace ThemeSamples
