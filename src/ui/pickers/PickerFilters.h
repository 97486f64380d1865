#pragma once

#include "store/ClipboardItem.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QUuid>

#include <memory>

// The tray popover's search: every clip not hidden from it, or with a query,
// those whose preview (unless masked) or application name contains the query
// ignoring case. The query is used as typed: a blank is a query too.
namespace PopoverFilter {
QList<ClipboardItemPtr> candidates(const QList<ClipboardItemPtr> &items, const QString &query);
} // namespace PopoverFilter

// The quick-paste panel's search: the clips whose searchable content (preview,
// recognised text, colour codes and addresses) contains the query as one
// piece, both lower-cased (full Unicode mapping) and in composed form, in the
// order given. The lower-cased texts are kept per clip and revision, so a
// keystroke only scans them. Main thread only.
class QuickPasteFilter
{
public:
    QuickPasteFilter();
    ~QuickPasteFilter();
    QuickPasteFilter(const QuickPasteFilter &) = delete;
    QuickPasteFilter &operator=(const QuickPasteFilter &) = delete;

    // Every clip for an empty query; the query is not trimmed.
    QList<ClipboardItemPtr> filter(const QList<ClipboardItemPtr> &items, const QString &query);
    // Forgets the texts of clips that are not in `items`.
    void keepOnly(const QList<ClipboardItemPtr> &items);
    qsizetype size() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
