#pragma once

#include "Service.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

// A running application as the desktop reports it. `identifier` is the
// desktop-file id without ".desktop" (else the WM_CLASS class name).
struct RunningApp {
    QString identifier;
    QString name;
    qint64 pid = 0;
    quint32 window = 0;  // the X window it was seen through, 0 when unknown
    bool operator==(const RunningApp &) const = default;
};

// Running applications, the application in front and application icons.
class Workspace : public QObject
{
    Q_OBJECT
public:
    static Workspace &shared() { return PlatformService<Workspace>::instance(); }
    static std::unique_ptr<Workspace> createDefault();

    virtual std::optional<RunningApp> frontmostApplication() const = 0;
    virtual QList<RunningApp> runningApplications() const = 0;
    // The icon of an installed application, looked up by identifier.
    virtual QImage iconForIdentifier(const QString &identifier, int size = 48) const = 0;

Q_SIGNALS:
    // Another application (or window) came to the front.
    void frontmostApplicationChanged();
};
