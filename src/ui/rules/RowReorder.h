#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

// Reordering one list by dragging a row by its grip. A drop lands in a gap:
// gap k lies just before row k, gap n (for n rows) after the last one. The
// view reports the pointer over a row with that row's own height, so a drop
// lands where the marker shows whatever the rows' heights. Moving row i to
// gap t changes nothing when t is i or i + 1. Main thread only.
class RowReorder : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the view model of a reorderable list.")
    // The id of the row being dragged; empty while no drag of this list runs.
    Q_PROPERTY(QString draggingId READ draggingId NOTIFY changed)
    // Its place in the list, or -1.
    Q_PROPERTY(int draggingIndex READ draggingIndex NOTIFY changed)
    // The gap last aimed at, or -1.
    Q_PROPERTY(int dropIndex READ dropIndex NOTIFY changed)
    // The gap where the marker shows: -1 when a drop there would move nothing.
    Q_PROPERTY(int effectiveDrop READ effectiveDrop NOTIFY changed)
    // The row last moved from the keyboard, until its grip has the focus
    // again (a list that rebuilds its rows makes a new grip).
    Q_PROPERTY(QString steppedId READ steppedId NOTIFY changed)
public:
    // The place of a row by its id, or -1.
    using IndexOf = std::function<int(const QString &id)>;

    explicit RowReorder(IndexOf indexOf, QObject *parent = nullptr);

    QString draggingId() const { return m_draggingId; }
    int draggingIndex() const;
    int dropIndex() const { return m_dropIndex; }
    int effectiveDrop() const;
    QString steppedId() const { return m_steppedId; }

    // A drag of the row `id` starts.
    Q_INVOKABLE void begin(const QString &id);
    // The pointer is `y` below the top of row `index`, a row `height` tall:
    // the upper half aims at the gap before it, the lower half (the middle
    // included) at the gap after it. Ignored while no drag of this list runs.
    Q_INVOKABLE void aim(int index, qreal y, qreal height);
    // The row is dropped: asks for the move to the gap last aimed at
    // (moveRequested) and clears the drop index. False, moving nothing, while
    // no drag runs or nothing was aimed at.
    Q_INVOKABLE bool drop();
    // The drag ended, dropped or not: the state goes back to idle.
    Q_INVOKABLE void end();
    // Moves the row `id` one place up (`by` < 0) or down (`by` > 0) from
    // the keyboard (moveRequested); nothing beyond either end.
    Q_INVOKABLE void step(const QString &id, int by);
    // The grip of the stepped row has the focus again.
    Q_INVOKABLE void stepSettled();
    // The list changed under the drag: the derived places may read differently.
    void listChanged() { Q_EMIT changed(); }

    // The gap a pointer `y` below the top of row `index` aims at.
    static int gapAt(int index, qreal y, qreal height);
    // Where row `from` of `count` rows stands after a move to `gap` (clamped
    // to 0…count); nothing when the move leaves it where it is.
    static std::optional<int> destination(int from, int gap, int count);

Q_SIGNALS:
    void changed();
    void moveRequested(const QString &id, int gap);

private:
    IndexOf m_indexOf;
    QString m_draggingId;
    QString m_steppedId;
    int m_dropIndex = -1;
};
