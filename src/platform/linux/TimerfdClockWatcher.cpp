#include "ClockWatcher.h"

#include "Diagnostics.h"

#include <QDBusConnection>
#include <QSocketNotifier>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>

#include <sys/timerfd.h>
#include <unistd.h>

namespace {

// A timer on the wall clock set far ahead, which the kernel cancels whenever
// the clock is set (also when it catches up after a suspend); logind says
// when the machine wakes.
class TimerfdClockWatcher final : public ClockWatcher
{
    Q_OBJECT
public:
    TimerfdClockWatcher()
    {
        m_fd = ::timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
        if (m_fd >= 0 && arm()) {
            m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
            connect(m_notifier, &QSocketNotifier::activated, this, &TimerfdClockWatcher::readTimer);
        } else {
            Diagnostics::print(QStringLiteral("⚠️ Changes of the clock are not followed: ")
                               + QString::fromLocal8Bit(std::strerror(errno)));
        }
        QDBusConnection bus = QDBusConnection::systemBus();
        if (bus.isConnected())
            bus.connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"), this,
                        SLOT(prepareForSleep(bool)));
    }

    ~TimerfdClockWatcher() override
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }

private Q_SLOTS:
    void prepareForSleep(bool goingToSleep)
    {
        if (!goingToSleep)
            Q_EMIT resumed();
    }

private:
    // A year ahead of the clock as it is now.
    bool arm()
    {
        timespec now {};
        ::clock_gettime(CLOCK_REALTIME, &now);
        itimerspec spec {};
        spec.it_value.tv_sec = now.tv_sec + 365L * 24 * 3600;
        return ::timerfd_settime(m_fd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &spec, nullptr) == 0;
    }

    void readTimer()
    {
        std::uint64_t expirations = 0;
        const ssize_t n = ::read(m_fd, &expirations, sizeof expirations);
        const bool changed = n < 0 && errno == ECANCELED;
        if (n < 0 && !changed)
            return;  // nothing to read after all
        // Cancelled or run out: armed again from the clock as it is now.
        if (!arm()) {
            m_notifier->setEnabled(false);
            Diagnostics::print(QStringLiteral("⚠️ Changes of the clock are no longer followed: ")
                               + QString::fromLocal8Bit(std::strerror(errno)));
        }
        if (changed)
            Q_EMIT clockChanged();
    }

    int m_fd = -1;
    QSocketNotifier *m_notifier = nullptr;
};

} // namespace

std::unique_ptr<ClockWatcher> ClockWatcher::createDefault() { return std::make_unique<TimerfdClockWatcher>(); }

#include "TimerfdClockWatcher.moc"
