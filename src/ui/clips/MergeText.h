#pragma once

#include "store/ClipboardItem.h"

#include <QList>
#include <QString>

// The text clips give when several are merged or copied as one: the merge
// panel's preview, its multi-copy and the merged clip use these rules alone.
namespace MergeText {

// An image gives its preview, rich text its plain text, any other clip its
// content as UTF-8; the preview when that gives nothing. Unchanged, untrimmed.
QString of(const ClipboardItem &item);
// Images and files cannot be merged (colours, links and unknown types can).
bool isNonText(const ClipboardItem &item);
// The texts of the clips, in order, one line feed between neighbours.
QString joined(const QList<ClipboardItemPtr> &items);

} // namespace MergeText
