#pragma once

#include "CodeColorRun.h"

#include <QStringView>

#include <optional>

// Reads the markup highlight.js makes (the code with span elements naming
// token kinds, and character references) back into the code and its colour
// runs. Pure; callable on any thread.
namespace CodeHTMLParser {

// The runs of `markup`, in order and never overlapping; nothing when the
// markup is malformed (a "<" without ">", a stray closing tag, an element
// left open) or does not rebuild `expected` exactly.
std::optional<CodeColorRuns> parse(QStringView markup, QStringView expected);

// The role a class attribute names: none lets the text keep the role of the
// enclosing element, plain switches it back to the base colour.
std::optional<CodeTokenRole> roleForClass(QStringView classValue);

} // namespace CodeHTMLParser
