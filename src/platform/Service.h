#pragma once

#include <memory>

// The process-wide instance of a platform layer: the Linux backend made on
// first use, unless a test (or the app shell) installed another one.
template <typename Interface>
class PlatformService
{
public:
    static Interface &instance()
    {
        if (installed())
            return *installed();
        if (!owned())
            owned() = Interface::createDefault();
        return *owned();
    }
    // Installs `service` (not owned) in place of the default; nullptr restores it.
    static void install(Interface *service) { installed() = service; }

private:
    static Interface *&installed()
    {
        static Interface *p = nullptr;
        return p;
    }
    static std::unique_ptr<Interface> &owned()
    {
        static std::unique_ptr<Interface> p;
        return p;
    }
};
