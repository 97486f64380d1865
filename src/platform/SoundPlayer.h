#pragma once

#include "Service.h"

#include <QString>

#include <memory>

// Short event sounds: "Pop", "Tink" and the beep.
class SoundPlayer
{
public:
    virtual ~SoundPlayer() = default;
    static SoundPlayer &shared() { return PlatformService<SoundPlayer>::instance(); }
    static std::unique_ptr<SoundPlayer> createDefault();

    virtual void play(const QString &name) = 0;
    void beep() { play(QStringLiteral("beep")); }
};
