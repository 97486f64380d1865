#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// How a screen reader reads the history list. A row (HistoryRowItem) is a
// list item named by its label, with the actions "Copy", "Pin" and "Delete";
// it reads as showing only while some of it is drawn (inside the list's
// clip), and not at all while hidden (kept for reuse). The list is the item
// that AccessibleRows is attached to.
namespace HistoryAccessibility {
// Puts these readings before Qt Quick's own (which answers for every item
// of a QML type otherwise); once is enough, after Qt Quick's are in place.
void install();
} // namespace HistoryAccessibility

// Attached to the item a screen reader reads as the list of `view`'s rows
// (`AccessibleRows.view: list`): a list named by its Accessible.name whose
// children are the shown rows from the top down, then its other shown parts
// (the scroll bar). Rows kept hidden for reuse, with the names of clips they
// showed before, are not among them.
class AccessibleRows : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Attached: AccessibleRows.view")
    QML_ATTACHED(AccessibleRows)
    // The ListView of the rows.
    Q_PROPERTY(QQuickItem *view READ view WRITE setView NOTIFY viewChanged)

public:
    explicit AccessibleRows(QObject *parent = nullptr);
    static AccessibleRows *qmlAttachedProperties(QObject *object);

    QQuickItem *view() const { return m_view; }
    void setView(QQuickItem *view);

Q_SIGNALS:
    void viewChanged();

private:
    // Makes the list's reading this one.
    static void claim(QQuickItem *item);

    QPointer<QQuickItem> m_view;
};
