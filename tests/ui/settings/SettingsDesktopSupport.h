#pragma once

// The running program on a real desktop with a given settings page, and a
// click where a view's item is.

#include "Desktop.h"
#include "ViewModules.h"

#include "AppDelegate.h"
#include "Panels.h"
#include "SettingsWindow.h"
#include "UserDefaults.h"

#include <QFile>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

namespace settingsdesktop {

inline void clickAt(QQuickItem *item)
{
    const QPoint p = item->mapToGlobal(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    desktop::xdotool({"mousemove", QString::number(p.x()), QString::number(p.y()), "click", "1"});
}

// Starts the program as at launch (onboarding done), with a stand-in for the
// history window's view and the settings window opening on `tab`; the
// history window that opens first is closed again.
inline std::unique_ptr<AppDelegate> launch(const QTemporaryDir &dir, SettingsTab tab)
{
    testsupport::registerViewModules();
    QFile view(dir.filePath(QStringLiteral("History.qml")));
    if (view.open(QIODevice::WriteOnly))
        view.write("import QtQuick\nRectangle { property QtObject host; implicitWidth: 400; implicitHeight: 300; "
                   "color: \"gray\" }\n");
    view.close();
    UserDefaults::standard().set("hasCompletedOnboarding", true);
    auto delegate = std::make_unique<AppDelegate>();
    delegate->setView(AppDelegate::View::History, {QUrl::fromLocalFile(view.fileName()), {}});
    delegate->setView(AppDelegate::View::Settings, SettingsWindow::viewSpec(tab));
    delegate->applicationDidFinishLaunching();
    AppDelegate *d = delegate.get();
    if (QTest::qWaitFor([d] { return d->modalWindow() && d->modalWindow()->isVisible(); }, 10000))
        delegate->closeModalWindow();
    return delegate;
}

} // namespace settingsdesktop
