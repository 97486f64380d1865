#pragma once

#include "ui/kit/ViewHost.h"

// The sheets over the demo history: the add-tag popover, the edit sheet and
// the smart-collection editor, each in the state named by `state`.
namespace SheetSamples {
// "typed" (a name and a colour chosen) or "duplicate" (a name already on the clip).
ViewSpec addTag(const QString &state);
// "rich" (a rich-text clip, edited) or "refused" (a save the store refused).
ViewSpec editSheet(const QString &state);
// "new" (nothing typed) or "edit" (a collection with every filter set).
ViewSpec collectionEditor(const QString &state);
} // namespace SheetSamples
