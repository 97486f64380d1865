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

    virtual bool isEnabled() const = 0;
    // False when the change could not be made.
    virtual bool setEnabled(bool enabled) = 0;
};
