#pragma once

#include <QByteArray>
#include <QString>

namespace qbtest {

// Points HOME and the XDG folders into `home`, a fresh folder of the test
// process, so settings, the store and every other file land there.
inline void useHome(const QString &home)
{
    const QByteArray h = home.toUtf8();
    qputenv("HOME", h);
    qputenv("XDG_CONFIG_HOME", h + "/.config");
    qputenv("XDG_DATA_HOME", h + "/.local/share");
    qputenv("XDG_CACHE_HOME", h + "/.cache");
    qputenv("XDG_STATE_HOME", h + "/.local/state");
}

} // namespace qbtest
