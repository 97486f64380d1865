#include "NotificationCenter.h"

#include <QCoreApplication>
#include <QThread>

NotificationCenter::NotificationCenter(QObject *parent) : QObject(parent) {}

NotificationCenter &NotificationCenter::defaultCenter()
{
    static NotificationCenter *center = [] {
        auto *c = new NotificationCenter;
        if (QCoreApplication::instance())
            c->moveToThread(QCoreApplication::instance()->thread());
        return c;
    }();
    return *center;
}

NotificationCenter::Token NotificationCenter::addObserver(const QString &name, QObject *context,
                                                          Handler handler)
{
    const Token token = m_next++;
    m_observers.append({token, name, QPointer<QObject>(context), context != nullptr, std::move(handler)});
    return token;
}

void NotificationCenter::removeObserver(Token token)
{
    m_observers.removeIf([token](const Observer &o) { return o.token == token; });
}

void NotificationCenter::removeObservers(QObject *context)
{
    m_observers.removeIf([context](const Observer &o) { return o.hasContext && (o.context == context || !o.context); });
}

int NotificationCenter::observerCount(const QString &name) const
{
    int n = 0;
    for (const Observer &o : m_observers)
        if (o.name == name && (!o.hasContext || o.context))
            ++n;
    return n;
}

void NotificationCenter::post(const QString &name, const QVariant &object, const QVariantMap &userInfo)
{
    Notification notification{name, object, userInfo};
    if (QThread::currentThread() == thread()) {
        deliver(notification);
        return;
    }
    QMetaObject::invokeMethod(this, [this, notification] { deliver(notification); }, Qt::QueuedConnection);
}

void NotificationCenter::deliver(const Notification &notification)
{
    // Observers may add or remove observers while being called: work on a
    // snapshot and skip those removed meanwhile.
    const QList<Observer> snapshot = m_observers;
    for (const Observer &o : snapshot) {
        if (!o.name.isEmpty() && o.name != notification.name)
            continue;
        if (o.hasContext && !o.context)
            continue;
        const bool stillThere = std::any_of(m_observers.cbegin(), m_observers.cend(),
                                            [&](const Observer &x) { return x.token == o.token; });
        if (stillThere && o.handler)
            o.handler(notification);
    }
    m_observers.removeIf([](const Observer &o) { return o.hasContext && !o.context; });
}
