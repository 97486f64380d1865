#pragma once

#include "Service.h"

#include <QString>

#include <memory>
#include <optional>
#include <stop_token>

// Reads the address shown by the front window of a browser through the
// accessibility tree: the page address of its web document, else the text of
// its address field. The text comes back as the browser shows it; checking
// that it is a web address is the caller's business.
class BrowserAddressReader
{
public:
    virtual ~BrowserAddressReader() = default;
    static BrowserAddressReader &shared() { return PlatformService<BrowserAddressReader>::instance(); }
    static std::unique_ptr<BrowserAddressReader> createDefault();

    // Reads the active window of the browser process `pid` (0: unknown, which
    // gives nothing). Blocks the calling thread for at most `timeoutMs`, and
    // gives up, with nothing, soon after `stop` is requested (within one
    // question to the browser); called off the main thread.
    virtual std::optional<QString> frontAddress(const QString &appIdentifier, qint64 pid, int timeoutMs,
                                                std::stop_token stop) = 0;
    // Whether this session has an accessibility bus to ask (running, or
    // started on first use). Asks the session bus only; main thread.
    virtual bool isReachable() = 0;
};
