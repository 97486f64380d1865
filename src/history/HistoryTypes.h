#pragma once

#include "store/ClipboardItem.h"
#include "design/QBContentKind.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

// The five orders of the history list, identified by their titles.
enum class SortOption { copyTime, numberOfCopies, size, type, app };

namespace SortOptions {
// Every order, in menu order.
const QList<SortOption> &allCases();
// "Copy Time", "Number of Copies", "Size", "Type", "App".
QString rawValue(SortOption option);
// Exactly one of the five titles; nothing for any other text.
std::optional<SortOption> fromRawValue(QStringView raw);
} // namespace SortOptions

// One titled run of the listed clips when the list is grouped by type or by
// application. The id is new every time the sections are built.
struct ItemSection {
    QUuid id;
    QString title;
    QList<ClipboardItemPtr> items;
};

// The sidebar row in force: what the history list shows besides the filters.
struct SidebarSelection {
    enum class Case { all, pinned, snippets, pasteStack, type, collection };

    Case selectionCase = Case::all;
    QBContentKind kind = QBContentKind::text;  // for `type`
    QUuid collectionID;                         // for `collection`

    static SidebarSelection all() { return {}; }
    static SidebarSelection ofCase(Case c) { return {c, QBContentKind::text, {}}; }
    static SidebarSelection ofType(QBContentKind k) { return {Case::type, k, {}}; }
    static SidebarSelection ofCollection(const QUuid &id) { return {Case::collection, QBContentKind::text, id}; }

    // The case of a number (the views' SidebarRowCase); an out-of-range
    // number is none.
    static std::optional<Case> caseOf(int number);

    bool operator==(const SidebarSelection &o) const
    {
        if (selectionCase != o.selectionCase)
            return false;
        if (selectionCase == Case::type)
            return kind == o.kind;
        if (selectionCase == Case::collection)
            return collectionID == o.collectionID;
        return true;
    }
};

size_t qHash(const SidebarSelection &selection, size_t seed = 0);
