#include "QBTokens.h"

#include "settings/AppSettings.h"
#include "platform/Appearance.h"
#include "HighlightedText.h"
#include "platform/base/NotificationCenter.h"
#include "QBContentKind.h"
#include "QBFonts.h"
#include "QBTagPalette.h"
#include "ShortcutKeys.h"
#include "settings/TagManager.h"
#include "ThemeStore.h"

#include <QFontDatabase>
#include <QQmlEngine>

namespace {

QBContentKind kindOf(const QString &raw) { return QBContentKind::fromRawValue(raw).value_or(QBContentKind::text); }

Utf16Range rangeOf(const QVariant &v)
{
    if (v.canConvert<QVariantList>() && v.typeId() != QMetaType::QVariantMap) {
        const QVariantList pair = v.toList();
        if (pair.size() == 2)
            return {pair[0].toLongLong(), pair[1].toLongLong()};
    }
    const QVariantMap map = v.toMap();
    if (map.contains(QStringLiteral("location")))
        return {map.value(QStringLiteral("location")).toLongLong(), map.value(QStringLiteral("length")).toLongLong()};
    return {-1, 0};
}

} // namespace

QBTokens::QBTokens()
{
    QQmlEngine::setObjectOwnership(&m_look, QQmlEngine::CppOwnership);
    connect(&Appearance::shared(), &Appearance::changed, this, &QBTokens::changed);
    connect(&Appearance::shared(), &Appearance::motionChanged, this, &QBTokens::reduceMotionChanged);
    connect(&ThemeStore::shared(), &ThemeStore::themeApplied, this, &QBTokens::changed);
    // Posted once the new accent is stored, which the accent tokens read.
    NotificationCenter::defaultCenter().addObserver(NotificationName::accentThemeChanged, this,
                                                    [this](const Notification &) { Q_EMIT changed(); });
    connect(&AppSettings::shared(), &AppSettings::themeKeyChanged, this, &QBTokens::themeKeyChanged);
    connect(this, &QBTokens::changed, this, &QBTokens::lookChanged);
    connect(&TagManager::shared(), &TagManager::tagColorsChanged, this, &QBTokens::lookChanged);
}

QBTokens &QBTokens::shared()
{
    static QBTokens *tokens = new QBTokens;
    return *tokens;
}

QBTokens *QBTokens::create(QQmlEngine *, QJSEngine *)
{
    QBTokens *tokens = &shared();
    QQmlEngine::setObjectOwnership(tokens, QQmlEngine::CppOwnership);
    return tokens;
}

bool QBTokens::dark() const { return Appearance::drawsDark(); }
bool QBTokens::reduceMotion() const { return Appearance::shared().reducesMotion(); }
bool QBTokens::playful() const { return AppTheme::current() == AppTheme::playful; }
QString QBTokens::themeKey() const { return AppSettings::shared().themeKey(); }

QFont QBTokens::uiFont(qreal size, int weight) const
{
    return playful() ? QBFonts::fredoka(size, weight) : QBFonts::system(size, weight);
}

QFont QBTokens::fredoka(qreal size, int weight) const { return QBFonts::fredoka(size, weight); }
QFont QBTokens::systemFont(qreal size, int weight) const { return QBFonts::system(size, weight); }

QFont QBTokens::monoFont(qreal size, int weight) const
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(std::max(1, qRound(size)));
    font.setWeight(QFont::Weight(weight));
    return font;
}

QColor QBTokens::kindFg(const QString &kind) const { return resolve(kindOf(kind).fg()); }
QColor QBTokens::kindBg(const QString &kind) const { return resolve(kindOf(kind).bg()); }
QColor QBTokens::kindText(const QString &kind) const { return resolve(kindOf(kind).textColor()); }
QString QBTokens::kindSymbol(const QString &kind) const { return kindOf(kind).symbol(); }
QString QBTokens::kindLabel(const QString &kind) const { return kindOf(kind).label(); }

double QBTokens::contrast(const QColor &label, const QColor &fill) const
{
    const QRgb rgb = label.rgb() & 0xFFFFFF;
    return QB::contrast({rgb, rgb, label.alphaF(), label.alphaF()}, DynamicColor::fixed(fill.rgb() & 0xFFFFFF), false);
}

QString QBTokens::keyText(const QString &shortcut) const { return ShortcutKeys::text(shortcut); }

QString QBTokens::keyLabel(const QString &key) const { return ShortcutKeys::label(key); }

QString QBTokens::highlightedText(const QString &text, const QVariantList &ranges, const QColor &color) const
{
    QList<Utf16Range> list;
    for (const QVariant &v : ranges)
        list.append(rangeOf(v));
    return HighlightedText::styledText(text, list, color);
}

QVariantMap QBTokens::tagColors(const QString &tag) const
{
    const QBTagPalette::Colors c = QBTagPalette::colors(tag);
    return {{QStringLiteral("fg"), resolve(c.fg)}, {QStringLiteral("bg"), resolve(c.bg)}};
}

QVariantMap QBTokens::tagColorPair(const QString &colorName) const
{
    const QBTagPalette::Colors c = QBTagPalette::colors(TagColors::fromRawValue(colorName).value_or(TagColor::blue));
    return {{QStringLiteral("fg"), resolve(c.fg)}, {QStringLiteral("bg"), resolve(c.bg)}};
}

QColor QBTokens::tagSwatch(const QString &colorName) const
{
    return TagColors::color(TagColors::fromRawValue(colorName).value_or(TagColor::blue), dark());
}

QColor QBTokens::codeColor(const QString &role) const
{
    static const QHash<QString, DynamicColor> roles{
        {QStringLiteral("keyword"), CodePalette::keyword}, {QStringLiteral("type"), CodePalette::type},
        {QStringLiteral("function"), CodePalette::function}, {QStringLiteral("string"), CodePalette::string},
        {QStringLiteral("number"), CodePalette::number}, {QStringLiteral("comment"), CodePalette::comment},
        {QStringLiteral("meta"), CodePalette::meta}, {QStringLiteral("addition"), CodePalette::addition},
    };
    const auto it = roles.constFind(role);
    return resolve(it != roles.cend() ? *it : QB::text());
}
