#include "ThemeChipListModel.h"

#include "ThemeColors.h"

ThemeChipListModel::ThemeChipListModel(Set set, const CustomTheme &theme, QObject *parent)
    : QAbstractListModel(parent), m_set(set), m_theme(theme)
{
    if (set == Set::import)
        m_chips.append({ThemeToken::accent, "square.dashed", "Accent"});
    else
        m_chips.append({ThemeToken::typeText, "text.alignleft", "Text"});
    m_chips.append({{ThemeToken::typeLink, "link", "Link"},
                    {ThemeToken::typeCode, "chevron.left.forwardslash.chevron.right", "Code"},
                    {ThemeToken::typeImage, "photo", "Image"},
                    {ThemeToken::typeColor, "paintpalette", "Color"},
                    {ThemeToken::typeFile, "doc", "File"}});
}

void ThemeChipListModel::setTheme(const CustomTheme &theme)
{
    if (theme == m_theme)
        return;
    m_theme = theme;
    Q_EMIT dataChanged(index(0), index(int(m_chips.size()) - 1),
                       {FgLightRole, FgDarkRole, BgLightRole, BgDarkRole});
}

int ThemeChipListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_chips.size());
}

QVariant ThemeChipListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Chip &chip = m_chips[index.row()];
    const ThemePalette palette{m_theme};
    const bool dark = role == FgDarkRole || role == BgDarkRole;
    switch (role) {
    case SymbolRole:
        return chip.symbol.toString();
    case Qt::DisplayRole:
    case TitleRole:
        return QString::fromLatin1(chip.title);
    case FgLightRole:
    case FgDarkRole: {
        if (m_set == Set::import && chip.token == ThemeToken::accent)
            return ThemeColors::readableAccent(m_theme, dark);
        return palette.fixed(chip.token, dark);
    }
    case BgLightRole:
    case BgDarkRole:
        return palette.fixedSoft(chip.token, dark);
    default:
        return {};
    }
}

QHash<int, QByteArray> ThemeChipListModel::roleNames() const
{
    return {{SymbolRole, "symbolName"}, {TitleRole, "label"}, {FgLightRole, "fgLight"},
            {FgDarkRole, "fgDark"},  {BgLightRole, "bgLight"}, {BgDarkRole, "bgDark"}};
}
