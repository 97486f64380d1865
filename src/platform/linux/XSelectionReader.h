#pragma once

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// Reads the CLIPBOARD selection from whichever X client owns it, over an X
// connection of its own, so that an owner that never answers holds up nobody.
// Meant to run off the main thread.
//
// The owner is treated as ICCCM asks: one request at a time, each answer
// matched on requestor, selection, target and property; an incremental (INCR)
// transfer is read to its end, or given up without asking for more; and a
// window the owner may still write to (a request given up before its answer,
// a transfer given up half-way) is kept until the owner is done with it or
// gone, never destroyed under a writing owner (not even when the program
// ends: such windows outlive its connection).
namespace XSelectionReader {

struct Limits {
    // The most bytes read of one type; an incremental transfer is given up past it.
    std::function<qint64(const QString &mimeType)> maxBytes = [](const QString &) { return qint64(64) << 20; };
    // A window left with a transfer under way is kept until its owner has
    // been idle this long (owners give such transfers up after some seconds:
    // GTK after 30, Qt after 5), or has gone.
    int abandonedIdleMs = 60000;
    // A request given up before its answer came: its window is kept this long
    // for the answer (then idle as above), unless the owner goes first.
    int unansweredKeepMs = 600000;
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

// The MIME type an X target name stands for (empty when it stands for none).
QString mimeTypeForTarget(const QString &target);

// A requestor of the CLIPBOARD selection: one X connection and the windows
// the owners write their answers to, kept from one read to the next. One read
// at a time, from any thread.
class Requestor
{
public:
    Requestor();
    ~Requestor();
    Requestor(const Requestor &) = delete;
    Requestor &operator=(const Requestor &) = delete;

    // The MIME types among `wanted` that the owner offers, in the owner's
    // order, with their bytes. The read waits for the owner's answers as
    // long as it keeps the selection; it ends early, with nothing, when
    // `cancelled` turns true (polled while waiting), when the owner loses the
    // selection, or when the connection breaks. Types the owner refuses are
    // left out; a type over its limit comes with its first bytes and its
    // full size.
    // X names map onto MIME types: UTF8_STRING is "text/plain;charset=utf-8"
    // (and is read for it where both are offered), STRING (Latin-1, converted
    // to UTF-8) is "text/plain" when no "text/plain" is offered.
    Entries read(const QStringList &wanted, const Limits &limits, const std::function<bool()> &cancelled = {});

    // Windows kept for owners that may still write to them.
    int keptWindows() const;

    struct State;

private:
    mutable QMutex m_mutex;
    std::unique_ptr<State> d;
};

} // namespace XSelectionReader
