#pragma once

#include <QString>

#include <functional>

// Diagnostics are plain lines on standard output, each starting with the emoji
// of its kind; the code viewer's timing lines go to standard error.
namespace Diagnostics {

// Writes one line (a newline is added) to standard output and flushes it.
void print(const QString &line);

// Writes one line to standard error (the code viewer's "[CB] " lines).
void printError(const QString &line);

// Tests capture what is printed: while a sink is installed every line also
// reaches it (from any thread). Pass an empty function to remove it.
using Sink = std::function<void(const QString &line, bool toError)>;
void setSink(Sink sink);

} // namespace Diagnostics
