#pragma once

// Applications the rule editor names: the ones recently seen in the history.

#include "design/InstalledApps.h"
#include "rules/RuleModel.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

#include <memory>

class ClipboardItem;

namespace KnownApps {

// The distinct source applications of the clips, in the order given (newest
// first gives the most recently used first), each named after its first clip:
// the recorded name, else the installed application's name, else the
// identifier. Clips without an identifier are skipped; at most `limit`.
QList<KnownApp> from(const QList<std::shared_ptr<ClipboardItem>> &items, qsizetype limit);

} // namespace KnownApps

// A list of applications for a menu: identifier and name.
class KnownAppsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the rule editor.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role { BundleIDRole = Qt::UserRole + 1, NameRole, SelectedRole };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_apps.size()); }
    const QList<KnownApp> &apps() const { return m_apps; }
    // `selected`: the identifiers shown with a checkmark.
    void setApps(const QList<KnownApp> &apps, const QSet<QString> &selected = {});

Q_SIGNALS:
    void countChanged();

private:
    QList<KnownApp> m_apps;
    QSet<QString> m_selected;
};
