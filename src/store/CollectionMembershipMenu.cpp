#include "CollectionMembershipMenu.h"

#include "ModelContext.h"
#include "StoreError.h"
#include "platform/base/SymbolName.h"

#include <QVariantMap>

CollectionMembershipMenu::CollectionMembershipMenu(ClipboardItemPtr item, QList<SmartCollectionPtr> collections,
                                                   QObject *parent)
    : QObject(parent), m_item(std::move(item)), m_collections(std::move(collections))
{
}

QVariantList CollectionMembershipMenu::addEntries() const
{
    QVariantList entries;
    for (const SmartCollectionPtr &c : m_collections) {
        const bool member = m_item && c->isManualMember(*m_item);
        entries.append(QVariantMap{{QStringLiteral("name"), c->name()},
                                   {QStringLiteral("symbol"), member ? SymbolName("checkmark") : QString()},
                                   {QStringLiteral("enabled"), !member}});
    }
    return entries;
}

QList<SmartCollectionPtr> CollectionMembershipMenu::members() const
{
    QList<SmartCollectionPtr> out;
    if (!m_item)
        return out;
    for (const SmartCollectionPtr &c : m_collections)
        if (c->isManualMember(*m_item))
            out.append(c);
    return out;
}

QString CollectionMembershipMenu::removeStyle() const
{
    const qsizetype n = members().size();
    return n == 0 ? QStringLiteral("none") : n == 1 ? QStringLiteral("button") : QStringLiteral("submenu");
}

QString CollectionMembershipMenu::removeTitle() const
{
    const auto m = members();
    if (m.isEmpty())
        return QString();
    if (m.size() == 1)
        return QStringLiteral("Remove from “") + m.first()->name() + QStringLiteral("”");
    return QStringLiteral("Remove from collection");
}

QStringList CollectionMembershipMenu::removeEntries() const
{
    QStringList names;
    for (const SmartCollectionPtr &c : members())
        names.append(c->name());
    return names;
}

void CollectionMembershipMenu::add(int collectionIndex)
{
    if (!m_item || collectionIndex < 0 || collectionIndex >= m_collections.size())
        return;
    const SmartCollectionPtr &c = m_collections[collectionIndex];
    if (c->isManualMember(*m_item))
        return;  // shown checked and disabled
    c->addItem(*m_item);
    save(c);
    Q_EMIT changed();
}

void CollectionMembershipMenu::remove(int memberIndex)
{
    const auto m = members();
    if (memberIndex < 0 || memberIndex >= m.size())
        return;
    m[memberIndex]->removeItem(*m_item);
    save(m[memberIndex]);
    Q_EMIT changed();
}

void CollectionMembershipMenu::save(const SmartCollectionPtr &collection)
{
    ModelContext *context = collection->modelContext();
    if (!context && m_item)
        context = m_item->modelContext();
    if (!context)
        return;
    try {
        context->save();
    } catch (const StoreError &) {
        // The change stays in the context for its next save.
    }
}
