#pragma once

#include <QObject>
#include <QPointer>
#include <QPoint>

#include <functional>

// A global watch on left and right mouse-downs anywhere on the display, while
// started; the handler gets the pointer position at the time of the press.
class EventMonitor : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<void(QPoint globalPosition)>;
    explicit EventMonitor(Handler handler, QObject *parent = nullptr);
    ~EventMonitor() override;

    // Starting a running monitor changes nothing.
    void start();
    void stop();
    bool isRunning() const { return bool(m_connection); }

private:
    Handler m_handler;
    QMetaObject::Connection m_connection;
    QPointer<class PointerMonitor> m_monitor;  // the one started on
};
