#pragma once

#include "Service.h"

#include <memory>

// Starting the program when the user logs in.
class LoginItem
{
public:
    virtual ~LoginItem() = default;
    static LoginItem &shared() { return PlatformService<LoginItem>::instance(); }
    static std::unique_ptr<LoginItem> createDefault();

    // The argument the program is started with at login: it starts in the
    // tray, without opening its history window.
    static constexpr const char *startedAtLoginArgument = "--autostart";

    virtual bool isEnabled() const = 0;
    // False when the change could not be made.
    virtual bool setEnabled(bool enabled) = 0;
    // An entry left by an earlier version (another program, no login
    // argument) is written again as setEnabled(true) writes it now.
    virtual void renew() {}
};
