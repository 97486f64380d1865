#pragma once

#include "TransformPickerViewModel.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The transform picker's key monitor: while active, every key pressed in any
// window of the program goes to the picker first; the keys it takes go no
// further, every other key reaches the focused search field as usual.
//   TransformKeyMonitor { picker: model; active: popup.opened }
class TransformKeyMonitor : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(TransformPickerViewModel *picker READ picker WRITE setPicker NOTIFY pickerChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
public:
    explicit TransformKeyMonitor(QObject *parent = nullptr);
    ~TransformKeyMonitor() override;

    TransformPickerViewModel *picker() const;
    void setPicker(TransformPickerViewModel *picker);
    bool active() const { return m_installed; }
    // Installs once; a second install while installed does nothing.
    void setActive(bool active);

Q_SIGNALS:
    void pickerChanged();
    void activeChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<TransformPickerViewModel> m_picker;
    bool m_installed = false;
};
