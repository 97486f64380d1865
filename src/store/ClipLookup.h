#pragma once

#include "ClipboardItem.h"

#include <QMetaObject>
#include <QObject>
#include <QUuid>

#include <functional>

// The clips a view holds in memory, looked up by id: the history window's
// loaded clips. Views in areas below the history window are handed it as a
// QObject (from QML) and reach it through qobject_cast<ClipLookup *>.
class ClipLookup
{
public:
    virtual ~ClipLookup() = default;

    // The loaded clip with that id, or null.
    virtual ClipboardItemPtr item(const QUuid &id) const = 0;
    // Calls `changed` in `context` whenever the loaded clips change.
    virtual QMetaObject::Connection onClipsChanged(QObject *context, std::function<void()> changed) = 0;
};

#define ClipLookup_iid "app.quillbox.ClipLookup"
Q_DECLARE_INTERFACE(ClipLookup, ClipLookup_iid)
