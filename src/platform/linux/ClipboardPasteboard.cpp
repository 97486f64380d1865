#include "Diagnostics.h"
#include "Pasteboard.h"
#include "XClipboardManager.h"
#include "XConnection.h"
#include "XSelectionReader.h"

#include <QAbstractNativeEventFilter>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHash>
#include <QMap>
#include <QMimeData>

#include <atomic>
#include <memory>

#include <xcb/xcb.h>
#include <xcb/xfixes.h>

namespace {

// A text over its read limit is kept cut; the first bytes of anything else
// (a picture, a document) are no use.
bool keptCut(const QString &mimeType)
{
    return mimeType == PasteboardType::utf8String || mimeType == PasteboardType::string;
}

// Lowers a count of writes ahead by one, never below zero.
void countDown(std::atomic<int> &ahead)
{
    int n = ahead.load();
    while (n > 0 && !ahead.compare_exchange_weak(n, n - 1)) {
    }
}

// Qt's text fields (TextInput, TextEdit) keep whether they could paste by
// asking the clipboard for its formats each time it changes: on the main
// thread, a round trip through the clipboard's owner (up to 5 s for an owner
// that hangs), for every field alive. Nothing of the program reads that (a
// paste reads the clipboard as it is made), so their watches are cut just
// before Qt tells of each change.
void cutTextFieldWatches()
{
    if (auto *cb = QGuiApplication::clipboard())
        QObject::disconnect(cb, SIGNAL(dataChanged()), nullptr, nullptr);
}

// Sees the X events that make Qt tell of a change of the clipboard before Qt
// does: another owner (XFixes), the selection lost.
class TextFieldWatchCutter final : public QAbstractNativeEventFilter
{
public:
    explicit TextFieldWatchCutter(xcb_connection_t *c)
    {
        const xcb_query_extension_reply_t *ext = c ? xcb_get_extension_data(c, &xcb_xfixes_id) : nullptr;
        if (ext && ext->present)
            m_ownerChange = ext->first_event + XCB_XFIXES_SELECTION_NOTIFY;
    }

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const int event = static_cast<const xcb_generic_event_t *>(message)->response_type & 0x7f;
        if (event == XCB_SELECTION_CLEAR || event == m_ownerChange)
            cutTextFieldWatches();
        return false;
    }

private:
    int m_ownerChange = -1;
};

// The CLIPBOARD selection. QClipboard tells of our own changes and writes;
// another program's copy is noticed and read on a thread and an X connection
// of the reader's own, as it is made (a blocking QClipboard read would stall
// the whole program for as long as a slow owner takes, and give up on it after
// a few seconds). The change count goes up once that read is done, so whoever
// sees the new count also sees the new contents, and the main thread never
// waits. The copies read are handed on in the order they were made, one at a
// time, each once the one before has been looked at: a copy replaced while
// the main thread was busy, or while it was still being read, is not lost.
class ClipboardPasteboard final : public Pasteboard
{
public:
    ClipboardPasteboard()
    {
        m_readsX = QGuiApplication::platformName() == u"xcb";
        if (m_readsX) {
            auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
            m_cutter = std::make_unique<TextFieldWatchCutter>(x11 ? x11->connection() : nullptr);
            qApp->installNativeEventFilter(m_cutter.get());
            startReading();
        }
        if (auto *cb = QGuiApplication::clipboard()) {
            connect(cb, &QClipboard::changed, this, [this](QClipboard::Mode mode) {
                if (mode != QClipboard::Clipboard || m_writing)
                    return;
                // Qt also reports news about earlier owners that arrive after
                // our own write; while our data is up, nothing changed.
                auto *board = QGuiApplication::clipboard();
                if (m_ownData && board->ownsClipboard() && board->mimeData(QClipboard::Clipboard) == m_ownData)
                    return;
                // Another program's copies are the reader's (Qt may still
                // take the clipboard for its own a moment after it lost it).
                if (m_reader && m_reader->watches() && !(board->ownsClipboard() && ownedAtServer()))
                    return;
                contentsChanged();
            });
            // What is on the clipboard at start is readable, without a change.
            if (m_readsX && !cb->ownsClipboard())
                startRead(0);
            else
                m_entries = localEntries();
        }
        if (m_readsX) {
            m_manager = new XClipboardManager([this] { return *m_generation > m_changeCount; }, this);
            connect(m_manager, &XClipboardManager::ownerQuit, this, &Pasteboard::ownerQuit);
            // The role goes before the program's own clipboard does.
            connect(qApp, &QCoreApplication::aboutToQuit, m_manager, &XClipboardManager::stop);
            connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
                if (m_reader)
                    m_reader->stop();
            });
        }
    }

    ~ClipboardPasteboard() override
    {
        if (m_cutter && qApp)
            qApp->removeNativeEventFilter(m_cutter.get());
        if (m_manager)
            m_manager->stop();
        ++*m_generation;
        if (m_reader)
            m_reader->stop();
    }

    qint64 changeCount() const override { return m_changeCount; }
    qint64 noticedChangeCount() const override { return m_noticed; }

    QStringList types() const override
    {
        QStringList out;
        for (const Entry &e : m_entries)
            out.append(e.first);
        return out;
    }

    std::optional<QByteArray> data(const QString &mimeType) const override
    {
        for (const Entry &e : m_entries)
            if (e.first == mimeType)
                return e.second;
        return std::nullopt;
    }

    std::optional<qint64> fullSize(const QString &mimeType) const override
    {
        if (const auto it = m_fullSizes.constFind(mimeType); it != m_fullSizes.cend())
            return *it;
        return std::nullopt;
    }

    QStringList typesOverLimit() const override { return m_overLimit; }
    bool replacedBeforeRead() const override { return m_replacedBeforeRead; }

    bool write(const QList<Entry> &entries) override
    {
        auto *cb = QGuiApplication::clipboard();
        if (!cb)
            return false;
        // The X server refuses the selection to a request stamped earlier than
        // the last change of owner; Qt stamps with the time of the last event
        // it handled, so when another program took the clipboard (or emptied
        // it) a moment ago, let Qt see that news and try again. Qt takes its
        // own request for done: the server is asked who owns it.

        // The owners the reader tells of until it comes to this write's own
        // came before it.
        const bool told = m_reader && m_reader->watches();
        if (told)
            ++*m_ownWritesAhead;
        bool taken = false;
        for (int attempt = 0; attempt < 3 && !taken; ++attempt) {
            if (attempt > 0)
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
            auto *md = new QMimeData;
            for (const Entry &e : entries)
                md->setData(e.first, e.second);
            m_writing = true;
            cutTextFieldWatches();
            cb->setMimeData(md, QClipboard::Clipboard);
            m_writing = false;
            m_ownData = md;
            // Offscreen and similar platforms keep the data in process without
            // claiming ownership; what was set is what the clipboard holds then.
            taken = !m_readsX || (cb->ownsClipboard() && ownedAtServer());
        }
        if (!taken) {
            if (told)
                countDown(*m_ownWritesAhead);
            m_ownData = nullptr;
            return false;
        }
        const qint64 serial = ++*m_generation;  // a read still under way is out of date now
        m_noticed = serial;
        m_ownsContents = true;
        Q_EMIT changeNoticed();
        publish(entries, serial);
        return true;
    }

    void setManaging(bool on) override
    {
        if (!m_manager)
            return;
        if (on)
            m_manager->start();
        else
            m_manager->stop();
    }

    bool ownsContents() const override { return m_ownsContents; }

    bool hasOwner() const override { return m_manager ? m_manager->clipboardHasOwner() : Pasteboard::hasOwner(); }

    // On X, other programs' copies reach QClipboard only through XFixes;
    // elsewhere the clipboard is the program's own.
    bool reportsChanges() const override { return !m_readsX || XClipboardManager::serverReportsOwnerChanges(); }

    bool writeSelection(const QList<Entry> &entries) override
    {
        auto *cb = QGuiApplication::clipboard();
        if (!cb || !cb->supportsSelection())
            return false;
        auto *md = new QMimeData;
        for (const Entry &e : entries)
            md->setData(e.first, e.second);
        cutTextFieldWatches();
        cb->setMimeData(md, QClipboard::Selection);
        return cb->ownsSelection() || !m_readsX;
    }

private:
    // Whether the server names one of Qt's windows as the clipboard's owner.
    bool ownedAtServer() const
    {
        auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        if (!m_manager || !x11 || !x11->connection() || !XConnection::shared())
            return true;  // nothing to ask: Qt's word stands
        const xcb_setup_t *setup = xcb_get_setup(x11->connection());
        const xcb_window_t owner = m_manager->clipboardOwner();
        return owner != XCB_NONE && (owner & ~setup->resource_id_mask) == setup->resource_id_base;
    }

    void contentsChanged()
    {
        const qint64 serial = ++*m_generation;
        m_noticed = serial;
        auto *cb = QGuiApplication::clipboard();
        if (!cb->ownsClipboard())
            m_ownData = nullptr;
        m_ownsContents = cb->ownsClipboard();
        Q_EMIT changeNoticed();
        if (!m_readsX || cb->ownsClipboard()) {
            publish(localEntries(), serial);
            return;
        }
        startRead(serial);
    }

    // Another program's copies, noticed on the reader's thread: each change
    // is counted at once, and the copy read while its owner holds the
    // clipboard (and taken in as far as it was asked for once it is replaced).
    void startReading()
    {
        auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        if (!x11 || !x11->connection())
            return;
        const xcb_setup_t *setup = xcb_get_setup(x11->connection());
        const quint32 ownBase = setup->resource_id_base, ownMask = setup->resource_id_mask;
        XSelectionReader::Limits limits;
        limits.maxBytes = &Pasteboard::readLimit;
        limits.keepsHead = &keptCut;
        auto noticedOwner = [this, ownBase, ownMask, ahead = m_ownWritesAhead](xcb_window_t owner) -> std::optional<qint64> {
            // Our own copies are told of by Qt, with their data at hand.
            if (owner != XCB_NONE && (owner & ~ownMask) == ownBase) {
                countDown(*ahead);
                return std::nullopt;
            }
            // Told late (this thread was kept from running): our own write
            // has replaced it already.
            if (ahead->load() > 0)
                return std::nullopt;
            const qint64 serial = ++*m_generation;
            QMetaObject::invokeMethod(this, [this, serial] { noticed(serial); }, Qt::QueuedConnection);
            if (owner != XCB_NONE)
                return serial;
            // Emptied, or its owner went: nothing to read.
            QMetaObject::invokeMethod(this, [this, serial] { received(serial, {}); }, Qt::QueuedConnection);
            return std::nullopt;
        };
        auto read = [this](qint64 id, const XSelectionReader::Copy &copy) {
            QMetaObject::invokeMethod(this, [this, id, copy] { received(id, copy); }, Qt::QueuedConnection);
        };
        m_reader = std::make_unique<XSelectionReader::Reader>(readableTypes(), limits, noticedOwner, read);
        if (!m_reader->start())
            m_reader.reset();
    }

    void noticed(qint64 serial)
    {
        if (serial <= m_noticed)
            return;  // our own write came since
        m_noticed = serial;
        m_ownData = nullptr;
        m_ownsContents = false;
        m_awaited.append(serial);
        Q_EMIT changeNoticed();
    }

    void received(qint64 serial, const XSelectionReader::Copy &copy)
    {
        // Read ahead of any news of changes (what was there at start, or a
        // change only Qt told of): the contents unless a change came since.
        if (serial == 0 || !m_reader->watches()) {
            if (*m_generation == serial)
                publishRead(copy, serial);
            return;
        }
        if (serial <= m_changeCount)
            return;  // our own write replaced it
        m_reads.insert(serial, copy);
        handOnRead();
    }

    // The copies read, in the order they were made (one still being read
    // holds up those after it), each once whoever looks at a change has
    // looked at the one before (they are told in a queued call, which comes
    // first).
    void handOnRead()
    {
        while (!m_handingOn && !m_awaited.isEmpty()) {
            const qint64 serial = m_awaited.first();
            if (serial <= m_changeCount) {
                m_awaited.removeFirst();  // our own write replaced it
                m_reads.remove(serial);
                continue;
            }
            const auto it = m_reads.find(serial);
            if (it == m_reads.end())
                return;
            const XSelectionReader::Copy copy = *it;
            m_reads.erase(it);
            m_awaited.removeFirst();
            m_handingOn = true;
            publishRead(copy, serial);
            QMetaObject::invokeMethod(this, [this] {
                m_handingOn = false;
                handOnRead();
            }, Qt::QueuedConnection);
        }
    }

    // `generation`: the change read (0: what was there at start).
    void startRead(qint64 generation)
    {
        if (m_reader)
            m_reader->readNow(generation);
    }

    QList<Entry> localEntries() const
    {
        QList<Entry> out;
        const QMimeData *md = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
        if (!md)
            return out;
        const QStringList wanted = readableTypes();
        for (const QString &format : md->formats())
            if (wanted.contains(format))
                out.append({format, md->data(format)});
        return out;
    }

    // What another program offers. A text over its limit is kept cut, with
    // its full size; anything else over it (a cut image or document is no
    // use) is left out, and a line says so. Of a copy replaced while it was
    // read, the types read by then.
    void publishRead(const XSelectionReader::Copy &read, qint64 serial)
    {
        QList<Entry> entries;
        QHash<QString, qint64> fullSizes;
        QStringList overLimit;
        for (const XSelectionReader::Entry &e : read.entries) {
            if (e.isCut() && !keptCut(e.mimeType)) {
                Diagnostics::print(QStringLiteral("⚠️ Not reading %1 from the clipboard: it is larger than %2 MB")
                                       .arg(e.mimeType)
                                       .arg(readLimit(e.mimeType) >> 20));
                overLimit.append(e.mimeType);
                continue;
            }
            if (e.isCut())
                fullSizes.insert(e.mimeType, e.fullSize);
            entries.append({e.mimeType, e.bytes});
        }
        if (read.replaced && !read.lost()) {
            QStringList types;
            for (const Entry &e : std::as_const(entries))
                types.append(e.first);
            Diagnostics::print(QStringLiteral("ℹ️ A copy was replaced while it was read; what was read of it: ")
                               + types.join(QStringLiteral(", ")));
        }
        publish(entries, serial, fullSizes, overLimit, read.lost());
    }

    // `serial`: the change these are the contents of (0: what was there at start).
    void publish(const QList<Entry> &entries, qint64 serial, const QHash<QString, qint64> &fullSizes = {},
                 const QStringList &overLimit = {}, bool replacedBeforeRead = false)
    {
        m_entries = entries;
        m_fullSizes = fullSizes;
        m_overLimit = overLimit;
        m_replacedBeforeRead = replacedBeforeRead;
        m_changeCount = std::max(m_changeCount, serial);
        Q_EMIT changed();
    }

    std::unique_ptr<XSelectionReader::Reader> m_reader;
    // The last change counted (noticed here, on the reader's thread or by
    // our own write); a read of an earlier one is out of date.
    std::shared_ptr<std::atomic<qint64>> m_generation = std::make_shared<std::atomic<qint64>>(0);
    // Our writes the reader has not yet seen take the clipboard.
    std::shared_ptr<std::atomic<int>> m_ownWritesAhead = std::make_shared<std::atomic<int>>(0);
    QList<qint64> m_awaited;                       // other programs' changes not yet handed on, in order
    QMap<qint64, XSelectionReader::Copy> m_reads;  // read, not yet handed on
    bool m_handingOn = false;
    qint64 m_noticed = 0;  // the last change noticed on this thread
    QList<Entry> m_entries;
    QHash<QString, qint64> m_fullSizes;  // texts read only in part
    QStringList m_overLimit;             // types left out for their size
    bool m_replacedBeforeRead = false;
    qint64 m_changeCount = 0;
    const QMimeData *m_ownData = nullptr;  // what our last write put up (owned by QClipboard)
    XClipboardManager *m_manager = nullptr;
    std::unique_ptr<TextFieldWatchCutter> m_cutter;
    bool m_readsX = false;
    bool m_writing = false;
    bool m_ownsContents = false;
};

} // namespace

std::unique_ptr<Pasteboard> Pasteboard::createDefault() { return std::make_unique<ClipboardPasteboard>(); }
