#include "TestSupport.h"

#include "Diagnostics.h"

#include <QFile>
#include <QProcess>
#include <QMutex>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

struct qbtest::DiagnosticsCapture::Data {
    QMutex mutex;
    QStringList out;
    QStringList err;
};

qbtest::DiagnosticsCapture::DiagnosticsCapture() : d(std::make_shared<Data>())
{
    std::weak_ptr<Data> weak = d;
    Diagnostics::setSink([weak](const QString &line, bool toError) {
        if (auto data = weak.lock()) {
            QMutexLocker lock(&data->mutex);
            (toError ? data->err : data->out).append(line);
        }
    });
}

qbtest::DiagnosticsCapture::~DiagnosticsCapture() { Diagnostics::setSink({}); }

QStringList qbtest::DiagnosticsCapture::lines() const
{
    QMutexLocker lock(&d->mutex);
    return d->out;
}

QStringList qbtest::DiagnosticsCapture::errorLines() const
{
    QMutexLocker lock(&d->mutex);
    return d->err;
}

void qbtest::DiagnosticsCapture::clear()
{
    QMutexLocker lock(&d->mutex);
    d->out.clear();
    d->err.clear();
}

struct qbtest::FifoTrap::State {
    std::mutex mutex;
    std::condition_variable wake;
    bool stop = false;
    std::thread releaser;
};

qbtest::FifoTrap::FifoTrap(const QString &path, int releaseAfterMs) : m_state(std::make_shared<State>()), m_path(path)
{
    const QByteArray native = QFile::encodeName(path);
    m_ok = ::mkfifo(native.constData(), 0600) == 0;
    if (!m_ok)
        return;
    m_state->releaser = std::thread([state = m_state, native, releaseAfterMs] {
        std::unique_lock lock(state->mutex);
        auto wait = std::chrono::milliseconds(releaseAfterMs);
        while (!state->wake.wait_for(lock, wait, [&] { return state->stop; })) {
            // Opening for reading and writing never waits, and counts as the
            // writer a stuck reader waits for.
            const int fd = ::open(native.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0)
                ::close(fd);
            wait = std::chrono::milliseconds(100);
        }
    });
}

qbtest::FifoTrap::~FifoTrap()
{
    if (m_state->releaser.joinable()) {
        {
            std::lock_guard lock(m_state->mutex);
            m_state->stop = true;
        }
        m_state->wake.notify_all();
        m_state->releaser.join();
    }
    if (m_ok)
        ::unlink(QFile::encodeName(m_path).constData());
}

qint64 qbtest::peakMemory()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

void qbtest::resetPeakMemory()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

QString qbtest::tmpfs() { return qEnvironmentVariable("QB_TMPFS"); }

bool qbtest::remountTmpfs(const QString &options)
{
    return !tmpfs().isEmpty()
        && QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("remount,") + options, tmpfs()})
        == 0;
}

qint64 qbtest::tmpfsFreeBytes()
{
    struct statvfs st {};
    if (tmpfs().isEmpty() || ::statvfs(QFile::encodeName(tmpfs()).constData(), &st) != 0)
        return -1;
    return qint64(st.f_bavail) * qint64(st.f_frsize);
}

bool qbtest::fillTmpfs(qint64 leave)
{
    QFile filler(tmpfs() + QStringLiteral("/filler"));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const QByteArray block(4096, 'f');
    while (tmpfsFreeBytes() > leave) {
        const qint64 want = qMin<qint64>(block.size(), tmpfsFreeBytes() - leave);
        if (filler.write(block.constData(), want) != want || !filler.flush())
            break;
    }
    return tmpfsFreeBytes() <= leave;
}

void qbtest::freeTmpfs() { QFile::remove(tmpfs() + QStringLiteral("/filler")); }
