#pragma once

#include "Service.h"

#include <memory>

// Whether the program may send synthetic keystrokes to other applications.
class PasteCapability
{
public:
    virtual ~PasteCapability() = default;
    static PasteCapability &shared() { return PlatformService<PasteCapability>::instance(); }
    static std::unique_ptr<PasteCapability> createDefault();

    virtual bool isTrusted() const = 0;
};
