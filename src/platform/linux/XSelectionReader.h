#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

// Reads the CLIPBOARD selection from whichever X client owns it, over an X
// connection of its own and within time limits, so that an owner that never
// answers holds up nobody. Meant to run off the main thread.
namespace XSelectionReader {

struct Limits {
    int answerMs = 2000;   // longest wait for one answer (or one chunk) of the owner
    int totalMs = 10000;   // longest time for the whole read
    // The most bytes read of one type; the transfer is given up past it.
    std::function<qint64(const QString &mimeType)> maxBytes = [](const QString &) { return qint64(64) << 20; };
};

struct Entry {
    QString mimeType;
    QByteArray bytes;
    // The size the owner announced, or at least what it sent, when that is
    // more than `bytes` holds (the read stopped at the limit); else -1.
    qint64 fullSize = -1;

    bool isCut() const { return fullSize > bytes.size(); }
};
using Entries = QList<Entry>;

// The MIME types among `wanted` that the owner offers, in the owner's order,
// with their bytes. Types the owner fails to deliver in time are left out;
// a type over its limit comes with its first bytes and its full size.
// X names map onto MIME types: UTF8_STRING is "text/plain;charset=utf-8" (and
// is read for it where both are offered),
// STRING (Latin-1, converted to UTF-8) is "text/plain" when no "text/plain" is
// offered. `cancelled` is polled while waiting; once it is true the read ends.
Entries read(const QStringList &wanted, const Limits &limits, const std::function<bool()> &cancelled = {});

// The MIME type an X target name stands for (empty when it stands for none).
QString mimeTypeForTarget(const QString &target);

} // namespace XSelectionReader
