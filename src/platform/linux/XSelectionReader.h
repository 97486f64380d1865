#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <xcb/xcb.h>

#include <functional>
#include <memory>
#include <optional>

// Reads the CLIPBOARD selection from whichever X client owns it, on a thread
// and an X connection of its own, as each owner takes the clipboard, so that
// an owner that never answers holds up nobody (not the program, not the next
// copy).
//
// The owner is treated as ICCCM asks: one request at a time, each answer
// matched on requestor, selection, target and property, each request stamped
// with the time of the change that made it; an incremental (INCR) transfer
// is read to its end, or given up without asking for more. A copy replaced
// while it is read (another program copied, or the same one again) is asked
// for nothing more: the new owner would answer; what its owner was already
// asked for is still taken in while it goes on with it, and the next copy is
// read meanwhile. A window an owner may still write to (a request given up
// before its answer, a piece asked for) is kept until the owner is done with
// it or gone, also past the program's end.
namespace XSelectionReader {

struct Limits {
    // The most bytes read of one type; an incremental transfer is given up past it.
    std::function<qint64(const QString &mimeType)> maxBytes = [](const QString &) { return qint64(64) << 20; };
    // Whether the first bytes of a type over its limit are of use (a text cut
    // short is, a cut picture is not). Where not, a copy known to be over it
    // (by the size its answer names) is read no further.
    std::function<bool(const QString &mimeType)> keepsHead = [](const QString &) { return true; };
    // A copy replaced while it was read: what its owner had been asked for
    // is still taken in while the owner goes on with it: a request is given
    // up when no answer came this long after it was made, a transfer under
    // way when no piece came this long after the last (the copies after it
    // wait meanwhile).
    int replacedAnswerMs = 3000;
    int replacedIdleMs = 10000;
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

// What was read of one copy: the MIME types wanted that the owner offers, in
// the owner's order, with their bytes. Types the owner refuses are left out;
// a type over its limit comes with its first bytes (where they are of use)
// and its full size, or at least the size known.
struct Copy {
    Entries entries;
    // The copy was replaced, or its owner went, before every type was read:
    // `entries` holds the types read by then.
    bool replaced = false;
    // Nothing of it could be read before it was replaced.
    bool lost() const { return replaced && entries.isEmpty(); }
};

// The MIME type an X target name stands for (empty when it stands for none).
// X names map onto MIME types: UTF8_STRING is "text/plain;charset=utf-8" (and
// is read for it where both are offered), STRING (Latin-1, converted to UTF-8)
// is "text/plain" when no "text/plain" is offered.
QString mimeTypeForTarget(const QString &target);

class Reader
{
public:
    // Called on the reader's thread for every new owner of the clipboard, in
    // the order the server made them (none: it was emptied, or its owner
    // went). Returns the id under which the copy is read, or nothing to leave
    // it unread.
    using Noticed = std::function<std::optional<qint64>(xcb_window_t owner)>;
    // Called on the reader's thread once a copy is read (or lost), once for
    // every id. Copies read side by side (one replaced while it was read,
    // and the next) may be told of out of order.
    using Done = std::function<void(qint64 id, const Copy &copy)>;

    Reader(QStringList wanted, Limits limits, Noticed noticed, Done done);
    ~Reader();
    Reader(const Reader &) = delete;
    Reader &operator=(const Reader &) = delete;

    // Connects and starts the thread; false without a display. New owners
    // are told of from then on when the server can tell of them (watches()).
    bool start();
    bool watches() const;
    // Reads what the clipboard holds now, under `id`. Where new owners are
    // not told of, reads begun before are given up; where they are, a copy
    // is read once, whether its owner is told of before or after.
    void readNow(qint64 id);
    // Ends reading; nothing more is told. Windows whose owner may still
    // write to them are kept (by a small process of their own, which ends
    // once their owners are done or gone) until it has.
    void stop();

    // Windows kept for owners that may still write to them (or have left a
    // transfer under way), beyond those of the reads under way.
    int keptWindows() const;

    struct Engine;

private:
    std::unique_ptr<Engine> d;
};

} // namespace XSelectionReader
