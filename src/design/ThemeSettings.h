#pragma once

#include <QObject>
#include <QString>

// The settings the theme code reads and writes.
class ThemeSettings : public QObject
{
    Q_OBJECT
public:
    static ThemeSettings &shared();

    // "classic", "playful" or a custom theme's id ("appTheme").
    static QString appThemeID();
    // Stores a different id, applies it and posts "appThemeChanged".
    static void setAppThemeID(const QString &id);
    static int themeRevision();
    static void bumpThemeRevision();
    // appThemeID + "#" + themeRevision.
    static QString themeKey();
    // The stored classic accent ("accentTheme"), read anew on every call.
    static QString accentRawValue();

Q_SIGNALS:
    void themeKeyChanged();
    void accentChanged();

private:
    ThemeSettings() = default;
};
