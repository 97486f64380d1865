#include "ThemeContrast.h"

#include "design/CustomPalette.h"
#include "platform/base/SymbolName.h"

#include <cmath>

double ThemeContrast::ratio(quint32 a, quint32 b)
{
    return ThemeColorMath::contrastRatio(ThemeColorMath::luminance(a & 0xFFFFFF), ThemeColorMath::luminance(b & 0xFFFFFF));
}

ThemeContrast::Grade ThemeContrast::grade(double ratio)
{
    if (ratio >= 7)
        return {QStringLiteral("AAA"), SymbolName("checkmark.circle.fill"), QBTint::Tint::Green};
    if (ratio >= 4.5)
        return {QStringLiteral("AA"), SymbolName("checkmark.circle.fill"), QBTint::Tint::Green};
    if (ratio >= 3)
        return {QStringLiteral("AA LARGE"), SymbolName("exclamationmark.triangle.fill"), QBTint::Tint::Yellow};
    return {QStringLiteral("FAIL"), SymbolName("xmark.octagon.fill"), QBTint::Tint::Red};
}

QString ThemeContrast::ratioText(double ratio) { return QString::asprintf("%.1f:1", ratio); }

ThemeContrastListModel::ThemeContrastListModel(const CustomTheme &theme, bool dark, QObject *parent)
    : QAbstractListModel(parent), m_theme(theme), m_dark(dark)
{
}

void ThemeContrastListModel::setTheme(const CustomTheme &theme)
{
    if (theme == m_theme)
        return;
    m_theme = theme;
    refresh();
}

void ThemeContrastListModel::setDark(bool dark)
{
    if (dark == m_dark)
        return;
    m_dark = dark;
    refresh();
}

void ThemeContrastListModel::refresh()
{
    Q_EMIT dataChanged(index(0), index(2), {RatioRole, RatioTextRole, BadgeRole, SymbolRole, ToneRole});
}

double ThemeContrastListModel::ratioAt(int row) const
{
    auto side = [&](ThemeToken t) {
        const ThemeColorPair p = m_theme.pair(t);
        return m_dark ? p.dark : p.light;
    };
    switch (row) {
    case 0:
        return ThemeContrast::ratio(side(ThemeToken::text), side(ThemeToken::window));
    case 1:
        return ThemeContrast::ratio(side(ThemeToken::accent), side(ThemeToken::window));
    default:
        return ThemeContrast::ratio(side(ThemeToken::accent), ThemePalette{m_theme}.onAccent(m_dark));
    }
}

int ThemeContrastListModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : 3; }

QVariant ThemeContrastListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    static const char *const titles[] = {"Text on window", "Accent on window", "Text on accent"};
    const double ratio = ratioAt(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case TitleRole:
        return QString::fromLatin1(titles[index.row()]);
    case RatioRole:
        return ratio;
    case RatioTextRole:
        return ThemeContrast::ratioText(ratio);
    case BadgeRole:
        return ThemeContrast::grade(ratio).badge;
    case SymbolRole:
        return ThemeContrast::grade(ratio).symbol;
    case ToneRole:
        return QVariant::fromValue(ThemeContrast::grade(ratio).tone);
    default:
        return {};
    }
}

QHash<int, QByteArray> ThemeContrastListModel::roleNames() const
{
    return {{TitleRole, "title"}, {RatioRole, "ratio"}, {RatioTextRole, "ratioText"},
            {BadgeRole, "badge"}, {SymbolRole, "symbol"}, {ToneRole, "tone"}};
}
