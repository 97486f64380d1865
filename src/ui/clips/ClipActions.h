#pragma once

#include "store/ClipboardItem.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class ClipboardMonitor;

// What a pane may do to a clip of the window that hosts it. The window hands
// its own (StoreClipActions, which save each action to its store) to its
// panes: it reads its clips again after each and says a failure in its own
// error line; a pane never reaches the window itself. Main thread only.
class ClipActions : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A window hands its clip actions to its panes")

public:
    using QObject::QObject;

    // The clip onto the clipboard as a use of it.
    virtual void copyToClipboard(const ClipboardItemPtr &clip) = 0;
    virtual void togglePin(const ClipboardItemPtr &clip) = 0;
    // A pinned clip is not deleted.
    virtual void deleteItem(const ClipboardItemPtr &clip) = 0;
    // The clip expires this many seconds from now; 0 or less removes the expiry.
    virtual void setExpiry(const ClipboardItemPtr &clip, int seconds) = 0;
    // The clip's content replaced by this text; false when it was not saved.
    virtual bool editItem(const ClipboardItemPtr &clip, const QString &text) = 0;
    // A new clip of this text, from the same application as `original`.
    virtual void saveTextAsNewItem(const QString &text, const ClipboardItemPtr &original) = 0;
    // The capture monitor the program's own clipboard writes go through, or null.
    virtual ClipboardMonitor *clipboardMonitor() const = 0;
};
