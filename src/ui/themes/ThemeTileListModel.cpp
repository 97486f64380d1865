#include "ThemeTileListModel.h"

#include "settings/AppSettings.h"

ThemeTileListModel::ThemeTileListModel(AppSettings &settings, QObject *parent)
    : QAbstractListModel(parent), m_settings(&settings)
{
    connect(&settings, &AppSettings::appThemeIDChanged, this, &ThemeTileListModel::selectionChanged);
}

bool ThemeTileListModel::isCustom(const QString &id) { return !AppTheme::fromRawValue(id); }

void ThemeTileListModel::setThemes(const QList<CustomTheme> &themes)
{
    if (themes == m_themes)
        return;
    QList<ThemeColors *> colors;
    for (const CustomTheme &theme : themes) {
        ThemeColors *reused = nullptr;
        for (qsizetype i = 0; i < m_themes.size(); ++i) {
            if (m_themes[i].id == theme.id && m_colors[i]) {
                reused = std::exchange(m_colors[i], nullptr);
                break;
            }
        }
        if (reused)
            reused->setTheme(theme);
        else
            reused = new ThemeColors(theme, false, this);
        colors.append(reused);
    }
    const bool countChanges = themes.size() != m_themes.size();
    beginResetModel();
    const QList<ThemeColors *> old = std::exchange(m_colors, colors);
    m_themes = themes;
    endResetModel();
    for (ThemeColors *c : old)
        if (c)
            c->deleteLater();
    if (countChanges)
        Q_EMIT countChanged();
}

int ThemeTileListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_themes.size());
}

QVariant ThemeTileListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const CustomTheme &theme = m_themes[index.row()];
    switch (role) {
    case ThemeIdRole:
        return theme.id;
    case Qt::DisplayRole:
    case NameRole:
        return theme.name;
    case CustomRole:
        return isCustom(theme.id);
    case SelectedRole:
        return m_settings && m_settings->appThemeID() == theme.id;
    case ColorsRole:
        return QVariant::fromValue(m_colors[index.row()]);
    default:
        return {};
    }
}

QHash<int, QByteArray> ThemeTileListModel::roleNames() const
{
    return {{ThemeIdRole, "themeId"}, {NameRole, "name"}, {CustomRole, "custom"}, {SelectedRole, "selected"},
            {ColorsRole, "colors"}};
}

void ThemeTileListModel::selectionChanged()
{
    if (!m_themes.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_themes.size()) - 1), {SelectedRole});
}
