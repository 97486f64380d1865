#pragma once

#include "ClipboardItem.h"
#include "SmartCollection.h"
#include "platform/base/SymbolName.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>

// The collection-membership section of a clip's context menu: a submenu
// "Add to collection" with one entry per collection (checked and disabled
// where the clip was added by hand), then a way to remove the clip from the
// collections it was added to by hand: one button for one collection, a
// submenu for several, nothing for none. Choosing an entry changes the
// collection and saves. Only membership by hand shows here.
class CollectionMembershipMenu : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool hasContent READ hasContent NOTIFY changed)
    Q_PROPERTY(QString addTitle READ addTitle CONSTANT)
    Q_PROPERTY(QString addSymbol READ addSymbol CONSTANT)
    // One map per collection: name, symbol ("checkmark" or empty), enabled.
    Q_PROPERTY(QVariantList addEntries READ addEntries NOTIFY changed)
    // "none", "button" or "submenu".
    Q_PROPERTY(QString removeStyle READ removeStyle NOTIFY changed)
    Q_PROPERTY(QString removeTitle READ removeTitle NOTIFY changed)
    Q_PROPERTY(QString removeSymbol READ removeSymbol CONSTANT)
    // The names of the collections the clip was added to by hand, in order.
    Q_PROPERTY(QStringList removeEntries READ removeEntries NOTIFY changed)

public:
    CollectionMembershipMenu(ClipboardItemPtr item, QList<SmartCollectionPtr> collections, QObject *parent = nullptr);

    bool hasContent() const { return !m_collections.isEmpty(); }
    QString addTitle() const { return QStringLiteral("Add to collection"); }
    QString addSymbol() const { return SymbolName("folder.badge.plus"); }
    QVariantList addEntries() const;
    QString removeStyle() const;
    QString removeTitle() const;
    QString removeSymbol() const { return SymbolName("folder.badge.minus"); }
    QStringList removeEntries() const;

    // The collections the clip was added to by hand, in the given order.
    QList<SmartCollectionPtr> members() const;

    // Adds the clip to the collection at this place of the list and saves.
    Q_INVOKABLE void add(int collectionIndex);
    // Removes the clip from the member at this place of removeEntries and saves.
    Q_INVOKABLE void remove(int memberIndex);

Q_SIGNALS:
    void changed();

private:
    void save(const SmartCollectionPtr &collection);

    ClipboardItemPtr m_item;
    QList<SmartCollectionPtr> m_collections;
};
