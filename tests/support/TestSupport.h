#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

namespace qbtest {
// The bound on a condition a test waits for with QTRY_VERIFY, QTRY_VERIFY2 or
// QTRY_COMPARE (QTest's own is 5 s): a busy machine can starve a program for
// longer (as desktop::kWaitMs). A limit for a wait, never a wait of its own.
constexpr int kTryMs = 30000;
} // namespace qbtest

#undef QTRY_VERIFY
#undef QTRY_VERIFY2
#undef QTRY_COMPARE
#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT(expr, qbtest::kTryMs)
#define QTRY_VERIFY2(expr, messageExpression) QTRY_VERIFY2_WITH_TIMEOUT(expr, messageExpression, qbtest::kTryMs)
#define QTRY_COMPARE(expr, expected) QTRY_COMPARE_WITH_TIMEOUT(expr, expected, qbtest::kTryMs)

// Test classes register themselves on a line of their own:
//   QB_TEST(MyTest)           runs offscreen
//   QB_DESKTOP_TEST(MyTest)   runs on a private Xvfb display with a window manager
// Each becomes one ctest entry; the suite's executable runs one class by name
// (or all of them without an argument).
namespace qbtest {
using Factory = std::function<std::unique_ptr<QObject>()>;
bool registerTest(const char *name, Factory factory);

// Collects the diagnostic lines printed while it lives.
class DiagnosticsCapture
{
public:
    DiagnosticsCapture();
    ~DiagnosticsCapture();
    QStringList lines() const;        // standard output lines
    QStringList errorLines() const;   // standard error lines
    bool contains(const QString &line) const { return lines().contains(line); }
    void clear();

private:
    struct Data;
    std::shared_ptr<Data> d;
};

// A FIFO that the code under test must never open. Opening it for reading
// would wait for a writer for good; after `releaseAfterMs` one comes along
// (again and again until this is gone), so a regression makes the test
// fail on time instead of hanging it.
class FifoTrap
{
public:
    explicit FifoTrap(const QString &path, int releaseAfterMs = 3000);
    ~FifoTrap();
    FifoTrap(const FifoTrap &) = delete;
    FifoTrap &operator=(const FifoTrap &) = delete;
    bool ok() const { return m_ok; }

private:
    struct State;
    std::shared_ptr<State> m_state;
    QString m_path;
    bool m_ok = false;
};

// The peak resident memory of this process in bytes since the last
// resetPeakMemory() (or since it started).
qint64 peakMemory();
void resetPeakMemory();

// The tmpfs of a QB_TMPFS_TEST (empty when there is none), and what may be
// done to it: remounted with other options ("ro", "rw", "size=2m"), filled
// up to `leave` bytes of free space (with a file "filler" that freeing
// removes).
QString tmpfs();
bool remountTmpfs(const QString &options);
bool fillTmpfs(qint64 leave);
void freeTmpfs();
qint64 tmpfsFreeBytes();

// The isolated home folder of this test process (HOME and the XDG folders
// point inside it).
QString testHome();

// Runs the events until every timer of `ms` or less started before the call,
// and every event posted before it, has fired: until a timer started now
// fires, a little later than `ms` (a coarse timer may be 5 % late). For
// showing that something asked for earlier did not happen, without a fixed
// wait.
inline bool timersStartedBeforeHaveRun(int ms = 0)
{
    QObject guard;
    bool fired = false;
    QTimer::singleShot(ms > 0 ? ms + ms / 20 + 1 : 0, Qt::PreciseTimer, &guard, [&fired] { fired = true; });
    return QTest::qWaitFor([&fired] { return fired; }, 60000 + ms);
}

// Reads `read()` when a timer of `ms` started now fires: before whatever a
// timer of a longer interval started after it does. For showing that
// something comes no sooner than its delay, whatever the machine's load.
class ReadLater
{
public:
    ReadLater(int ms, std::function<int()> read)
    {
        QTimer::singleShot(ms, Qt::PreciseTimer, &m_guard, [this, read = std::move(read)] { m_value = read(); });
    }
    // The value read, once the timer has fired (-1 when it does not).
    int value()
    {
        static_cast<void>(QTest::qWaitFor([this] { return m_value.has_value(); }, 60000));
        return m_value.value_or(-1);
    }

private:
    QObject m_guard;
    std::optional<int> m_value;
};
} // namespace qbtest

#define QB_TEST(Class) \
    static const bool qb_registered_##Class = qbtest::registerTest(#Class, [] { return std::make_unique<Class>(); });
#define QB_DESKTOP_TEST(Class) QB_TEST(Class)
// A desktop test that reads the program over the accessibility bus (Atspi.h):
// the process joins the bus with-xvfb starts.
#define QB_ATSPI_DESKTOP_TEST(Class) QB_TEST(Class)
// With a small tmpfs of their own at $QB_TMPFS (qbtest::tmpfs()), in a private
// mount namespace where the test may remount it (full, read-only).
#define QB_TMPFS_TEST(Class) QB_TEST(Class)
#define QB_TMPFS_DESKTOP_TEST(Class) QB_TEST(Class)
