#include "Accent.h"

#include "platform/base/UserDefaults.h"

AccentTheme AccentThemes::current()
{
    const auto raw = UserDefaults::standard().string(QStringLiteral("accentTheme"));
    return raw ? fromRawValue(*raw).value_or(AccentTheme::quill) : AccentTheme::quill;
}

QString AccentThemes::displayName(AccentTheme accent)
{
    if (accent == AccentTheme::quill)
        return QStringLiteral("Quill Blue");
    QString name = rawValue(accent);
    name[0] = name[0].toUpper();
    return name;
}

QColor AccentThemes::color(AccentTheme accent)
{
    switch (accent) {
    case AccentTheme::quill: return QColor::fromRgbF(31 / 255.f, 102 / 255.f, 209 / 255.f);
    case AccentTheme::orange: return QColor::fromRgbF(1.0f, 0.52f, 0.0f);
    case AccentTheme::purple: return QColor::fromRgbF(0.56f, 0.33f, 1.0f);
    case AccentTheme::green: return QColor::fromRgbF(0.2f, 0.78f, 0.45f);
    case AccentTheme::rose: return QColor::fromRgbF(0.96f, 0.34f, 0.46f);
    case AccentTheme::gray: return QColor::fromRgbF(0.55f, 0.55f, 0.58f);
    }
    return {};
}
