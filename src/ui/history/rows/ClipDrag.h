#pragma once

#include "store/ClipboardItem.h"

#include <QMimeData>

#include <memory>

class QQuickItem;

// A history row dragged out to another application: what the drag offers,
// by the clip's type, and the drag itself. Main thread.
namespace ClipDrag {

// Text, link and colour: the text as text/plain (UTF-8). Rich text: its RTF
// as text/rtf, then its plain text. Image: image/png. File: the file's
// address as text/uri-list. Whatever the clip cannot give is left out, so
// the result may hold nothing.
std::unique_ptr<QMimeData> mimeData(const ClipboardItem &item);

// Drags the clip from `source` until it is dropped or given up (a copy, the
// clip is not changed); false when the clip offers nothing to drag.
bool start(QQuickItem *source, const ClipboardItem &item);

} // namespace ClipDrag
