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

Q_SIGNALS:
    // The preference switched between light and dark.
    void changed();
};
