#pragma once

#include "store/ClipLookup.h"
#include "store/ClipboardItem.h"

#include <QObject>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

class ModelContext;

// The clips of the window that hosts a pane, as the pane reads them: a clip
// by its id and the store context the clips live in. `clipsChanged` comes
// whenever the window reads its clips again or drops some, so a pane looks
// its clip up again. It is the ClipLookup the pane hands on to its sheets.
// Main thread only.
class ClipSource : public QObject, public ClipLookup
{
    Q_OBJECT
    Q_INTERFACES(ClipLookup)
    QML_ELEMENT
    QML_UNCREATABLE("A window hands its clips to its panes")

public:
    using QObject::QObject;

    // The context the clips belong to (null without a store).
    virtual ModelContext *modelContext() const = 0;

Q_SIGNALS:
    void clipsChanged();
};
