#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// What the user pressed last: a key, or a pointer button (or a touch). A
// menu opened by the keys starts on an entry, one opened by the pointer on
// none. It sees the presses from the first call to watch() on (the design
// module's registration makes one).
class QBInput : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit QBInput(QObject *parent = nullptr);

    // Starts watching the application's presses; once is enough.
    Q_INVOKABLE static void watch();
    // True when the last press was a key's; false after a pointer's, and
    // before any press.
    Q_INVOKABLE bool keysPressedLast() const;
};
