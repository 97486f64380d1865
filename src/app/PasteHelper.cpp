#include "PasteHelper.h"

#include "AnalyticsService.h"
#include "AppDelegate.h"
#include "ClipboardMonitor.h"
#include "FileManager.h"
#include "KeySynthesizer.h"
#include "PasteCapability.h"
#include "Pasteboard.h"
#include "RuleEffects.h"
#include "SoundPlayer.h"
#include "TargetAppTracker.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

namespace {

constexpr int kFocusPollMs = 20;
constexpr int kFocusWaitMs = 500;

// Whether a window of the program holds the keyboard focus.
bool programHasFocus()
{
    const QWindow *focus = QGuiApplication::focusWindow();
    return focus && !focus->flags().testFlag(Qt::WindowDoesNotAcceptFocus);
}

void sendWhenFocusIsElsewhere(QDeadlineTimer deadline)
{
    if (programHasFocus() && !deadline.hasExpired()) {
        QTimer::singleShot(kFocusPollMs, QCoreApplication::instance(), [deadline] { sendWhenFocusIsElsewhere(deadline); });
        return;
    }
    KeySynthesizer::shared().sendPaste();
}

// The synthetic paste itself.
void postPasteKeystroke()
{
    if (!PasteCapability::shared().isTrusted())
        return;
    // A window of the program that still has the focus would receive the
    // keystroke: hand the focus back to the paste target and wait for it.
    if (programHasFocus() && TargetAppTracker::shared().activateTarget()) {
        sendWhenFocusIsElsewhere(QDeadlineTimer(kFocusWaitMs));
        return;
    }
    KeySynthesizer::shared().sendPaste();
}

// The writer used when no capture monitor runs: the clip by type, reported as
// used, neither counted nor marked as the program's own write.
bool copyToClipboard(const ClipboardItem &item)
{
    const QList<Pasteboard::Entry> entries = ClipboardMonitor::clipboardEntries(item);
    const bool written = !entries.isEmpty() && Pasteboard::general().write(entries);
    RuleEffects::itemWasUsed(item);
    return written;
}

} // namespace

bool PasteHelper::writeOwn(ClipboardMonitor *clipboardMonitor, const QList<Pasteboard::Entry> &entries)
{
    return clipboardMonitor ? clipboardMonitor->writeInternalCopy(entries) : Pasteboard::general().write(entries);
}

void PasteHelper::simulatePaste()
{
    QTimer::singleShot(pasteDelayMs, QCoreApplication::instance(), &postPasteKeystroke);
}

void PasteHelper::simulatePasteImmediate()
{
    QTimer::singleShot(0, QCoreApplication::instance(), &postPasteKeystroke);
}

void PasteHelper::paste(const ClipboardItemPtr &item, ClipboardMonitor *clipboardMonitor)
{
    AnalyticsService::shared().signal(QStringLiteral("itemPasted"));
    const bool written = clipboardMonitor ? clipboardMonitor->copyToClipboard(item) : copyToClipboard(*item);
    if (!written) {
        SoundPlayer::shared().beep();
        return;
    }
    simulatePaste();
}

bool ClipboardItemActions::canCopyUnformatted(const ClipboardItem &item)
{
    const ClipboardType type = item.clipboardType();
    return type == ClipboardType::richText || type == ClipboardType::link;
}

void ClipboardItemActions::copyUnformattedAndPaste(const ClipboardItemPtr &item, ClipboardMonitor *clipboardMonitor)
{
    if (!clipboardMonitor && AppDelegate::current())
        clipboardMonitor = AppDelegate::current()->clipboardMonitor();
    if (const auto text = item->getContentAsString()) {
        if (PasteHelper::writeOwn(clipboardMonitor, {{PasteboardType::string, text->toUtf8()}}))
            RuleEffects::itemWasUsed(*item);
    }
    QTimer::singleShot(50, QCoreApplication::instance(), &PasteHelper::simulatePaste);
}

void ClipboardItemActions::viewInFinder(const ClipboardItem &item)
{
    if (const auto path = item.sourceFilePath(); path && !path->isEmpty())
        FileManager::shared().reveal(*path);
}
