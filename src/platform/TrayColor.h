#pragma once

#include "Service.h"

#include <QColor>
#include <QObject>
#include <QRect>

#include <memory>

// The colour the tray icon's glyph is drawn in, so that it shows on the
// panel: the foreground the system tray asks its icons for
// (_NET_SYSTEM_TRAY_COLORS, as Xfce's and GNOME's trays set it), else light
// on a panel that is dark where the icon is and dark on a light one, else
// light when the desktop prefers dark and dark otherwise. (Trays that draw
// named icons recolour the installed symbolic icon themselves.)
class TrayColor : public QObject
{
    Q_OBJECT
public:
    static TrayColor &shared() { return PlatformService<TrayColor>::instance(); }
    static std::unique_ptr<TrayColor> createDefault();

    // `iconArea`: where the icon is on the screen; empty when unknown.
    virtual QColor iconColor(const QRect &iconArea) const = 0;

    // The glyph colours on a dark and on a light background.
    static QColor onDark() { return QColor(0xF2, 0xF2, 0xF2); }
    static QColor onLight() { return QColor(0x24, 0x24, 0x24); }

Q_SIGNALS:
    // iconColor() may have changed (the tray, its colours or the desktop's preference).
    void changed();
};
