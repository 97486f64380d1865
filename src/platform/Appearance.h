#pragma once

#include "Service.h"

#include <QObject>

#include <memory>

// The desktop's light or dark preference. Qt 6.4 has no colour-scheme API, so
// the Linux backend reads the freedesktop portal's "color-scheme" setting; with
// no portal, or no preference, the appearance is light.
class Appearance : public QObject
{
    Q_OBJECT
public:
    static Appearance &shared() { return PlatformService<Appearance>::instance(); }
    static std::unique_ptr<Appearance> createDefault();

    virtual bool isDark() const = 0;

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
};
