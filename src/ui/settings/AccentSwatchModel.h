#pragma once

#include "settings/AccentTheme.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class AppSettings;

// The six accent swatches of the General tab, in their fixed order: roles
// `raw` ("quill", …), `displayName`, `swatchColor` and `selected` (the
// accent in the settings).
class AccentSwatchModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the settings view model.")
public:
    enum Role { RawRole = Qt::UserRole + 1, DisplayNameRole, SwatchColorRole, SelectedRole };

    explicit AccentSwatchModel(AppSettings &settings, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QPointer<AppSettings> m_settings;
};
