#include "ThemeModel.h"

#include "platform/base/UserDefaults.h"

#include <QUuid>

namespace {

struct TokenInfo {
    const char16_t *id;
    const char16_t *label;
    ThemeToken::Group::Value group;
};

constexpr std::array<TokenInfo, ThemeToken::count> tokenInfo{{
    {u"window", u"Window", ThemeToken::Group::surfaces},
    {u"sidebar", u"Sidebar", ThemeToken::Group::surfaces},
    {u"content", u"Content", ThemeToken::Group::surfaces},
    {u"raised", u"Raised", ThemeToken::Group::surfaces},
    {u"field", u"Field", ThemeToken::Group::surfaces},
    {u"line", u"Line", ThemeToken::Group::lines},
    {u"lineStrong", u"Strong line", ThemeToken::Group::lines},
    {u"text", u"Primary", ThemeToken::Group::text},
    {u"text2", u"Secondary", ThemeToken::Group::text},
    {u"text3", u"Tertiary", ThemeToken::Group::text},
    {u"accent", u"Accent", ThemeToken::Group::accent},
    {u"typeText", u"Text", ThemeToken::Group::types},
    {u"typeLink", u"Link", ThemeToken::Group::types},
    {u"typeCode", u"Code", ThemeToken::Group::types},
    {u"typeImage", u"Image", ThemeToken::Group::types},
    {u"typeColor", u"Color", ThemeToken::Group::types},
    {u"typeFile", u"File", ThemeToken::Group::types},
}};

constexpr std::array<const char16_t *, 5> groupTitles{u"Surfaces", u"Lines", u"Text", u"Accent", u"Content types"};

// Light and dark of each slot, in slot order.
constexpr std::array<ThemeColorPair, ThemeToken::count> classicTable{{
    {0xF6F5F2, 0x1E1D1C}, {0xEEECE8, 0x252422}, {0xFBFAF8, 0x191817}, {0xFFFEFC, 0x2B2A28},
    {0xEDEBE7, 0x2E2D2B}, {0xE3E0DA, 0x353330}, {0xD4D0C9, 0x43403C}, {0x1D1C1A, 0xEEECE8},
    {0x67635D, 0xA8A39B}, {0x9B968E, 0x77726B}, {0x1F66D1, 0x4D9BFF}, {0x5F5B55, 0xB3AEA6},
    {0x0B7285, 0x5CCFE0}, {0x2E8049, 0x7CCB93}, {0x7550C8, 0xB69CF2}, {0xC23A2E, 0xF08A7F},
    {0x94680A, 0xE5BE63},
}};
constexpr std::array<ThemeColorPair, ThemeToken::count> playfulTable{{
    {0xFFF8EF, 0x1E1A26}, {0xFFF8EF, 0x1E1A26}, {0xFFF3E3, 0x241F2E}, {0xFFFFFF, 0x282231},
    {0xFFFFFF, 0x282231}, {0xF1E3D3, 0x3A3247}, {0xE8D6C2, 0x4A4058}, {0x2B2238, 0xF4EEF8},
    {0x6E6478, 0xB7AEC2}, {0xA79FAF, 0x7F768C}, {0xFF6B5B, 0xFF7A6B}, {0xFF6B5B, 0xFF7A6B},
    {0x2EC4A0, 0x3FD6B0}, {0x9B7BFF, 0xB097FF}, {0xE0A21A, 0xFFD25C}, {0x4DA8FF, 0x6BB8FF},
    {0x4DA8FF, 0x6BB8FF},
}};

QMap<ThemeToken::Value, ThemeColorPair> makeMap(const std::array<ThemeColorPair, ThemeToken::count> &table)
{
    QMap<ThemeToken::Value, ThemeColorPair> map;
    for (ThemeToken t : ThemeToken::allCases())
        map.insert(t, table[t]);
    return map;
}

std::optional<AppTheme> &currentFamily()
{
    static std::optional<AppTheme> family;
    return family;
}

} // namespace

QString ThemeToken::id() const { return QString::fromUtf16(tokenInfo[m_value].id); }
QString ThemeToken::label() const { return QString::fromUtf16(tokenInfo[m_value].label); }
ThemeToken::Group ThemeToken::group() const { return tokenInfo[m_value].group; }

std::optional<ThemeToken> ThemeToken::fromRawValue(const QString &id)
{
    for (ThemeToken t : allCases())
        if (t.id() == id)
            return t;
    return std::nullopt;
}

const std::array<ThemeToken, ThemeToken::count> &ThemeToken::allCases()
{
    static const std::array<ThemeToken, count> all{
        window, sidebar, content, raised, field, line, lineStrong, text, text2,
        text3, accent, typeText, typeLink, typeCode, typeImage, typeColor, typeFile,
    };
    return all;
}

QString ThemeToken::Group::rawValue() const { return QString::fromUtf16(groupTitles[m_value]); }

QList<ThemeToken> ThemeToken::Group::tokens() const
{
    QList<ThemeToken> out;
    for (ThemeToken t : ThemeToken::allCases())
        if (t.group() == m_value)
            out.append(t);
    return out;
}

std::optional<ThemeToken::Group> ThemeToken::Group::fromRawValue(const QString &title)
{
    for (Group g : allCases())
        if (g.rawValue() == title)
            return g;
    return std::nullopt;
}

const std::array<ThemeToken::Group, 5> &ThemeToken::Group::allCases()
{
    static const std::array<Group, 5> all{surfaces, lines, text, accent, types};
    return all;
}

QString AppTheme::rawValue() const
{
    return m_value == playful ? QStringLiteral("playful") : QStringLiteral("classic");
}

QString AppTheme::displayName() const
{
    return m_value == playful ? QStringLiteral("Playful") : QStringLiteral("Classic");
}

std::optional<AppTheme> AppTheme::fromRawValue(const QString &raw)
{
    if (raw == u"classic")
        return AppTheme(classic);
    if (raw == u"playful")
        return AppTheme(playful);
    return std::nullopt;
}

const std::array<AppTheme, 2> &AppTheme::allCases()
{
    static const std::array<AppTheme, 2> all{classic, playful};
    return all;
}

AppTheme AppTheme::current()
{
    std::optional<AppTheme> &family = currentFamily();
    if (!family) {
        const auto stored = UserDefaults::standard().string(QStringLiteral("appTheme"));
        family = (stored && *stored == u"playful") ? playful : classic;
    }
    return *family;
}

void AppTheme::setCurrent(AppTheme theme) { currentFamily() = theme; }
void AppTheme::resetCurrent() { currentFamily().reset(); }

const QMap<ThemeToken::Value, ThemeColorPair> &ThemeDefaults::classic()
{
    static const auto map = makeMap(classicTable);
    return map;
}

const QMap<ThemeToken::Value, ThemeColorPair> &ThemeDefaults::playful()
{
    static const auto map = makeMap(playfulTable);
    return map;
}

const QMap<ThemeToken::Value, ThemeColorPair> &ThemeDefaults::of(AppTheme family)
{
    return family == AppTheme::playful ? playful() : classic();
}

ThemeColorPair CustomTheme::pair(ThemeToken token) const
{
    const auto it = colors.constFind(token);
    if (it != colors.cend())
        return *it;
    return ThemeDefaults::of(base).value(token);
}

CustomTheme CustomTheme::builtIn(AppTheme family)
{
    return CustomTheme{family.rawValue(), family.displayName(), family, ThemeDefaults::of(family)};
}

QString CustomTheme::newId() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(); }
