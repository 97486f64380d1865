#pragma once

// Driving a window from the keyboard in desktop tests: keys through xdotool,
// the focused control by name, and a full Tab cycle.

#include "Desktop.h"
#include "QuickItems.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>

namespace keyboard {

using ::findShown;

// Presses keys as xdotool names them ("Tab", "ctrl+Return").
inline bool press(const QString &keys)
{
    return desktop::xdotool({"key", "--clearmodifiers", keys}).exitCode == 0;
}

// The object name of the window's focused item, or of its nearest named
// ancestor; behind the name of the row it stands in ("condition0/remove")
// when an ancestor's name matches `row`.
inline QString focusedName(QQuickWindow *window, const QRegularExpression &row = {})
{
    QString name;
    for (QQuickItem *at = window->activeFocusItem(); at; at = at->parentItem()) {
        if (name.isEmpty())
            name = at->objectName();
        else if (!row.pattern().isEmpty() && row.match(at->objectName()).hasMatch())
            return at->objectName() + u'/' + name;
    }
    return name;
}

// From the focused control, Tab visits `expected` in order (the last one
// being where it started), each with its focus shown (the focus ring, or a
// text field's caret); Shift+Tab then walks back the same way.
inline void tabCycle(QQuickWindow *window, const QStringList &expected, const QRegularExpression &row = {})
{
    const QString start = focusedName(window, row);
    QStringList visited;
    for (int i = 0; i < expected.size(); ++i) {
        const QString from = focusedName(window, row);
        QVERIFY(press(QStringLiteral("Tab")));
        QTRY_VERIFY2(focusedName(window, row) != from, qPrintable(u"Tab stays on " + from));
        visited << focusedName(window, row);
        QQuickItem *focused = window->activeFocusItem();
        const bool field = focused->inherits("QQuickTextInput") || focused->inherits("QQuickTextEdit");
        QVERIFY2(field || findShown(focused, QStringLiteral("focusRing")),
                 qPrintable(u"no focus shown on " + visited.last()));
    }
    QVERIFY2(visited == expected, qPrintable(visited.join(u", ")));

    QStringList back;
    for (int i = 0; i < expected.size(); ++i) {
        const QString from = focusedName(window, row);
        QVERIFY(press(QStringLiteral("shift+Tab")));
        QTRY_VERIFY2(focusedName(window, row) != from, qPrintable(u"Shift+Tab stays on " + from));
        back.prepend(focusedName(window, row));
    }
    back.removeFirst();
    back << start;
    QVERIFY2(back == expected, qPrintable(back.join(u", ")));
}

} // namespace keyboard
