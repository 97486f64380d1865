#pragma once

#include "ThemeColors.h"

#include <QAbstractListModel>
#include <QList>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class AppSettings;

// Tiles of themes: the built-in pair or the stored custom themes, each with
// its colours and whether it is the app theme.
class ThemeTileListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by ThemeSettingsModel.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role { ThemeIdRole = Qt::UserRole + 1, NameRole, CustomRole, SelectedRole, ColorsRole };

    ThemeTileListModel(AppSettings &settings, QObject *parent = nullptr);

    // Replaces the tiles; rows keep their colour objects where the id stays.
    void setThemes(const QList<CustomTheme> &themes);
    const QList<CustomTheme> &themes() const { return m_themes; }
    int count() const { return int(m_themes.size()); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // "classic" and "playful" are built in; every other id is custom.
    static bool isCustom(const QString &id);

Q_SIGNALS:
    void countChanged();

private:
    void selectionChanged();

    QPointer<AppSettings> m_settings;
    QList<CustomTheme> m_themes;
    QList<ThemeColors *> m_colors;
};
