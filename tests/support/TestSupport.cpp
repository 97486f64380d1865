#include "TestSupport.h"

#include "Diagnostics.h"

#include <QMutex>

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
