#include "KeySynthesizer.h"

#include <QSet>

namespace {

// Terminal emulators by WM_CLASS, in lower case.
const QSet<QString> &shiftInsertTerminals()
{
    static const QSet<QString> names{"xterm", "uxterm", "lxterm", "rxvt", "urxvt", "rxvt-unicode", "eterm", "aterm"};
    return names;
}

const QSet<QString> &controlShiftVTerminals()
{
    static const QSet<QString> names{
        "gnome-terminal", "gnome-terminal-server", "org.gnome.terminal", "org.gnome.console", "kgx",
        "konsole", "org.kde.konsole", "yakuake", "kitty", "alacritty", "xfce4-terminal", "mate-terminal",
        "lxterminal", "qterminal", "terminator", "tilix", "com.gexperts.tilix", "terminology", "sakura",
        "guake", "tilda", "wezterm", "org.wezfurlong.wezterm", "st", "st-256color", "foot", "footclient",
        "ghostty", "com.mitchellh.ghostty", "cool-retro-term", "deepin-terminal", "io.elementary.terminal",
        "pantheon-terminal", "x-terminal-emulator", "termite", "hyper", "tabby", "blackbox",
        "com.raggesilver.blackbox"};
    return names;
}

} // namespace

KeySynthesizer::PasteKeys KeySynthesizer::pasteKeysFor(const QString &instance, const QString &className)
{
    for (const QString &name : {className.toLower(), instance.toLower()}) {
        if (name.isEmpty())
            continue;
        if (shiftInsertTerminals().contains(name))
            return PasteKeys::shiftInsert;
        if (controlShiftVTerminals().contains(name))
            return PasteKeys::controlShiftV;
    }
    return PasteKeys::controlV;
}
