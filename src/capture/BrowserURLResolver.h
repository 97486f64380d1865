#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Finds the address of the page a copy in a browser came from, by reading the
// browser's accessibility tree (BrowserAddressReader) off the main thread
// within a time limit.
namespace BrowserURLResolver {

// How a browser's address is read:
// appleScript: the browser is asked by its identifier, in front or not (the
//   Chromium family, whose whole tree is readable);
// accessibility: the focused window of the process that is in front is
//   walked (the Firefox and Opera families).
enum class Method { appleScript, accessibility };

// The method for a browser's identifier (its desktop-file id, or its WM_CLASS
// class when it has no desktop entry); nothing for any other application.
std::optional<Method> method(const QString &bundleID);

// The identifiers of the browsers read by the first method, in table order.
QStringList appleScriptBrowsers();

// Asks for the address on the resolver's own worker thread and calls
// `completion` exactly once, on the main thread, with a normalised address or
// nothing: after at most `timeout` seconds, earlier when the reader answers.
// `pid` is the process in front when it is the source browser. Main thread.
void resolve(const QString &bundleID, std::optional<qint64> pid, double timeout,
             std::function<void(std::optional<QString>)> completion);

// Ends the reads that resolve() started, before what they use goes (the
// reader, and whoever asked): reads not yet made are dropped, the one under
// way is told to stop, and this returns once it has (within one question to
// the browser). Their completions are still called, with nothing, by their
// deadlines. Main thread.
void endReads();

// Trims the text, refuses it when empty or when it holds a space, puts
// "https://" in front when it has no "://", and keeps it when it parses as an
// http or https URL whose host contains a dot or is "localhost".
std::optional<QString> normalize(const std::optional<QString> &text);

// The names of the running browsers whose address is read, in table order.
// The desktop asks no permission to read them. Blocking; never on the main
// thread.
QStringList requestAccessForRunningBrowsers();

} // namespace BrowserURLResolver
