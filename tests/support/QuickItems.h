#pragma once

#include "Desktop.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <memory>

// The first item below `root` (in the item tree, so also delegates of
// repeaters) with this object name.
inline QQuickItem *findItem(QQuickItem *root, const QString &name)
{
    if (!root)
        return nullptr;
    for (QQuickItem *child : root->childItems()) {
        if (child->objectName() == name)
            return child;
        if (QQuickItem *found = findItem(child, name))
            return found;
    }
    return nullptr;
}

// The visible item of that name below `root` (itself included): a list's
// rows that wait to be reused keep their names, hidden.
inline QQuickItem *findShown(QQuickItem *root, const QString &name)
{
    if (!root || !root->isVisible())
        return nullptr;
    if (root->objectName() == name)
        return root;
    for (QQuickItem *child : root->childItems())
        if (QQuickItem *found = findShown(child, name))
            return found;
    return nullptr;
}

// The first visible item below `root`, or `root` itself, whose text reads `text`.
inline QQuickItem *findShownWithText(QQuickItem *root, const QString &text)
{
    if (!root || !root->isVisible())
        return nullptr;
    if (root->property("text").toString() == text)
        return root;
    for (QQuickItem *child : root->childItems())
        if (QQuickItem *found = findShownWithText(child, text))
            return found;
    return nullptr;
}

// The item of that name anywhere in `window`: its item tree, its popups and
// what their loaders made.
inline QQuickItem *findInWindow(QQuickWindow *window, const QString &name)
{
    if (QQuickItem *found = findItem(window->contentItem(), name))
        return found;
    for (QObject *object : window->findChildren<QObject *>())
        if (auto *item = qobject_cast<QQuickItem *>(object); item && item->objectName() == name)
            return item;
    return nullptr;
}

// Waits until `window` has laid out and taken in its scene as it stands now,
// as it does before it draws the next frame: false when it did not.
inline bool waitForLayout(QQuickWindow *window, int timeoutMs = 10000)
{
    if (!window)
        return false;
    // Told on the render thread where the window has one.
    auto synced = std::make_shared<std::atomic<bool>>(false);
    const QMetaObject::Connection connection = QObject::connect(
        window, &QQuickWindow::afterSynchronizing, window, [synced] { *synced = true; }, Qt::DirectConnection);
    window->update();
    const bool done = QTest::qWaitFor([&] { return synced->load(); }, timeoutMs);
    QObject::disconnect(connection);
    return done;
}

// The middle of an item on screen, once its window is where the X server has
// it and has laid it out. A window just shown learns where the window manager
// put it only later (until then it reads 0,0), and a layout places an item a
// binding has just shown only as the next frame is made: either way a point
// mapped too early lies off the item.
inline QPoint centreOnScreen(QQuickItem *item)
{
    QQuickWindow *window = item->window();
    if (window && QGuiApplication::platformName() == QLatin1String("xcb")
        && !desktop::waitUntilPlaced(window, 5000))
        qWarning("centreOnScreen: the window is not where the X server has it (%d,%d)",
                 window->x(), window->y());
    waitForLayout(window);
    return item->mapToGlobal(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

// A real click of the pointer in the middle of an item on screen (desktop tests).
inline void clickOnScreen(QQuickItem *item)
{
    const QPoint p = centreOnScreen(item);
    desktop::xdotool({"mousemove", QString::number(p.x()), QString::number(p.y()), "click", "1"});
}

// A visible text reading `text` in a popup below `item` (a tooltip over the
// window's overlay, not a button's own title).
inline bool popupTextShown(QQuickItem *item, const QString &text, bool inPopup = false)
{
    if (!item || !item->isVisible() || item->opacity() <= 0)
        return false;
    inPopup = inPopup || QByteArray(item->metaObject()->className()).contains("PopupItem");
    if (inPopup && item->property("text").toString() == text)
        return true;
    const QList<QQuickItem *> children = item->childItems();
    return std::any_of(children.cbegin(), children.cend(),
                       [&](QQuickItem *child) { return popupTextShown(child, text, inPopup); });
}
