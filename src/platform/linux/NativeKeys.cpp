#include "MacKeyCodes.h"
#include "XConnection.h"

#include <QGuiApplication>

std::optional<MacKeyCodes::Key> MacKeyCodes::byNativeKey(quint32 nativeScanCode, int qtKey)
{
    if (nativeScanCode != 0 && nativeScanCode < 256 && QGuiApplication::platformName() == QLatin1String("xcb")) {
        if (XConnection *x = XConnection::shared())
            if (const auto key = byKeysym(x->keysymForKeycode(xcb_keycode_t(nativeScanCode))))
                return key;
    }
    return byQtKey(qtKey);
}
