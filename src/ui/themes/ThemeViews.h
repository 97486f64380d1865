#pragma once

#include "ThemeSheet.h"
#include "ViewHost.h"

// A theme sheet drawn alone over a model of its own (the view runner).
namespace ThemeViews {

ViewSpec sheet(std::function<ThemeSheet::Value()> makeValue);

} // namespace ThemeViews
