#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>

// What a picker does with a key pressed in its window: true when it took the
// key (the search field then never sees it). Key codes and modifiers are Qt's.
class PickerKeys
{
public:
    virtual ~PickerKeys() = default;
    virtual bool handleKey(int key, Qt::KeyboardModifiers modifiers) = 0;
};
#define PickerKeys_iid "Quillbox.PickerKeys"
Q_DECLARE_INTERFACE(PickerKeys, PickerKeys_iid)

// The key monitor of a picker's view: while the view is in a window, every
// key pressed in that window (and in no other) goes to the handler first;
// the keys it takes go no further, every other key reaches the focused
// search field as usual. Return on a button reached by Tab presses that
// button. While `enabled` is off (a menu of the view is open,
// say) every key goes where Qt sends it.
//   PickerKeyMonitor { item: root; handler: root.model }
class PickerKeyMonitor : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *item READ item WRITE setItem NOTIFY itemChanged)
    Q_PROPERTY(QObject *handler READ handler WRITE setHandler NOTIFY handlerChanged)
    Q_PROPERTY(bool installed READ installed NOTIFY installedChanged)
    Q_PROPERTY(bool enabled READ isEnabled WRITE setEnabled NOTIFY enabledChanged)
public:
    explicit PickerKeyMonitor(QObject *parent = nullptr);
    ~PickerKeyMonitor() override;

    QQuickItem *item() const { return m_item; }
    void setItem(QQuickItem *item);
    QObject *handler() const { return m_handler; }
    void setHandler(QObject *handler);
    // Whether it watches a window now.
    bool installed() const { return m_window != nullptr; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);

Q_SIGNALS:
    void itemChanged();
    void handlerChanged();
    void installedChanged();
    void enabledChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watch(QQuickWindow *window);

    QPointer<QQuickItem> m_item;
    QPointer<QObject> m_handler;
    QPointer<QQuickWindow> m_window;
    QMetaObject::Connection m_windowChange;
    bool m_enabled = true;
};
