#pragma once

// The applications installed on this computer as users meet them: their
// names, their icons, and a list to choose one from (the rule editor's
// source-app conditions, the settings' ignored applications).

#include "platform/Workspace.h"

#include <QAbstractListModel>
#include <QImage>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace InstalledApps {

// An application's name as users read it: a trailing ".desktop" or ".app" is
// cut; the same letters elsewhere in the name stay.
QString displayName(const QString &name);

// The icon of the installed application with this identifier, kept for the
// life of the process once found; a null image when there is none.
QImage icon(const QString &bundleID);

} // namespace InstalledApps

// The installed applications to choose from, filtered by a query on their
// names and identifiers. Read from the workspace once per opening.
class ApplicationChooserModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the view model of the window that offers it.")
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role { BundleIDRole = Qt::UserRole + 1, NameRole };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QString query() const { return m_query; }
    void setQuery(const QString &query);
    int count() const { return int(m_shown.size()); }

    // Reads the installed applications afresh and clears the query.
    Q_INVOKABLE void reload();
    // The application of a row, named as users read it; nothing out of range.
    std::optional<InstalledApp> app(int row) const;
    // Its identifier and name; empty out of range.
    Q_INVOKABLE QString bundleIDAt(int row) const { return app(row) ? app(row)->identifier : QString(); }
    Q_INVOKABLE QString nameAt(int row) const { return app(row) ? app(row)->name : QString(); }

Q_SIGNALS:
    void queryChanged();
    void countChanged();

private:
    void refilter();

    QList<InstalledApp> m_all;
    QList<InstalledApp> m_shown;
    QString m_query;
};

// An application's icon, `size` points square; `found` is false when the
// application has none (the view then shows a generic window symbol).
class AppIconImage : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString bundleID READ bundleID WRITE setBundleID NOTIFY bundleIDChanged)
    Q_PROPERTY(bool found READ found NOTIFY bundleIDChanged)
public:
    explicit AppIconImage(QQuickItem *parent = nullptr);

    QString bundleID() const { return m_bundleID; }
    void setBundleID(const QString &bundleID);
    bool found() const { return !m_icon.isNull(); }

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void bundleIDChanged();

private:
    QString m_bundleID;
    QImage m_icon;
};
