#pragma once

#include <QQuickItem>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The item under a history row: it gives the row, for screen readers, the
// named actions "Copy", "Pin" and "Delete" beside its label. They read the
// row's own properties `clipId`, `accessibilityLabel`, `isSelected`, `clips`
// (a ClipSource) and `actions` (ClipActions) and act on the clip as the row
// menu does; without them they do nothing. (How a screen reader reads it:
// HistoryAccessibility.h.)
class HistoryRowItem : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit HistoryRowItem(QQuickItem *parent = nullptr);

    // The row's actions, in the order they are offered.
    static QStringList actionNames();
    // Runs one of them for the row's clip; false for an unknown name.
    bool performAction(const QString &name);
};
