#pragma once

#include "ui/kit/ViewHost.h"

#include <QSize>

// The snippet editor sheet on a frame of its own, for the view runner: a new
// snippet, or a stored one being edited, over the host's store.
namespace SnippetSamples {

inline constexpr QSize editorFrame{640, 780};

ViewSpec editorSheet(bool editing);

} // namespace SnippetSamples
