#include "XSelectionReader.h"

#include "Pasteboard.h"
#include "XcbReply.h"

#include <QElapsedTimer>
#include <QHash>
#include <QThread>

#include <xcb/xfixes.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <vector>

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace XSelectionReader {

namespace {

constexpr int kOwnerCheckMs = 500;      // how often the owners of kept windows and replaced copies are looked for
constexpr int kMostKeptWindows = 32;    // past it, the oldest kept window goes (one its owner is idle on first)
constexpr int kMostReplacedReads = 4;   // replaced copies still taken in; past it, the oldest is given up
constexpr int kMostSpareWindows = 2;
constexpr uint32_t kPropertyPiece = 1 << 18;  // a property is read in pieces of 1 MiB (in 32-bit units)
constexpr qint64 kTargetsLimit = 1 << 20;

// Whether the request numbered `a` came after the one numbered `b` (the
// numbers wrap).
bool later(uint32_t a, uint32_t b) { return int32_t(a - b) > 0; }

struct Atoms {
    xcb_atom_t clipboard = XCB_ATOM_NONE, targets = XCB_ATOM_NONE, incr = XCB_ATOM_NONE,
               property = XCB_ATOM_NONE, stamp = XCB_ATOM_NONE;
};

xcb_atom_t intern(xcb_connection_t *c, const QByteArray &name)
{
    XcbReply<xcb_intern_atom_reply_t> r(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(name.size()), name.constData()), nullptr));
    return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
}

bool windowExists(xcb_connection_t *c, xcb_window_t w)
{
    xcb_generic_error_t *error = nullptr;
    XcbReply<xcb_get_window_attributes_reply_t> r(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), &error));
    std::free(error);
    return r != nullptr;
}

// The type and length (in bytes) of a property, without reading it.
std::optional<std::pair<xcb_atom_t, uint32_t>> peek(xcb_connection_t *c, xcb_window_t w, xcb_atom_t atom)
{
    XcbReply<xcb_get_property_reply_t> r(
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, atom, XCB_GET_PROPERTY_TYPE_ANY, 0, 0), nullptr));
    if (!r || r->type == XCB_ATOM_NONE)
        return std::nullopt;
    return std::pair{r->type, r->bytes_after};
}

// While an owner may write to one of the connection's windows, the server
// keeps them when the connection closes, however the program ends (a kill
// included); they then go when the server resets. Else they go with it.
void setRetained(xcb_connection_t *c, bool on)
{
    xcb_set_close_down_mode(c, on ? XCB_CLOSE_DOWN_RETAIN_TEMPORARY : XCB_CLOSE_DOWN_DESTROY_ALL);
}

// Windows left to their owners: a request given up before its answer, a
// piece of a transfer asked for and not yet come, or a transfer left where
// it stood (its owner waits for a deletion that never comes, and writes
// nothing more).
class KeptWindows
{
public:
    enum class State { awaitingAnswer, pieceAsked, idle };

    KeptWindows(xcb_connection_t *c, const Atoms &atoms, const Limits &limits) : c(c), atoms(atoms), limits(limits) {}

    qsizetype size() const { return m_kept.size(); }

    // Whether an owner may still write to one of them.
    bool ownersWriting() const
    {
        return std::any_of(m_kept.cbegin(), m_kept.cend(), [](const Kept &k) { return k.state != State::idle; });
    }

    void keep(xcb_window_t window, xcb_window_t owner, State state)
    {
        Kept k;
        k.window = window;
        k.owner = owner;
        k.state = state;
        k.since.start();
        m_kept.append(k);
        // Told when the owner's window goes: its id may soon name another
        // program's window, so that looking whether it exists says yes.
        const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(c, owner, XCB_CW_EVENT_MASK, &mask);
        while (m_kept.size() > kMostKeptWindows) {
            const auto idle = std::find_if(m_kept.cbegin(), m_kept.cend(), [](const Kept &k) { return k.state == State::idle; });
            release(idle != m_kept.cend() ? idle - m_kept.cbegin() : 0);
        }
    }

    // Takes in what an owner did to a window it was left: a late answer is
    // taken away without asking for more; once the owner is done the window
    // goes. False when the event is for none of them.
    bool note(const xcb_generic_event_t *e)
    {
        const int type = e->response_type & 0x7f;
        xcb_window_t w = XCB_NONE;
        if (type == XCB_DESTROY_NOTIFY) {
            const xcb_window_t gone = reinterpret_cast<const xcb_destroy_notify_event_t *>(e)->window;
            bool any = false;
            for (qsizetype i = m_kept.size() - 1; i >= 0; --i)
                if (m_kept[i].owner == gone) {
                    release(i);
                    any = true;
                }
            return any;
        }
        if (type == XCB_SELECTION_NOTIFY)
            w = reinterpret_cast<const xcb_selection_notify_event_t *>(e)->requestor;
        else if (type == XCB_PROPERTY_NOTIFY)
            w = reinterpret_cast<const xcb_property_notify_event_t *>(e)->window;
        else
            return false;
        const auto it = std::find_if(m_kept.begin(), m_kept.end(), [w](const Kept &k) { return k.window == w; });
        if (it == m_kept.end())
            return false;
        Kept &k = *it;
        const qsizetype i = it - m_kept.begin();
        if (type == XCB_SELECTION_NOTIFY) {
            if (k.state != State::awaitingAnswer)
                return true;
            const auto *n = reinterpret_cast<const xcb_selection_notify_event_t *>(e);
            k.since.restart();
            if (n->property == XCB_ATOM_NONE) {
                release(i);  // refused: nothing more comes
            } else if (n->property != atoms.property) {
                k.state = State::idle;  // answered where it was not asked: left as it is
            } else if (const auto p = peek(c, w, n->property); !p || p->first != atoms.incr) {
                // A whole answer: taken away as a requestor does; the owner is done.
                xcb_delete_property(c, w, n->property);
                release(i);
            } else {
                k.state = State::idle;  // an incremental one: its first piece is never asked for
            }
            return true;
        }
        const auto *p = reinterpret_cast<const xcb_property_notify_event_t *>(e);
        if (k.state == State::pieceAsked && p->state == XCB_PROPERTY_NEW_VALUE && p->atom == atoms.property) {
            k.since.restart();
            const auto value = peek(c, w, atoms.property);
            if (value && value->second == 0) {
                xcb_delete_property(c, w, atoms.property);
                release(i);  // the last, empty piece: the owner is done
            } else {
                k.state = State::idle;  // the piece asked for came; no more is asked
            }
        }
        return true;
    }

    // Lets go of the windows whose owner is done with them or (when
    // `checkOwners`) gone, or has let them be past the limits.
    void tidy(bool checkOwners)
    {
        for (qsizetype i = m_kept.size() - 1; i >= 0; --i) {
            const Kept &k = m_kept[i];
            const qint64 limit = k.state == State::awaitingAnswer ? limits.unansweredKeepMs : limits.abandonedIdleMs;
            if (k.since.hasExpired(limit) || (checkOwners && !windowExists(c, k.owner)))
                release(i);
        }
    }

    // Lets go of those no owner writes to any more.
    void releaseIdle()
    {
        for (qsizetype i = m_kept.size() - 1; i >= 0; --i)
            if (m_kept[i].state == State::idle)
                release(i);
    }

    void releaseAll()
    {
        while (!m_kept.isEmpty())
            release(m_kept.size() - 1);
    }

    // Until the next limit runs out (-1: none).
    int msToNextLimit() const
    {
        qint64 next = -1;
        for (const Kept &k : m_kept) {
            const qint64 limit = k.state == State::awaitingAnswer ? limits.unansweredKeepMs : limits.abandonedIdleMs;
            const qint64 left = qMax<qint64>(0, limit - k.since.elapsed());
            next = next < 0 ? left : qMin(next, left);
        }
        return int(qMin<qint64>(next, std::numeric_limits<int>::max()));
    }

private:
    struct Kept {
        xcb_window_t window = XCB_NONE;
        xcb_window_t owner = XCB_NONE;  // the owner that may write to it
        State state = State::awaitingAnswer;
        QElapsedTimer since;            // since the owner last did something to it
    };

    void release(qsizetype i)
    {
        const xcb_window_t owner = m_kept[i].owner;
        xcb_destroy_window(c, m_kept[i].window);
        m_kept.removeAt(i);
        if (std::none_of(m_kept.cbegin(), m_kept.cend(), [owner](const Kept &k) { return k.owner == owner; })) {
            const uint32_t none = 0;
            xcb_change_window_attributes(c, owner, XCB_CW_EVENT_MASK, &none);
        }
    }

    xcb_connection_t *c;
    Atoms atoms;
    Limits limits;
    QList<Kept> m_kept;
};

// What is left of the program once it has handed its connection over: the
// windows owners still write to, until they are done or gone. Only this
// thread runs here, in a copy of the program forked as it ended; nothing of
// the program's is used but this connection.
[[noreturn]] void keepForOwners(xcb_connection_t *c, KeptWindows &kept)
{
    sigset_t none;
    sigemptyset(&none);
    pthread_sigmask(SIG_SETMASK, &none, nullptr);
    for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGPIPE, SIGUSR1, SIGUSR2})
        std::signal(sig, SIG_DFL);
    prctl(PR_SET_NAME, "quillbox-keeper");
    // No file, socket or pipe of the program's is held open.
    const int fd = xcb_get_file_descriptor(c);
    if ((fd > 0 && close_range(0, unsigned(fd) - 1, 0) != 0) || close_range(unsigned(fd) + 1, ~0U, 0) != 0) {
        rlimit files{};
        const int most = getrlimit(RLIMIT_NOFILE, &files) == 0 ? int(qMin<rlim_t>(files.rlim_cur, 1 << 16)) : 1024;
        for (int other = 0; other < most; ++other)
            if (other != fd)
                ::close(other);
    }

    QElapsedTimer checked;
    checked.start();
    while (!xcb_connection_has_error(c)) {
        const bool checkOwners = checked.hasExpired(kOwnerCheckMs);
        if (checkOwners)
            checked.restart();
        kept.tidy(checkOwners);
        kept.releaseIdle();
        while (xcb_generic_event_t *e = xcb_poll_for_event(c)) {
            XcbReply<xcb_generic_event_t> ev(e);
            kept.note(e);
        }
        kept.releaseIdle();
        if (!kept.ownersWriting())
            break;
        xcb_flush(c);
        const int limit = kept.msToNextLimit();
        pollfd pfd{fd, POLLIN, 0};
        ::poll(&pfd, 1, limit < 0 ? kOwnerCheckMs : qMin(limit, kOwnerCheckMs));
    }
    if (!xcb_connection_has_error(c)) {
        kept.releaseAll();
        setRetained(c, false);
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    }
    _exit(0);
}

} // namespace

QString mimeTypeForTarget(const QString &target)
{
    if (target == u"UTF8_STRING" || target.compare(PasteboardType::utf8String, Qt::CaseInsensitive) == 0)
        return PasteboardType::utf8String;
    if (target == u"STRING")
        return PasteboardType::string;
    if (target.contains(u'/') || target == PasteboardType::passwordManagerHint)
        return target;
    return {};
}

struct Reader::Engine {
    // One request to the owner under way.
    struct Request {
        xcb_atom_t target = XCB_ATOM_NONE;
        QString mimeType;  // empty: the list of targets
        bool latin1 = false;
        qint64 maxBytes = 0;
        bool keepsHead = true;    // the first bytes of a copy over the limit are taken
        uint32_t sequence = 0;    // of the ConvertSelection
        bool answered = false;    // an incremental transfer under way
        bool pieceAsked = false;  // its next piece is on its way
        qint64 announced = 0;
        QByteArray bytes;
    };
    // The read of one copy, on a window of its own.
    struct Read {
        qint64 id = 0;
        bool toldOf = false;     // `id` is that of a new owner told of, not of a readNow()
        QList<qint64> alsoFor;   // readNow() ids this copy answers too
        xcb_window_t window = XCB_NONE;
        xcb_window_t owner = XCB_NONE;
        xcb_timestamp_t time = XCB_CURRENT_TIME;  // the requests' stamp, once known
        // Begun on the server's word of who owns the clipboard (not on news
        // of a change): the number of that request.
        std::optional<uint32_t> ownerAsked;
        bool stamping = false;
        std::optional<Request> request;
        struct Planned {
            xcb_atom_t target;
            QString mimeType;
            bool latin1;
        };
        QList<Planned> plan;  // in the owner's order
        qsizetype next = 0;
        bool planned = false;
        bool complete = false;
        bool replaced = false;
        bool finished = false;
        Entries entries;
        QElapsedTimer active;  // since its request was made, or its owner last did something for it

        // How long a replaced copy's owner is waited for, from `active` on.
        int patienceMs(const Limits &limits) const
        {
            return request && !request->answered ? limits.replacedAnswerMs : limits.replacedIdleMs;
        }
    };

    QStringList wanted;
    Limits limits;
    Noticed noticed;
    Done done;

    xcb_connection_t *c = nullptr;
    xcb_window_t root = XCB_NONE;
    xcb_visualid_t visual = 0;
    Atoms atoms;
    xcb_atom_t windowName = XCB_ATOM_NONE, utf8 = XCB_ATOM_NONE;
    bool xfixes = false;
    uint8_t xfixesEvent = 0;
    std::unique_ptr<KeptWindows> kept;
    std::vector<std::unique_ptr<Read>> reads;
    xcb_window_t watchWindow = XCB_NONE;  // where the news of new owners come to
    QList<xcb_window_t> spare;            // windows no owner writes to
    QHash<xcb_atom_t, QString> atomNames;
    bool retained = false;
    bool broken = false;
    bool ending = false;

    std::unique_ptr<QThread> thread;
    int wake = -1;
    std::mutex mutex;  // guards the two below
    QList<qint64> toReadNow;
    bool stopping = false;
    std::atomic<int> keptCount{0};

    bool connect()
    {
        int screenNumber = 0;
        c = xcb_connect(nullptr, &screenNumber);
        if (xcb_connection_has_error(c))
            return false;
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
        for (int i = 0; i < screenNumber && it.rem; ++i)
            xcb_screen_next(&it);
        if (!it.rem)
            return false;
        root = it.data->root;
        visual = it.data->root_visual;
        atoms.clipboard = intern(c, "CLIPBOARD");
        atoms.targets = intern(c, "TARGETS");
        atoms.incr = intern(c, "INCR");
        atoms.property = intern(c, "QUILLBOX_SELECTION");
        atoms.stamp = intern(c, "QUILLBOX_TIMESTAMP");
        windowName = intern(c, "_NET_WM_NAME");
        utf8 = intern(c, "UTF8_STRING");
        if (!atoms.clipboard || !atoms.targets || !atoms.incr || !atoms.property || !atoms.stamp)
            return false;
        kept = std::make_unique<KeptWindows>(c, atoms, limits);
        const xcb_query_extension_reply_t *ext = xcb_get_extension_data(c, &xcb_xfixes_id);
        if (ext && ext->present) {
            XcbReply<xcb_xfixes_query_version_reply_t> version(
                xcb_xfixes_query_version_reply(c, xcb_xfixes_query_version(c, 2, 0), nullptr));
            if (version && version->major_version >= 2) {
                xfixes = true;
                xfixesEvent = ext->first_event;
                watchWindow = takeWindow();
                xcb_xfixes_select_selection_input(c, watchWindow, atoms.clipboard,
                                                  XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER
                                                      | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY
                                                      | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
            }
        }
        // Selected once the server has answered: no change after start() is missed.
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        return !xcb_connection_has_error(c);
    }

    xcb_window_t takeWindow()
    {
        if (!spare.isEmpty())
            return spare.takeLast();
        const xcb_window_t w = xcb_generate_id(c);
        const uint32_t values[] = {1, XCB_EVENT_MASK_PROPERTY_CHANGE};
        xcb_create_window(c, XCB_COPY_FROM_PARENT, w, root, -10, -10, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, visual,
                          XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
        // Named, so that whoever lists the server's windows knows whose they are.
        static const QByteArray name("Quillbox clipboard reader");
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, uint32_t(name.size()),
                            name.constData());
        if (windowName && utf8)
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, windowName, utf8, 8, uint32_t(name.size()),
                                name.constData());
        return w;
    }

    // A window no owner writes to any more, and no event of ours is on its way to.
    void putBack(xcb_window_t w)
    {
        if (spare.size() < kMostSpareWindows)
            spare.append(w);
        else
            xcb_destroy_window(c, w);
    }

    // ---- the thread ----

    void run()
    {
        QElapsedTimer ownersChecked;
        ownersChecked.start();
        pollfd fds[2] = {{xcb_get_file_descriptor(c), POLLIN, 0}, {wake, POLLIN, 0}};
        for (;;) {
            QList<qint64> now;
            {
                std::lock_guard lock(mutex);
                if (stopping)
                    break;
                now.swap(toReadNow);
            }
            uint64_t woken = 0;
            [[maybe_unused]] const ssize_t n = ::read(wake, &woken, sizeof woken);
            if (!broken) {
                for (qint64 id : now)
                    readNow(id);
                const bool checkOwners = ownersChecked.hasExpired(kOwnerCheckMs);
                if (checkOwners)
                    ownersChecked.restart();
                lookAfter(checkOwners);
                while (xcb_generic_event_t *e = xcb_poll_for_event(c)) {
                    XcbReply<xcb_generic_event_t> ev(e);
                    dispatch(e);
                    reap();
                }
                retainWhileWritten();
                xcb_flush(c);
                keptCount = int(kept->size());
                if (xcb_connection_has_error(c)) {
                    // The display went: nothing more can be read.
                    broken = true;
                    for (const auto &r : reads)
                        finish(*r);
                    reap();
                }
            }
            if (broken)
                ::poll(&fds[1], 1, -1);
            else
                ::poll(fds, 2, nextWakeMs());
        }
        end();
    }

    // How long the thread may sleep: until a replaced copy or a kept
    // window reaches its limit, or their owners are looked for.
    int nextWakeMs() const
    {
        int next = kept->msToNextLimit();
        for (const auto &r : reads) {
            if (!r->replaced)
                continue;
            const int left = int(qMax<qint64>(0, r->patienceMs(limits) - r->active.elapsed()));
            next = next < 0 ? left : qMin(next, left);
        }
        const bool watched = kept->size() > 0 || std::any_of(reads.cbegin(), reads.cend(), [](const auto &r) {
            return r->replaced;
        });
        if (watched)
            next = next < 0 ? kOwnerCheckMs : qMin(next, kOwnerCheckMs);
        return next;
    }

    // Replaced copies whose owner stopped answering, or went, are given up;
    // kept windows are let go of as their owners are done or gone.
    void lookAfter(bool checkOwners)
    {
        for (const auto &r : reads) {
            if (!r->replaced || r->finished)
                continue;
            if (r->active.hasExpired(r->patienceMs(limits)) || (checkOwners && !windowExists(c, r->owner)))
                finish(*r);
        }
        reap();
        kept->tidy(checkOwners);
    }

    void retainWhileWritten()
    {
        const bool writing = kept->ownersWriting() || std::any_of(reads.cbegin(), reads.cend(), [](const auto &r) {
            return r->request && (!r->request->answered || r->request->pieceAsked);
        });
        if (writing != retained) {
            setRetained(c, writing);
            retained = writing;
        }
    }

    void dispatch(const xcb_generic_event_t *e)
    {
        const int type = e->response_type & 0x7f;
        if (xfixes && type == xfixesEvent + XCB_XFIXES_SELECTION_NOTIFY) {
            ownerChanged(reinterpret_cast<const xcb_xfixes_selection_notify_event_t *>(e), e->full_sequence);
            return;
        }
        if (type == XCB_SELECTION_NOTIFY) {
            const auto *n = reinterpret_cast<const xcb_selection_notify_event_t *>(e);
            if (Read *r = readOn(n->requestor))
                answered(*r, n);
            else
                kept->note(e);
        } else if (type == XCB_PROPERTY_NOTIFY) {
            const auto *p = reinterpret_cast<const xcb_property_notify_event_t *>(e);
            if (Read *r = readOn(p->window))
                propertyChanged(*r, p);
            else
                kept->note(e);
        } else if (type == XCB_DESTROY_NOTIFY) {
            kept->note(e);
        }
    }

    Read *readOn(xcb_window_t w)
    {
        for (const auto &r : reads)
            if (!r->finished && r->window == w)
                return r.get();
        return nullptr;
    }

    // ---- a new owner ----

    // `sequence`: the number of our last request the server had dealt with
    // when the owner changed.
    void ownerChanged(const xcb_xfixes_selection_notify_event_t *n, uint32_t sequence)
    {
        const bool gone = n->subtype != XCB_XFIXES_SELECTION_EVENT_SET_SELECTION_OWNER;
        const xcb_window_t owner = gone ? xcb_window_t(XCB_NONE) : n->owner;
        for (const auto &r : reads) {
            if (r->finished || r->replaced)
                continue;
            // A read begun on the server's word of who owns it already knows of this change.
            if (r->ownerAsked && later(*r->ownerAsked, sequence))
                continue;
            replace(*r, sequence, gone, owner);
        }
        reap();
        const std::optional<qint64> id = noticed(owner);
        if (id && owner != XCB_NONE) {
            // A read begun on the server's word after this change reads this
            // very copy: the owner is not asked for it twice.
            const auto same = std::find_if(reads.begin(), reads.end(), [&](const auto &r) {
                return !r->finished && !r->replaced && r->owner == owner && r->ownerAsked
                    && later(*r->ownerAsked, sequence);
            });
            if (same != reads.end())
                adopt(**same, *id);
            else
                begin(*id, owner, n->timestamp, std::nullopt);
        }
        // Only so many replaced copies are still taken in.
        for (;;) {
            const auto replaced = std::count_if(reads.cbegin(), reads.cend(), [](const auto &r) { return r->replaced; });
            if (replaced <= kMostReplacedReads)
                break;
            finish(**std::find_if(reads.begin(), reads.end(), [](const auto &r) { return r->replaced; }));
            reap();
        }
    }

    // The copy `r` is read was replaced: nothing more is asked of its owner
    // (the new owner would answer). What was asked before is still taken in
    // while the owner goes on with it.
    void replace(Read &r, uint32_t sequence, bool ownerGone, xcb_window_t newOwner)
    {
        r.replaced = true;
        if (!r.request || ownerGone) {
            finish(r);
            return;
        }
        if (!r.request->answered && later(r.request->sequence, sequence)) {
            // The server passed this request on to the new owner: its answer
            // is no part of this copy, but the window is left to that owner.
            leave(r, newOwner);
            finish(r);
        }
    }

    // The copy `r` reads is the one of the change `id` told of. A change
    // told of before it, by the same owner, was replaced before it was read.
    void adopt(Read &r, qint64 id)
    {
        if (!r.toldOf)
            r.alsoFor.append(r.id);
        else if (!ending)
            done(r.id, Copy{{}, true});
        r.id = id;
        r.toldOf = true;
    }

    // ---- one read ----

    void begin(qint64 id, xcb_window_t owner, xcb_timestamp_t time, std::optional<uint32_t> ownerAsked)
    {
        auto r = std::make_unique<Read>();
        r->id = id;
        r->toldOf = !ownerAsked;
        r->owner = owner;
        r->time = time;
        r->ownerAsked = ownerAsked;
        r->window = takeWindow();
        r->active.start();
        if (time == XCB_CURRENT_TIME) {
            // A timestamp from the server, to stamp the requests with (ICCCM
            // asks for one in place of CurrentTime).
            xcb_change_property(c, XCB_PROP_MODE_APPEND, r->window, atoms.stamp, XCB_ATOM_STRING, 8, 0, nullptr);
            r->stamping = true;
        } else {
            ask(*r, atoms.targets, QString(), false, kTargetsLimit);
        }
        reads.push_back(std::move(r));
    }

    void readNow(qint64 id)
    {
        // Without news of changes, a read begun before is out of date.
        if (!xfixes) {
            for (const auto &r : reads) {
                if (!r->finished) {
                    r->replaced = true;
                    finish(*r);
                }
            }
            reap();
        }
        const xcb_get_selection_owner_cookie_t cookie = xcb_get_selection_owner(c, atoms.clipboard);
        XcbReply<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(c, cookie, nullptr));
        if (!owner || owner->owner == XCB_NONE) {
            done(id, Copy());
            return;
        }
        // The copy a read under way takes in (its owner told of a moment
        // ago) is what the clipboard holds: it answers this id too.
        for (const auto &r : reads) {
            if (!r->finished && !r->replaced && r->owner == owner->owner) {
                r->alsoFor.append(id);
                return;
            }
        }
        begin(id, owner->owner, XCB_CURRENT_TIME, cookie.sequence);
    }

    void ask(Read &r, xcb_atom_t target, const QString &mimeType, bool latin1, qint64 maxBytes, bool keepsHead = true)
    {
        Request q;
        q.target = target;
        q.mimeType = mimeType;
        q.latin1 = latin1;
        q.maxBytes = maxBytes;
        q.keepsHead = keepsHead;
        q.sequence = xcb_convert_selection(c, r.window, atoms.clipboard, target, atoms.property, r.time).sequence;
        r.request = q;
        r.active.restart();
    }

    // The owner answered (or refused) the request under way.
    void answered(Read &r, const xcb_selection_notify_event_t *n)
    {
        if (!r.request || r.request->answered || n->selection != atoms.clipboard || n->target != r.request->target)
            return;
        r.active.restart();
        if (n->property == XCB_ATOM_NONE) {
            next(r);  // refused
            return;
        }
        if (n->property != atoms.property) {
            // Answered where it was not asked: nothing is taken; the window is
            // left to the owner as it is, and the read goes on on another.
            kept->keep(r.window, r.owner, KeptWindows::State::idle);
            r.window = takeWindow();
            next(r);
            return;
        }
        Request &q = *r.request;
        xcb_atom_t type = XCB_ATOM_NONE;
        qint64 size = 0;
        const std::optional<QByteArray> value = readProperty(r.window, &type, q.maxBytes, &size, q.keepsHead);
        if (!value)
            return;  // the connection broke
        if (type != atoms.incr) {
            xcb_delete_property(c, r.window, atoms.property);
            took(r, *value, size > value->size() ? size : -1);
            return;
        }
        // An incremental transfer: each deletion of the property asks for the
        // next piece; an empty piece ends it. Its first value is a lower
        // bound of the size.
        q.answered = true;
        if (value->size() >= 4)
            q.announced = *reinterpret_cast<const quint32 *>(value->constData());
        if (q.announced > q.maxBytes && !q.keepsHead) {
            // Over the limit before a byte of it comes: no piece is asked
            // for, and the owner gives the transfer up in its own time.
            kept->keep(r.window, r.owner, KeptWindows::State::idle);
            r.window = takeWindow();
            took(r, {}, q.announced);
            return;
        }
        xcb_delete_property(c, r.window, atoms.property);
        q.pieceAsked = true;
    }

    void propertyChanged(Read &r, const xcb_property_notify_event_t *p)
    {
        if (p->state != XCB_PROPERTY_NEW_VALUE)
            return;
        if (r.stamping && p->atom == atoms.stamp) {
            r.stamping = false;
            r.time = p->time;
            ask(r, atoms.targets, QString(), false, kTargetsLimit);
            return;
        }
        if (p->atom != atoms.property || !r.request || !r.request->pieceAsked)
            return;
        r.active.restart();
        Request &q = *r.request;
        q.pieceAsked = false;
        xcb_atom_t type = XCB_ATOM_NONE;
        qint64 size = 0;
        const std::optional<QByteArray> piece = readProperty(r.window, &type, q.maxBytes - q.bytes.size(), &size, q.keepsHead);
        if (!piece)
            return;
        const qint64 received = q.bytes.size() + size;
        q.bytes += *piece;
        if (received > q.maxBytes) {
            // Past the limit the transfer is given up: the last piece stays,
            // so nothing more is asked for.
            const QByteArray bytes = q.keepsHead ? std::exchange(q.bytes, {}) : QByteArray();
            q.bytes.clear();
            const qint64 fullSize = qMax(q.announced, received);
            kept->keep(r.window, r.owner, KeptWindows::State::idle);
            r.window = takeWindow();
            took(r, bytes, fullSize);
            return;
        }
        xcb_delete_property(c, r.window, atoms.property);
        if (size == 0) {
            took(r, std::exchange(q.bytes, {}), -1);
            return;
        }
        q.pieceAsked = true;
    }

    // Reads the property of a window (in pieces), leaving it in place: at
    // most `maxBytes` of it, none once it is known to be longer unless
    // `keepsHead`; `size` is its whole length.
    std::optional<QByteArray> readProperty(xcb_window_t w, xcb_atom_t *type, qint64 maxBytes, qint64 *size,
                                           bool keepsHead = true)
    {
        QByteArray out;
        uint32_t offset = 0;  // in 32-bit units
        for (;;) {
            XcbReply<xcb_get_property_reply_t> r(xcb_get_property_reply(
                c, xcb_get_property(c, 0, w, atoms.property, XCB_GET_PROPERTY_TYPE_ANY, offset, kPropertyPiece),
                nullptr));
            if (!r)
                return std::nullopt;
            *type = r->type;
            const int len = xcb_get_property_value_length(r.get());
            const qint64 room = qMax<qint64>(0, maxBytes - out.size());
            out.append(static_cast<const char *>(xcb_get_property_value(r.get())), int(qMin<qint64>(len, room)));
            *size = qint64(offset) * 4 + len + r->bytes_after;
            if (!keepsHead && *size > maxBytes)
                return QByteArray();
            if (r->bytes_after == 0 || out.size() >= maxBytes)
                return out;
            if (len <= 0 || len % 4 != 0)
                return out;
            offset += uint32_t(len / 4);
        }
    }

    // The answer to the request under way is in.
    void took(Read &r, const QByteArray &bytes, qint64 fullSize)
    {
        const Request q = *r.request;
        if (q.mimeType.isEmpty()) {
            plan(r, bytes);
        } else {
            Entry e{q.mimeType, q.latin1 ? QString::fromLatin1(bytes).toUtf8() : bytes, fullSize};
            r.entries.append(e);
        }
        next(r);
    }

    // One target per wanted MIME type. UTF-8 text comes from UTF8_STRING, the
    // owner's text as it is: GTK programs end the lines of their text/plain
    // types in CR LF. Any other type takes its exact MIME name over an alias.
    void plan(Read &r, const QByteArray &bytes)
    {
        QList<xcb_atom_t> targets;
        const auto *atoms = reinterpret_cast<const xcb_atom_t *>(bytes.constData());
        for (qsizetype i = 0; i < bytes.size() / qsizetype(sizeof(xcb_atom_t)); ++i)
            targets.append(atoms[i]);
        const QStringList names = atomNamesOf(targets);
        auto rank = [](const QString &name, const QString &mime) {
            if (name == u"UTF8_STRING")
                return 2;
            return name == mime ? 1 : 0;
        };
        QHash<QString, qsizetype> chosen;  // MIME type -> index in targets
        for (qsizetype i = 0; i < names.size(); ++i) {
            const QString mime = mimeTypeForTarget(names[i]);
            if (mime.isEmpty() || !wanted.contains(mime))
                continue;
            const auto it = chosen.constFind(mime);
            if (it == chosen.cend() || rank(names[i], mime) > rank(names[*it], mime))
                chosen.insert(mime, i);
        }
        for (qsizetype i = 0; i < names.size(); ++i) {
            const QString mime = mimeTypeForTarget(names[i]);
            if (!mime.isEmpty() && chosen.value(mime, -1) == i)
                r.plan.append({targets[i], mime, names[i] == u"STRING"});
        }
        r.planned = true;
    }

    QStringList atomNamesOf(const QList<xcb_atom_t> &atoms)
    {
        QList<std::pair<xcb_atom_t, xcb_get_atom_name_cookie_t>> asked;
        for (xcb_atom_t a : atoms)
            if (!atomNames.contains(a))
                asked.append({a, xcb_get_atom_name(c, a)});
        for (const auto &[atom, cookie] : asked) {
            XcbReply<xcb_get_atom_name_reply_t> r(xcb_get_atom_name_reply(c, cookie, nullptr));
            if (r)
                atomNames.insert(atom, QString::fromLatin1(xcb_get_atom_name_name(r.get()),
                                                           xcb_get_atom_name_name_length(r.get())));
        }
        QStringList names;
        for (xcb_atom_t a : atoms)
            names.append(atomNames.value(a));
        return names;
    }

    // The next type, unless the copy was replaced (the new owner would answer).
    void next(Read &r)
    {
        r.request.reset();
        // (No list of targets: nothing to read.)
        if (!r.planned || r.next >= r.plan.size())
            r.complete = true;
        if (r.replaced || r.complete) {
            finish(r);
            return;
        }
        const Read::Planned &p = r.plan[r.next++];
        ask(r, p.target, p.mimeType, p.latin1, limits.maxBytes(p.mimeType), limits.keepsHead(p.mimeType));
    }

    // A window whose owner may still write to it is left to that owner.
    void leave(Read &r, xcb_window_t owner)
    {
        if (r.window == XCB_NONE)
            return;
        if (!r.request) {
            putBack(r.window);
        } else {
            const Request &q = *r.request;
            kept->keep(r.window, owner,
                       !q.answered    ? KeptWindows::State::awaitingAnswer
                       : q.pieceAsked ? KeptWindows::State::pieceAsked
                                      : KeptWindows::State::idle);
            r.request.reset();
        }
        r.window = XCB_NONE;
    }

    void finish(Read &r)
    {
        if (r.finished)
            return;
        if (r.stamping) {
            // Its stamp is still on its way: the window is not reused.
            r.stamping = false;
            xcb_destroy_window(c, r.window);
            r.window = XCB_NONE;
        }
        leave(r, r.owner);
        r.finished = true;
        Copy copy;
        copy.entries = std::move(r.entries);
        copy.replaced = r.replaced && !r.complete;
        if (!ending) {
            done(r.id, copy);
            for (const qint64 id : std::as_const(r.alsoFor))
                done(id, copy);
        }
    }

    void reap()
    {
        reads.erase(std::remove_if(reads.begin(), reads.end(), [](const auto &r) { return r->finished; }), reads.end());
    }

    // At the end: reads under way are given up, the windows no owner writes
    // to go, and those one still may are handed over to a process of their
    // own that lets them go once their owners are done or gone.
    void end()
    {
        if (!c)
            return;
        ending = true;
        if (!xcb_connection_has_error(c)) {
            for (const auto &r : reads)
                finish(*r);
            reads.clear();
            while (xcb_generic_event_t *e = xcb_poll_for_event(c)) {
                XcbReply<xcb_generic_event_t> ev(e);
                kept->note(e);
            }
            kept->tidy(true);
            kept->releaseIdle();
            for (xcb_window_t w : std::as_const(spare))
                xcb_destroy_window(c, w);
            spare.clear();
            if (watchWindow != XCB_NONE)
                xcb_destroy_window(c, std::exchange(watchWindow, XCB_NONE));
            if (kept->ownersWriting() && handOver())
                return;
            setRetained(c, kept->ownersWriting());
            std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        }
        xcb_disconnect(c);
        c = nullptr;
    }

    // Forks the keeper of the windows owners still write to (twice, so that
    // nobody waits for it). The connection is its from then on: this process
    // only closes its end of the socket.
    bool handOver()
    {
        setRetained(c, true);
        xcb_flush(c);
        const pid_t child = fork();
        if (child < 0)
            return false;
        if (child == 0) {
            if (fork() == 0)
                keepForOwners(c, *kept);
            _exit(0);  // the windows stay retained should that fork have failed
        }
        while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
        }
        ::close(xcb_get_file_descriptor(c));
        c = nullptr;  // not disconnected: that would end the keeper's connection too
        return true;
    }
};

Reader::Reader(QStringList wanted, Limits limits, Noticed noticed, Done done) : d(std::make_unique<Engine>())
{
    d->wanted = std::move(wanted);
    d->limits = std::move(limits);
    d->noticed = std::move(noticed);
    d->done = std::move(done);
}

Reader::~Reader()
{
    stop();
    if (d->c)
        xcb_disconnect(d->c);
}

bool Reader::start()
{
    if (d->thread)
        return true;
    if (!d->connect())
        return false;
    d->wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (d->wake < 0)
        return false;
    d->thread.reset(QThread::create([this] { d->run(); }));
    d->thread->setObjectName(QStringLiteral("Clipboard reader"));
    d->thread->start();
    return true;
}

bool Reader::watches() const { return d->xfixes; }

void Reader::readNow(qint64 id)
{
    if (!d->thread)
        return;
    {
        std::lock_guard lock(d->mutex);
        d->toReadNow.append(id);
    }
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(d->wake, &one, sizeof one);
}

void Reader::stop()
{
    if (!d->thread)
        return;
    {
        std::lock_guard lock(d->mutex);
        d->stopping = true;
    }
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(d->wake, &one, sizeof one);
    d->thread->wait();
    d->thread.reset();
    ::close(d->wake);
    d->wake = -1;
}

int Reader::keptWindows() const { return d->keptCount.load(); }

} // namespace XSelectionReader
