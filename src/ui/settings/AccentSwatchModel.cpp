#include "AccentSwatchModel.h"

#include "design/Accent.h"
#include "settings/AppSettings.h"

AccentSwatchModel::AccentSwatchModel(AppSettings &settings, QObject *parent)
    : QAbstractListModel(parent), m_settings(&settings)
{
    connect(&settings, &AppSettings::accentThemeChanged, this, [this] {
        Q_EMIT dataChanged(index(0), index(rowCount() - 1), {SelectedRole});
    });
}

int AccentSwatchModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(AccentThemes::allCases().size());
}

QVariant AccentSwatchModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const AccentTheme accent = AccentThemes::allCases().at(index.row());
    switch (role) {
    case RawRole:
        return AccentThemes::rawValue(accent);
    case DisplayNameRole:
    case Qt::DisplayRole:
        return AccentThemes::displayName(accent);
    case SwatchColorRole:
        return AccentThemes::color(accent);
    case SelectedRole:
        return m_settings && m_settings->accentTheme() == accent;
    default:
        return {};
    }
}

QHash<int, QByteArray> AccentSwatchModel::roleNames() const
{
    return {{RawRole, "raw"}, {DisplayNameRole, "displayName"}, {SwatchColorRole, "swatchColor"},
            {SelectedRole, "selected"}};
}
