#include "Diagnostics.h"

#include <QMutex>

#include <cstdio>

namespace {
QMutex &sinkMutex()
{
    static QMutex mutex;
    return mutex;
}
Diagnostics::Sink &sink()
{
    static Diagnostics::Sink s;
    return s;
}

void emitLine(FILE *stream, const QString &line, bool toError)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    QMutexLocker lock(&sinkMutex());
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
    if (sink())
        sink()(line, toError);
}
} // namespace

void Diagnostics::print(const QString &line) { emitLine(stdout, line, false); }

void Diagnostics::printError(const QString &line) { emitLine(stderr, line, true); }

void Diagnostics::setSink(Sink s)
{
    QMutexLocker lock(&sinkMutex());
    sink() = std::move(s);
}
