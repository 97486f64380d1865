#include "SequentialPasteManager.h"

#include "capture/ClipboardMonitor.h"
#include "platform/KeySynthesizer.h"
#include "platform/PasteCapability.h"
#include "PasteHelper.h"
#include "platform/Pasteboard.h"
#include "platform/SoundPlayer.h"

#include <QTimer>

SequentialPasteManager::SequentialPasteManager(ClipboardMonitor *clipboardMonitor, QObject *parent)
    : QObject(parent), m_clipboardMonitor(clipboardMonitor)
{
}

SequentialPasteManager::~SequentialPasteManager() = default;

void SequentialPasteManager::setQueue(const QList<SequenceItem> &queue)
{
    m_queue = queue;
    Q_EMIT queueChanged();
}

void SequentialPasteManager::handleSequentialCopy()
{
    if (m_busy)
        return;
    m_busy = true;
    const qint64 before = Pasteboard::general().changeCount();
    if (PasteCapability::shared().isTrusted())
        KeySynthesizer::shared().sendCopy();
    pollForChange(before, 0);
}

void SequentialPasteManager::pollForChange(qint64 beforeCount, int attempts)
{
    if (Pasteboard::general().changeCount() != beforeCount) {
        captureClipboard();
        m_busy = false;
        return;
    }
    if (attempts < pollAttempts) {
        QTimer::singleShot(pollIntervalMs, this, [this, beforeCount, attempts] { pollForChange(beforeCount, attempts + 1); });
        return;
    }
    SoundPlayer::shared().beep();
    m_busy = false;
}

void SequentialPasteManager::captureClipboard()
{
    std::optional<SequenceItem> item = SequenceItem::read(Pasteboard::general());
    if (!item) {
        SoundPlayer::shared().beep();
        m_busy = false;
        return;
    }
    if (!m_queue.isEmpty() && m_queue.last().sameContentAs(*item)) {
        SoundPlayer::shared().beep();
        m_busy = false;
        return;
    }
    QMetaObject::invokeMethod(this, [this, entry = *item] { finishCapture(entry); }, Qt::QueuedConnection);
}

void SequentialPasteManager::finishCapture(const SequenceItem &item)
{
    m_queue.append(item);
    Q_EMIT queueChanged();
    Q_EMIT entryAdded();
    SoundPlayer::shared().play(QStringLiteral("Tink"));
    m_busy = false;
}

void SequentialPasteManager::handleSequentialPaste()
{
    if (m_busy)
        return;
    if (m_queue.isEmpty()) {
        SoundPlayer::shared().beep();
        return;
    }
    if (m_currentIndex >= m_queue.size()) {
        SoundPlayer::shared().beep();
        resetQueue();
        return;
    }
    m_busy = true;
    const SequenceItem &item = m_queue.at(m_currentIndex);
    if (!PasteHelper::writeOwn(m_clipboardMonitor, item.entries())) {
        // Pasting now would paste whatever the clipboard still holds.
        SoundPlayer::shared().beep();
        m_busy = false;
        return;
    }
    PasteHelper::simulatePasteImmediate();
    setCurrentIndex(m_currentIndex + 1);
    QTimer::singleShot(pasteCooldownMs, this, [this] { m_busy = false; });
    if (m_currentIndex >= m_queue.size()) {
        QTimer::singleShot(endOfStackResetMs, this, [this] {
            // Entries added meanwhile start a new run; the stack stays for them.
            if (m_currentIndex >= m_queue.size())
                resetQueue();
        });
    }
}

void SequentialPasteManager::resetQueue()
{
    m_queue.clear();
    Q_EMIT queueChanged();
    setCurrentIndex(0);
    m_busy = false;
    Q_EMIT stackEnded();
}

void SequentialPasteManager::clearAll()
{
    setQueue({});
    resetQueue();
}

void SequentialPasteManager::setCurrentIndex(int index)
{
    if (m_currentIndex == index)
        return;
    m_currentIndex = index;
    Q_EMIT currentIndexChanged();
}
