#pragma once

// Keyboard focus in a window on a real desktop: what has it, whether its
// ring is drawn, and a round of Tab (or Shift+Tab) presses through xdotool.

#include "Desktop.h"

#include <QQuickItem>
#include <QQuickWindow>

namespace focuskeys {

inline bool key(const QString &keys) { return desktop::xdotool({"key", "--clearmodifiers", keys}).exitCode == 0; }

// The kind of a view item: its QML type's name ("QBToggle", "SettingsPopup"),
// or the C++ class's for plain Qt Quick items.
inline QString kindOf(const QQuickItem *item)
{
    const QString name = QString::fromLatin1(item->metaObject()->className());
    return name.section(QStringLiteral("_QMLTYPE_"), 0, 0).section(QStringLiteral("_QML_"), 0, 0);
}

// The kind of the control that has the focus: the focused item's own, or
// that of the nearest named or typed item above a bare key catcher.
inline QString focusedKind(const QQuickItem *item)
{
    for (const QQuickItem *i = item; i; i = i->parentItem())
        if (i->objectName() != QLatin1String("helper"))
            return kindOf(i);
    return {};
}

inline bool isTextInput(const QQuickItem *item)
{
    return item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit");
}

// Whether the focus ring ("focusRing") of the focused control is drawn: one
// inside the focused item, or inside the bare item it belongs to.
inline bool ringShown(const QQuickItem *item)
{
    for (const QQuickItem *i = item; i; i = i->parentItem()) {
        const QList<QQuickItem *> rings = i->findChildren<QQuickItem *>(QStringLiteral("focusRing"));
        for (const QQuickItem *ring : rings)
            if (ring->isVisible() && ring->width() > 0 && ring->opacity() > 0)
                return true;
        if (i->objectName() != QLatin1String("helper"))
            break;
    }
    return false;
}

// Presses `keys` once and waits until the focus has moved in the window.
inline bool press(QQuickWindow *window, const QString &keys)
{
    QQuickItem *before = window->activeFocusItem();
    return key(keys) && desktop::waitUntil([&] { return window->activeFocusItem() != before; }, desktop::kWaitMs);
}

// In an open menu (or list), presses Down until the focused entry's text is
// `text`; false when no entry of the first `limit` has it.
inline bool downTo(QQuickWindow *window, const QString &text, int limit = 24)
{
    const auto on = [&] {
        return window->activeFocusItem() && window->activeFocusItem()->property("text").toString() == text;
    };
    const auto stuck = [&] {
        const QQuickItem *at = window->activeFocusItem();
        qWarning("Down did not reach \"%s\": the keys are on %s \"%s\"", qPrintable(text),
                 at ? qPrintable(focusedKind(at)) : "nothing", at ? qPrintable(at->property("text").toString()) : "");
        return false;
    };
    for (int i = 0; i < limit && !on(); ++i)
        if (!press(window, QStringLiteral("Down")))
            return stuck();
    return on() || stuck();
}

// One round of `keys` (Tab or shift+Tab) from the focused item back to it:
// every stop in order, the one it began on last. On a fault (focus stuck,
// an item visited twice, no ring) `error` says which.
inline QList<QQuickItem *> round(QQuickWindow *window, const QString &keys, QString *error, int limit = 120)
{
    QQuickItem *start = window->activeFocusItem();
    QList<QQuickItem *> stops;
    for (int i = 0; i < limit; ++i) {
        QQuickItem *before = window->activeFocusItem();
        if (!press(window, keys)) {
            *error = keys + QStringLiteral(" is stuck on ") + (before ? focusedKind(before) : QStringLiteral("nothing"));
            return stops;
        }
        QQuickItem *now = window->activeFocusItem();
        if (!now) {
            *error = keys + QStringLiteral(" left no item with the keys after ") + (before ? focusedKind(before) + u' ' + before->objectName() : QStringLiteral("nothing"));
            return stops;
        }
        if (now != start && stops.contains(now)) {
            *error = focusedKind(now) + QStringLiteral(" visited twice in one round");
            return stops;
        }
        if (!isTextInput(now) && !ringShown(now)) {
            *error = QStringLiteral("no ring on ") + focusedKind(now) + u' ' + now->objectName();
            return stops;
        }
        stops.append(now);
        if (now == start)
            return stops;
    }
    *error = keys + QStringLiteral(" never comes back");
    return stops;
}

inline QStringList kinds(const QList<QQuickItem *> &items)
{
    QStringList out;
    for (const QQuickItem *item : items)
        out.append(focusedKind(item));
    return out;
}

} // namespace focuskeys
