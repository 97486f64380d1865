#include "SourceTracker.h"

#include "TargetAppTracker.h"
#include "platform/Workspace.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>

std::optional<SourceApp> SourceTracker::getCurrentApp()
{
    Workspace &workspace = Workspace::shared();
    std::optional<RunningApp> front = workspace.frontmostApplication();
    // A copy made in one of the program's own windows (they take the focus
    // here) belongs to the application they were opened for.
    if (front && front->pid == QCoreApplication::applicationPid()) {
        if (const std::optional<RunningApp> target = TargetAppTracker::shared().target())
            front = target;
    }
    if (!front)
        return std::nullopt;
    SourceApp app;
    app.bundleID = front->identifier;
    app.name = front->name.isEmpty() ? QStringLiteral("Unknown") : front->name;
    const auto cached = m_iconCache.constFind(app.bundleID);
    if (cached != m_iconCache.cend()) {
        app.icon = cached.value();
    } else {
        app.icon = workspace.iconForApplication(*front, SourceApp::iconSize);
        if (!app.icon.isNull())
            m_iconCache.insert(app.bundleID, app.icon);
    }
    return app;
}

SourceApp SourceTracker::ownApp()
{
    SourceApp app;
    app.bundleID = QGuiApplication::desktopFileName();
    if (app.bundleID.isEmpty())
        app.bundleID = QStringLiteral("quillbox");
    Workspace &workspace = Workspace::shared();
    app.name = workspace.applicationName(app.bundleID).value_or(QStringLiteral("Quillbox"));
    const auto cached = m_iconCache.constFind(app.bundleID);
    if (cached != m_iconCache.cend()) {
        app.icon = cached.value();
        return app;
    }
    app.icon = workspace.iconForIdentifier(app.bundleID, SourceApp::iconSize);
    if (app.icon.isNull() && qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        app.icon = QGuiApplication::windowIcon().pixmap(SourceApp::iconSize).toImage();
    if (!app.icon.isNull())
        m_iconCache.insert(app.bundleID, app.icon);
    return app;
}

QImage SourceTracker::iconForAppName(const QString &appName)
{
    const auto cached = m_iconCache.constFind(appName);
    if (cached != m_iconCache.cend())
        return cached.value();

    Workspace &workspace = Workspace::shared();
    for (const RunningApp &app : workspace.runningApplications()) {
        if (app.name != appName)
            continue;
        const QImage icon = workspace.iconForApplication(app);
        if (!icon.isNull())
            m_iconCache.insert(appName, icon);
        return icon;
    }
    // Installed applications are found only through the desktop-entry index,
    // never through a path made from the name.
    QImage icon;
    if (!appName.isEmpty())
        icon = workspace.iconForIdentifier(appName.toLower());
    if (icon.isNull())
        icon = workspace.iconForApplicationName(appName);
    if (!icon.isNull())
        m_iconCache.insert(appName, icon);
    return icon;
}
