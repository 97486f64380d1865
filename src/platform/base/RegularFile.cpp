#include "RegularFile.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemError(int code) { return QString::fromLocal8Bit(std::strerror(code)); }

} // namespace

bool RegularFile::isRegular(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

std::optional<QByteArray> RegularFile::read(const QString &path, qint64 maxBytes, QString *error, bool prefix)
{
    auto fail = [error](const QString &why) -> std::optional<QByteArray> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    const QByteArray native = QFile::encodeName(path);
    // Looked at before opening: opening a FIFO waits for a writer, and
    // opening some devices does something.
    struct stat st {};
    if (::stat(native.constData(), &st) != 0)
        return fail(systemError(errno));
    if (!S_ISREG(st.st_mode))
        return fail(QStringLiteral("it is not a regular file"));
    if (st.st_size > maxBytes && !prefix)
        return fail(QStringLiteral("it is larger than %1 bytes").arg(maxBytes));
    // Non-blocking, and looked at again once open, in case the name now
    // stands for something else.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return fail(systemError(errno));
    struct FdCloser {
        int fd;
        ~FdCloser() { ::close(fd); }
    } closer{fd};
    if (::fstat(fd, &st) != 0)
        return fail(systemError(errno));
    if (!S_ISREG(st.st_mode))
        return fail(QStringLiteral("it is not a regular file"));
    if (st.st_size > maxBytes && !prefix)
        return fail(QStringLiteral("it is larger than %1 bytes").arg(maxBytes));

    // One byte more than allowed shows a file that grew meanwhile.
    const qint64 limit = prefix ? maxBytes : maxBytes + 1;
    QByteArray bytes;
    bytes.reserve(qsizetype(qMin<qint64>(st.st_size, maxBytes)));
    char buffer[65536];
    while (bytes.size() < limit) {
        const ssize_t n = ::read(fd, buffer, size_t(qMin<qint64>(qint64(sizeof buffer), limit - bytes.size())));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail(systemError(errno));
        }
        if (n == 0)
            break;
        bytes.append(buffer, n);
    }
    if (bytes.size() > maxBytes)
        return fail(QStringLiteral("it is larger than %1 bytes").arg(maxBytes));
    return bytes;
}
