#pragma once

#include <QAbstractListModel>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class AppSettings;

// The ignored applications in stored order: roles `bundleID` and `name` (the
// installed application's name, else the identifier itself). Follows the
// settings.
class IgnoredAppListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the settings view model.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role { BundleIDRole = Qt::UserRole + 1, NameRole };

    explicit IgnoredAppListModel(AppSettings &settings, QObject *parent = nullptr);

    int count() const { return int(m_ids.size()); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The application identifier of a desktop entry file: its desktop-file id
    // (the path below an "applications" folder with "/" as "-", without
    // ".desktop"); nothing for a file that is no readable application entry.
    static std::optional<QString> identifierOfDesktopEntry(const QString &path);

Q_SIGNALS:
    void countChanged();

private:
    void reload();

    QPointer<AppSettings> m_settings;
    QStringList m_ids;
};
