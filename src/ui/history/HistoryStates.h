#pragma once

#include "history/HistoryTypes.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The history window's states that its views compare, as enums QML knows by
// name (`HistoryStates.Columns`), so a misspelt state fails qmllint.
namespace HistoryStates {
Q_NAMESPACE
QML_ELEMENT

// What the main area shows.
enum class MainPane {
    Columns,      // the list and the detail pane
    Placeholder,  // nothing stored at all yet
    Snippets,
    PasteStack,
};
Q_ENUM_NS(MainPane)

// The column beside the list.
enum class RightPane {
    Empty,   // nothing selected
    Detail,  // the selected clip
    Merge,   // the ticked clips, in multi-selection
};
Q_ENUM_NS(RightPane)

// The sheet that stands over the window; one at a time.
enum class Sheet {
    NoSheet,
    EditItem,          // the text of a clip
    CollectionEditor,  // a new smart collection, or one to change
    ImageText,         // the text recognised in an image clip
    SnippetEditor,     // a new snippet from a clip's text
};
Q_ENUM_NS(Sheet)

// The sort menu's entries: each sets the order, then its direction.
enum class SortEntry {
    NewestFirst,
    OldestFirst,
    MostCopied,
    LargestFirst,
    GroupByType,
    GroupByApp,
};
Q_ENUM_NS(SortEntry)

// What Quick Look's body shows.
enum class QuickLookContent {
    NoContent,        // no clip
    ImageContent,
    FileContent,
    ColorContent,
    RevealedContent,  // a masked clip's text, shown on request
    TextContent,
};
Q_ENUM_NS(QuickLookContent)

// How a row's menu offers to take its clip out of collections.
enum class CollectionRemove {
    NoRemove,       // in no collection
    RemoveButton,   // in one: one entry
    RemoveSubmenu,  // in several: a submenu of them
};
Q_ENUM_NS(CollectionRemove)

// The group of a sidebar row, in the order of SidebarSelection::Case.
enum class SidebarRowCase {
    AllRow,
    PinnedRow,
    SnippetsRow,
    PasteStackRow,
    TypeRow,
    CollectionRow,
};
Q_ENUM_NS(SidebarRowCase)

} // namespace HistoryStates

// A sidebar row's group as the views name it, and back; an out-of-range row
// case is none.
namespace SidebarRowCases {
inline HistoryStates::SidebarRowCase of(SidebarSelection::Case c) { return HistoryStates::SidebarRowCase(int(c)); }
inline std::optional<SidebarSelection::Case> caseOf(HistoryStates::SidebarRowCase rowCase)
{
    return SidebarSelection::caseOf(int(rowCase));
}
static_assert(int(SidebarSelection::Case::all) == int(HistoryStates::SidebarRowCase::AllRow)
              && int(SidebarSelection::Case::pinned) == int(HistoryStates::SidebarRowCase::PinnedRow)
              && int(SidebarSelection::Case::snippets) == int(HistoryStates::SidebarRowCase::SnippetsRow)
              && int(SidebarSelection::Case::pasteStack) == int(HistoryStates::SidebarRowCase::PasteStackRow)
              && int(SidebarSelection::Case::type) == int(HistoryStates::SidebarRowCase::TypeRow)
              && int(SidebarSelection::Case::collection) == int(HistoryStates::SidebarRowCase::CollectionRow));
} // namespace SidebarRowCases
