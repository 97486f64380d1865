#include "QBInput.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

namespace {

class PressWatcher : public QObject
{
public:
    using QObject::QObject;
    bool keysLast = false;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::TouchBegin:
        case QEvent::TabletPress:
            keysLast = false;
            break;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
            keysLast = true;
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }
};

// One per application object, which it goes with.
PressWatcher *watcher()
{
    static QPointer<PressWatcher> instance;
    QCoreApplication *app = QCoreApplication::instance();
    if (!instance && app) {
        instance = new PressWatcher(app);
        app->installEventFilter(instance);
    }
    return instance;
}

} // namespace

QBInput::QBInput(QObject *parent) : QObject(parent) { watch(); }

void QBInput::watch() { watcher(); }

bool QBInput::keysPressedLast() const
{
    const PressWatcher *w = watcher();
    return w && w->keysLast;
}
