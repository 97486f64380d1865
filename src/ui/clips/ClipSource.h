#pragma once

#include "store/ClipboardItem.h"

#include <QObject>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

class ModelContext;

// The clips of the window that hosts a pane, as the pane and its sheets read
// them: a clip by its id and the store context the clips live in.
// `clipsChanged` comes whenever the window reads its clips again or drops
// some, so a pane looks its clip up again. Main thread only.
class ClipSource : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A window hands its clips to its panes")

public:
    using QObject::QObject;

    // The loaded clip with that id, or null.
    virtual ClipboardItemPtr item(const QUuid &id) const = 0;
    // The context the clips belong to (null without a store).
    virtual ModelContext *modelContext() const = 0;

Q_SIGNALS:
    void clipsChanged();
};
