#pragma once

#include "SnippetEditorViewModel.h"
#include "store/Snippet.h"

class ModelContext;

// The one place a snippet editor's values are written to the store: as a new
// snippet, or into the snippet being edited. The context is saved at once; a
// failure rolls it back and is answered as "Failed to save snippet: …" (empty
// on success). Main thread only.
namespace SnippetWriter {

// `stored`, when given, receives the snippet written.
QString store(ModelContext *context, const SnippetEditorViewModel::Values &values, const SnippetPtr &editing = {},
              SnippetPtr *stored = nullptr);

} // namespace SnippetWriter
