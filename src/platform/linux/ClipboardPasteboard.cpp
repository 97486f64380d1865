#include "Diagnostics.h"
#include "Pasteboard.h"
#include "XClipboardManager.h"
#include "XConnection.h"
#include "XSelectionReader.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHash>
#include <QMimeData>
#include <QThreadPool>

#include <atomic>

namespace {

// The CLIPBOARD selection. QClipboard tells of every change and writes; the
// contents of another program's clipboard are read ahead on a worker thread
// over an X connection of its own, as long as the owner keeps the clipboard (a
// blocking QClipboard read would stall the whole program for as long as a slow
// owner takes, and give up on it after a few seconds).
// The change count goes up once that read is done, so whoever sees the new
// count also sees the new contents, and the main thread never waits.
class ClipboardPasteboard final : public Pasteboard
{
public:
    ClipboardPasteboard()
    {
        m_pool.setMaxThreadCount(1);
        m_readsX = QGuiApplication::platformName() == u"xcb";
        if (m_readsX)
            m_requestor = std::make_unique<XSelectionReader::Requestor>();
        if (auto *cb = QGuiApplication::clipboard()) {
            connect(cb, &QClipboard::changed, this, [this](QClipboard::Mode mode) {
                if (mode != QClipboard::Clipboard || m_writing)
                    return;
                // Qt also reports news about earlier owners that arrive after
                // our own write; while our data is up, nothing changed.
                auto *board = QGuiApplication::clipboard();
                if (m_ownData && board->ownsClipboard() && board->mimeData(QClipboard::Clipboard) == m_ownData)
                    return;
                contentsChanged();
            });
            // What is on the clipboard at start is readable, without a change.
            if (m_readsX && !cb->ownsClipboard())
                startRead(++*m_generation);
            else
                m_entries = localEntries();
        }
        if (m_readsX) {
            m_manager = new XClipboardManager([this] { return m_pending > 0; }, this);
            connect(m_manager, &XClipboardManager::ownerQuit, this, &Pasteboard::ownerQuit);
            // The role goes before the program's own clipboard does.
            connect(qApp, &QCoreApplication::aboutToQuit, m_manager, &XClipboardManager::stop);
        }
    }

    ~ClipboardPasteboard() override
    {
        if (m_manager)
            m_manager->stop();
        ++*m_generation;
        m_pool.waitForDone();
    }

    qint64 changeCount() const override { return m_changeCount; }
    qint64 noticedChangeCount() const override { return m_changeCount + m_pending; }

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
        bool taken = false;
        for (int attempt = 0; attempt < 3 && !taken; ++attempt) {
            if (attempt > 0)
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
            auto *md = new QMimeData;
            for (const Entry &e : entries)
                md->setData(e.first, e.second);
            m_writing = true;
            cb->setMimeData(md, QClipboard::Clipboard);
            m_writing = false;
            m_ownData = md;
            // Offscreen and similar platforms keep the data in process without
            // claiming ownership; what was set is what the clipboard holds then.
            taken = !m_readsX || (cb->ownsClipboard() && ownedAtServer());
        }
        if (!taken) {
            m_ownData = nullptr;
            return false;
        }
        ++*m_generation;  // a read still under way is out of date now
        ++m_pending;
        m_ownsContents = true;
        Q_EMIT changeNoticed();
        publish(entries);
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
        ++m_pending;
        const quint64 generation = ++*m_generation;
        auto *cb = QGuiApplication::clipboard();
        if (!cb->ownsClipboard())
            m_ownData = nullptr;
        m_ownsContents = cb->ownsClipboard();
        Q_EMIT changeNoticed();
        if (!m_readsX || cb->ownsClipboard()) {
            publish(localEntries());
            return;
        }
        startRead(generation);
    }

    void startRead(quint64 generation)
    {
        const auto current = m_generation;
        m_pool.start([this, current, generation] {
            XSelectionReader::Limits limits;
            limits.maxBytes = &Pasteboard::readLimit;
            XSelectionReader::Entries read =
                m_requestor->read(readableTypes(), limits, [current, generation] { return *current != generation; });
            QMetaObject::invokeMethod(
                this,
                [this, generation, read = std::move(read)] {
                    if (*m_generation == generation)
                        publishRead(read);
                },
                Qt::QueuedConnection);
        });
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
    // use) is left out, and a line says so.
    void publishRead(const XSelectionReader::Entries &read)
    {
        QList<Entry> entries;
        QHash<QString, qint64> fullSizes;
        QStringList overLimit;
        for (const XSelectionReader::Entry &e : read) {
            if (e.isCut() && e.mimeType != PasteboardType::utf8String && e.mimeType != PasteboardType::string) {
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
        publish(entries, fullSizes, overLimit);
    }

    void publish(const QList<Entry> &entries, const QHash<QString, qint64> &fullSizes = {},
                 const QStringList &overLimit = {})
    {
        m_entries = entries;
        m_fullSizes = fullSizes;
        m_overLimit = overLimit;
        m_changeCount += m_pending;
        m_pending = 0;
        Q_EMIT changed();
    }

    // Its windows outlive a read: an owner may still be writing to them.
    std::unique_ptr<XSelectionReader::Requestor> m_requestor;
    QThreadPool m_pool;  // after the requestor: its reads end first
    std::shared_ptr<std::atomic<quint64>> m_generation = std::make_shared<std::atomic<quint64>>(0);
    QList<Entry> m_entries;
    QHash<QString, qint64> m_fullSizes;  // texts read only in part
    QStringList m_overLimit;             // types left out for their size
    qint64 m_changeCount = 0;
    qint64 m_pending = 0;
    const QMimeData *m_ownData = nullptr;  // what our last write put up (owned by QClipboard)
    XClipboardManager *m_manager = nullptr;
    bool m_readsX = false;
    bool m_writing = false;
    bool m_ownsContents = false;
};

} // namespace

std::unique_ptr<Pasteboard> Pasteboard::createDefault() { return std::make_unique<ClipboardPasteboard>(); }
