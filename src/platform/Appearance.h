#pragma once

#include "Service.h"

#include <QObject>

#include <memory>

// The desktop's light or dark preference and whether it asks for less motion.
// Qt 6.4 has no API for either, so the Linux backend reads the freedesktop
// portal's "color-scheme" and GNOME's "enable-animations" (through the portal)
// and KDE's AnimationDurationFactor (0: no animations); with no portal, or no
// preference, the appearance is light and animations are on.
class Appearance : public QObject
{
    Q_OBJECT
public:
    static Appearance &shared() { return PlatformService<Appearance>::instance(); }
    static std::unique_ptr<Appearance> createDefault();

    virtual bool isDark() const = 0;
    // The desktop's Reduce Motion: animations switched off.
    virtual bool reducesMotion() const { return false; }

    // The program's own appearance, set from its settings and never stored:
    // it follows the desktop (system) or is held light or dark.
    enum class Choice { system, light, dark };
    static Choice applicationAppearance();
    // Sets it for the whole program; `changed` follows when it differs.
    static void setApplicationAppearance(Choice choice);
    // Whether the program draws dark: its own choice, else the desktop's.
    static bool drawsDark();

Q_SIGNALS:
    // The preference switched between light and dark, or the program's own
    // appearance changed.
    void changed();
    // Reduce Motion was switched on or off.
    void motionChanged();
};
