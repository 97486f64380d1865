#include "HistoryTypes.h"

#include <QHashFunctions>

#include <array>

namespace {
constexpr std::array<const char16_t *, 5> kSortTitles{u"Copy Time", u"Number of Copies", u"Size", u"Type", u"App"};
} // namespace

const QList<SortOption> &SortOptions::allCases()
{
    static const QList<SortOption> all{SortOption::copyTime, SortOption::numberOfCopies, SortOption::size,
                                       SortOption::type, SortOption::app};
    return all;
}

QString SortOptions::rawValue(SortOption option) { return QString::fromUtf16(kSortTitles[size_t(option)]); }

std::optional<SortOption> SortOptions::fromRawValue(QStringView raw)
{
    for (size_t i = 0; i < kSortTitles.size(); ++i)
        if (raw == QStringView(kSortTitles[i]))
            return SortOption(i);
    return std::nullopt;
}

static_assert(int(SidebarSelection::Case::all) == int(HistoryStates::SidebarRowCase::AllRow)
              && int(SidebarSelection::Case::pinned) == int(HistoryStates::SidebarRowCase::PinnedRow)
              && int(SidebarSelection::Case::snippets) == int(HistoryStates::SidebarRowCase::SnippetsRow)
              && int(SidebarSelection::Case::pasteStack) == int(HistoryStates::SidebarRowCase::PasteStackRow)
              && int(SidebarSelection::Case::type) == int(HistoryStates::SidebarRowCase::TypeRow)
              && int(SidebarSelection::Case::collection) == int(HistoryStates::SidebarRowCase::CollectionRow));

std::optional<SidebarSelection::Case> SidebarSelection::caseOf(HistoryStates::SidebarRowCase rowCase)
{
    const int c = int(rowCase);
    if (c < int(Case::all) || c > int(Case::collection))
        return std::nullopt;
    return Case(c);
}

size_t qHash(const SidebarSelection &selection, size_t seed)
{
    seed = qHashMulti(seed, int(selection.selectionCase));
    switch (selection.selectionCase) {
    case SidebarSelection::Case::type:
        return qHash(selection.kind.rawValue(), seed);
    case SidebarSelection::Case::collection:
        return qHash(selection.collectionID, seed);
    default:
        return seed;
    }
}
