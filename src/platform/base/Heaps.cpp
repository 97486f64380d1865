#include "Heaps.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>

// <cstdlib> brings the C library's feature macros (__GLIBC__) that the
// checks below read.
#include <cstdlib>

#ifdef __GLIBC__
#include <malloc.h>
#endif

void Heaps::shareBetweenThreads()
{
#ifdef __GLIBC__
    mallopt(M_ARENA_MAX, kMaxHeaps);
#endif
}

void Heaps::giveBackFree()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

void Heaps::giveBackWhenQuiet()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return;
    static QPointer<QTimer> quiet;
    if (!quiet) {
        quiet = new QTimer(app);
        quiet->setSingleShot(true);
        quiet->setInterval(kQuietMs);
        QObject::connect(quiet, &QTimer::timeout, app, [] { QThreadPool::globalInstance()->start(&giveBackFree); });
    }
    quiet->start();
}
