#pragma once

#include "Service.h"

#include <QString>

#include <memory>
#include <optional>

// Reads the address shown by the front window of a browser.
class BrowserAddressReader
{
public:
    virtual ~BrowserAddressReader() = default;
    static BrowserAddressReader &shared() { return PlatformService<BrowserAddressReader>::instance(); }
    static std::unique_ptr<BrowserAddressReader> createDefault();

    // Blocks the calling thread for at most `timeoutMs`; called off the main thread.
    virtual std::optional<QString> frontAddress(const QString &appIdentifier, int timeoutMs) = 0;
};
