#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Reading a file named by someone else (a file list on the clipboard, a
// folder the user fills) without ever waiting on it: only a regular file (a
// symbolic link to one included) is opened, never a FIFO, socket or device,
// and never more than a given number of bytes is read.
namespace RegularFile {

// The file's bytes, or nothing with `error` saying why (a plain sentence).
// A file over maxBytes is refused unless `prefix` is set, when its first
// maxBytes bytes are returned.
std::optional<QByteArray> read(const QString &path, qint64 maxBytes, QString *error = nullptr, bool prefix = false);

// Whether the path names a regular file (links followed), without opening it.
bool isRegular(const QString &path);

} // namespace RegularFile
