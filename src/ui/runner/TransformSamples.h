#pragma once

#include "ui/kit/ViewHost.h"

#include <QStringList>

#include <functional>

class TransformPickerViewModel;
class TransformResultModel;

// The transform picker and the result panel drawn alone (the view runner):
// the picker over a clip text with its suggestions and recent transforms,
// and the panel over one run.
namespace TransformSamples {

// `recents` are transform identifiers; `setUp` then acts on the picker
// (opens a group, types a search, ...).
ViewSpec picker(const QString &text, const QString &contextLabel, const QStringList &recents,
                const std::function<void(TransformPickerViewModel &)> &setUp = {});
ViewSpec result(const QString &transformId, const QString &before, bool applied);

// The samples the view runner shows: "picker", "picker-case", "picker-lines",
// "picker-codec", "picker-search", "picker-nomatch", "result", "result-applied".
ViewSpec sample(const QString &name);

} // namespace TransformSamples
