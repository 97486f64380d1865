#include "SequentialPasteManager.h"

#include "AppSettings.h"
#include "ClipboardMonitor.h"
#include "KeySynthesizer.h"
#include "PasteCapability.h"
#include "PasteHelper.h"
#include "Pasteboard.h"
#include "SequenceWindow.h"
#include "SoundPlayer.h"
#include "WindowPlacement.h"

#include <QCursor>
#include <QScreen>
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

QVariantList SequentialPasteManager::queueForViews() const
{
    QVariantList out;
    for (const SequenceItem &item : m_queue)
        out.append(QVariantMap{{QStringLiteral("id"), item.id.toString(QUuid::WithoutBraces)},
                               {QStringLiteral("preview"), item.preview()},
                               {QStringLiteral("typeIcon"), item.typeIcon()}});
    return out;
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
    showSequenceWindow();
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
    if (!item.write(Pasteboard::general())) {
        // Pasting now would paste whatever the clipboard still holds.
        SoundPlayer::shared().beep();
        m_busy = false;
        return;
    }
    if (m_clipboardMonitor)
        m_clipboardMonitor->syncChangeCount();
    PasteHelper::simulatePasteImmediate();
    ++m_currentIndex;
    updateSequenceWindow();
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
    m_currentIndex = 0;
    m_busy = false;
    m_hasPositionedWindow = false;
    if (m_sequenceWindow) {
        m_sequenceWindow->hide();
        // Its own buttons end the stack: let the click return first.
        m_sequenceWindow.release()->deleteLater();
    }
}

void SequentialPasteManager::clearAll()
{
    setQueue({});
    resetQueue();
}

void SequentialPasteManager::showSequenceWindow()
{
    if (!m_sequenceWindow)
        m_sequenceWindow = std::make_unique<SequenceWindow>(this);
    SequenceWindow &window = *m_sequenceWindow;
    applyThemeShadow(&window);
    if (!m_hasPositionedWindow) {
        const QPoint pointer = QCursor::pos();
        if (const QScreen *screen = activeScreen(pointer)) {
            const double flip = WindowPlacement::desktopFlipHeight();
            const QSizeF size = window.size();
            const WindowPlacement::Point topLeft = WindowPlacement::sequenceWindowTopLeft(
                WindowPlacement::flipped(QPointF(pointer), flip),
                WindowPlacement::flipped(QRectF(screen->availableGeometry()), flip), size);
            const QRectF frame = WindowPlacement::toQt({topLeft.x, topLeft.y - size.height(), size.width(), size.height()},
                                                       flip);
            window.setPosition(frame.topLeft().toPoint());
            m_hasPositionedWindow = true;
        }
    }
    updateSequenceWindow();
    orderFront(&window, false);
}

void SequentialPasteManager::updateSequenceWindow()
{
    if (!m_sequenceWindow)
        return;
    const AppSettings &settings = AppSettings::shared();
    m_sequenceWindow->host().set(queueForViews(), m_currentIndex,
                                 SequenceQueueView::keys(settings.sequentialPasteDisplayString()),
                                 SequenceQueueView::keys(settings.sequentialCopyDisplayString()));
    m_sequenceWindow->fitHeight();
}

QStringList SequenceQueueView::keys(const QString &displayString)
{
    static const QStringList modifiers{QStringLiteral("Super"), QStringLiteral("Alt"), QStringLiteral("Shift"),
                                       QStringLiteral("Ctrl")};
    static const QString glyphs = QStringLiteral("⌃⌥⇧⌘");
    QStringList labels;
    qsizetype pos = 0;
    while (pos < displayString.size()) {
        const QStringView rest = QStringView(displayString).mid(pos);
        if (glyphs.contains(rest.front())) {
            labels.append(rest.first(1).toString());
            pos += 1;
            continue;
        }
        bool matched = false;
        for (const QString &m : modifiers) {
            if (rest.startsWith(m) && rest.size() > m.size() && rest.at(m.size()) == u'+') {
                labels.append(m);
                pos += m.size() + 1;
                matched = true;
                break;
            }
        }
        if (!matched)
            break;
    }
    if (pos < displayString.size())
        labels.append(displayString.mid(pos));
    return labels;
}
