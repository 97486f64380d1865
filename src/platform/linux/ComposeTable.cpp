#include "platform/ComposeTable.h"

#include <QGuiApplication>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>
#include <QTimer>

#include <private/qguiapplication_p.h>
#include <qpa/qplatforminputcontext.h>
#include <qpa/qplatformintegration.h>

#include <memory>

namespace {
// X keysym and keycode of the left Shift key.
constexpr quint32 kShiftKeysym = 0xffe1;
constexpr quint32 kShiftKeycode = 50;

bool acceptsText(QObject *object)
{
    if (!object)
        return false;
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QCoreApplication::sendEvent(object, &query);
    return query.value(Qt::ImEnabled).toBool();
}

// Hands the input method a Shift press, the way the platform hands it a key
// before delivering it. The compose state passes over modifiers, so the press
// changes nothing but having the table read, and it is delivered nowhere else.
// Only Qt's own compose method gets it: another one (an IBus engine) may switch
// its mode on a lone Shift.
bool loadNow()
{
    QPlatformInputContext *context = QGuiApplicationPrivate::platformIntegration()->inputContext();
    if (!context || qstrcmp(context->metaObject()->className(), "QComposeInputContext") != 0)
        return true;
    if (!acceptsText(QGuiApplication::focusObject()))
        return false;
    QKeyEvent shift(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier, kShiftKeycode, kShiftKeysym, 0);
    context->filterEvent(&shift);
    return true;
}
} // namespace

void ComposeTable::loadBeforeFirstKey()
{
    auto *app = qGuiApp;
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(app, &QGuiApplication::focusObjectChanged, app, [connection](QObject *object) {
        if (!acceptsText(object))
            return;
        // Once the focus change is handled; a field that lost the focus by
        // then waits for the next one.
        QTimer::singleShot(0, qGuiApp, [connection] {
            if (*connection && loadNow())
                QObject::disconnect(*connection);
        });
    });
}
