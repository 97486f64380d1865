#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

#include <array>
#include <optional>

// The two colours of one slot, 0xRRGGBB sRGB, always opaque.
struct ThemeColorPair {
    quint32 light = 0;
    quint32 dark = 0;
    bool operator==(const ThemeColorPair &) const = default;
};

// The seventeen colour slots of a theme, in their fixed order.
class ThemeToken
{
public:
    enum Value : quint8 {
        window,
        sidebar,
        content,
        raised,
        field,
        line,
        lineStrong,
        text,
        text2,
        text3,
        accent,
        typeText,
        typeLink,
        typeCode,
        typeImage,
        typeColor,
        typeFile,
    };
    static constexpr int count = 17;

    // The five slot groups; the raw value is the group's title.
    class Group
    {
    public:
        enum Value : quint8 { surfaces, lines, text, accent, types };
        constexpr Group(Value v) : m_value(v) {}
        constexpr operator Value() const { return m_value; }

        QString rawValue() const;
        QList<ThemeToken> tokens() const;
        static std::optional<Group> fromRawValue(const QString &title);
        static const std::array<Group, 5> &allCases();

    private:
        Value m_value;
    };

    constexpr ThemeToken(Value v) : m_value(v) {}
    constexpr operator Value() const { return m_value; }

    // The identifier: the key of the slot in theme files.
    QString id() const;
    QString label() const;
    Group group() const;

    // The slot whose identifier equals `id` exactly.
    static std::optional<ThemeToken> fromRawValue(const QString &id);
    static const std::array<ThemeToken, count> &allCases();

private:
    Value m_value;
};

// The built-in family.
class AppTheme
{
public:
    enum Value : quint8 { classic, playful };
    constexpr AppTheme(Value v) : m_value(v) {}
    constexpr operator Value() const { return m_value; }

    QString rawValue() const;
    QString id() const { return rawValue(); }
    QString displayName() const;

    static std::optional<AppTheme> fromRawValue(const QString &raw);
    static const std::array<AppTheme, 2> &allCases();

    // The family in force. The first read takes "appTheme" from the user
    // defaults ("playful" gives playful, anything else classic); after that
    // only the theme store sets it.
    static AppTheme current();
    static void setCurrent(AppTheme theme);
    // Forgets the family in force, so the next read takes the user defaults
    // again (tests).
    static void resetCurrent();

private:
    Value m_value;
};

// The complete default tables of the two built-in families.
namespace ThemeDefaults {
const QMap<ThemeToken::Value, ThemeColorPair> &classic();
const QMap<ThemeToken::Value, ThemeColorPair> &playful();
const QMap<ThemeToken::Value, ThemeColorPair> &of(AppTheme family);
} // namespace ThemeDefaults

// One theme: a base family and the slots it sets itself.
struct CustomTheme {
    QString id;
    QString name;
    AppTheme base = AppTheme::classic;
    QMap<ThemeToken::Value, ThemeColorPair> colors;

    bool operator==(const CustomTheme &other) const
    {
        return id == other.id && name == other.name && base == other.base && colors == other.colors;
    }

    // The theme's own pair for the slot, else the base family's default.
    ThemeColorPair pair(ThemeToken token) const;
    // The built-in theme of a family ("classic" / "playful", every slot set).
    static CustomTheme builtIn(AppTheme family);
    // A fresh id for a created or imported theme: an upper-case UUID string.
    static QString newId();

    // The theme file of this theme (all seventeen slots; see ThemeFile.cpp).
    QByteArray jsonData() const;
    // "#RRGGBB" (either case, spaces and tabs around it) to 0xRRGGBB.
    static std::optional<quint32> parseHex(const QString &text);
};
