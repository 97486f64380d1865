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

std::optional<SidebarSelection::Case> SidebarSelection::caseOf(int number)
{
    if (number < int(Case::all) || number > int(Case::collection))
        return std::nullopt;
    return Case(number);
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
