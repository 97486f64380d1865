#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

// What a window hands the view at its root (the view's `host` property):
// close() is the view's way to close its window (onClose, onDismiss, or
// onComplete for onboarding); the objects are those the view works with.
class ViewHost : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject *clipboardMonitor READ clipboardMonitor CONSTANT)
    Q_PROPERTY(QObject *pasteStack READ pasteStack CONSTANT)
    Q_PROPERTY(QObject *updater READ updater CONSTANT)
    Q_PROPERTY(QObject *appDelegate READ appDelegate CONSTANT)
public:
    ViewHost(std::function<void()> close, QObject *clipboardMonitor, QObject *pasteStack, QObject *updater,
             QObject *appDelegate, QObject *parent = nullptr)
        : QObject(parent), m_close(std::move(close)), m_clipboardMonitor(clipboardMonitor), m_pasteStack(pasteStack),
          m_updater(updater), m_appDelegate(appDelegate)
    {
    }

    QObject *clipboardMonitor() const { return m_clipboardMonitor; }  // may be null
    QObject *pasteStack() const { return m_pasteStack; }              // may be null
    QObject *updater() const { return m_updater; }
    QObject *appDelegate() const { return m_appDelegate; }

    Q_INVOKABLE void close()
    {
        if (m_close)
            m_close();
    }

private:
    std::function<void()> m_close;
    QPointer<QObject> m_clipboardMonitor;
    QPointer<QObject> m_pasteStack;
    QPointer<QObject> m_updater;
    QPointer<QObject> m_appDelegate;
};
