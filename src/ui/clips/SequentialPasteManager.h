#pragma once

#include "SequenceItem.h"

#include <QList>
#include <QObject>
#include <QPointer>

class ClipboardMonitor;

// The paste stack: one hotkey copies the selection of the application in
// front onto the stack, another pastes the entries back one by one in the
// order they were added. Entries live in memory only. Pasting from the stack
// is hidden from the capture monitor; the copy an add makes is not. Main
// thread only. Views show it through PasteStackViewModel; its floating
// window (SequenceWindowController) follows entryAdded() and stackEnded().
class SequentialPasteManager : public QObject
{
    Q_OBJECT
public:
    static constexpr int pollIntervalMs = 50;
    static constexpr int pollAttempts = 30;
    static constexpr int pasteCooldownMs = 350;
    static constexpr int endOfStackResetMs = 2000;

    explicit SequentialPasteManager(ClipboardMonitor *clipboardMonitor, QObject *parent = nullptr);
    ~SequentialPasteManager() override;

    // The add-to-stack hotkey: copies the selection in front and adds it.
    void handleSequentialCopy();
    // The paste-next hotkey.
    void handleSequentialPaste();
    // Ends the stack: empties it and removes its window.
    Q_INVOKABLE void resetQueue();
    // "Clear stack": the same, after emptying the list.
    Q_INVOKABLE void clearAll();

    const QList<SequenceItem> &queue() const { return m_queue; }
    void setQueue(const QList<SequenceItem> &queue);
    int count() const { return int(m_queue.size()); }
    int currentIndex() const { return m_currentIndex; }
    bool isBusy() const { return m_busy; }

Q_SIGNALS:
    void queueChanged();
    void currentIndexChanged();
    // After an add: the stack's window shows (placed once per stack).
    void entryAdded();
    // The stack ended: its window goes.
    void stackEnded();

private:
    void pollForChange(qint64 beforeCount, int attempts);
    void captureClipboard();
    void finishCapture(const SequenceItem &item);
    void setCurrentIndex(int index);

    QPointer<ClipboardMonitor> m_clipboardMonitor;
    QList<SequenceItem> m_queue;
    int m_currentIndex = 0;
    bool m_busy = false;
};
