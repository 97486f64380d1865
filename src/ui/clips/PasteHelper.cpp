#include "PasteHelper.h"

#include "platform/AnalyticsService.h"
#include "capture/ClipboardMonitor.h"
#include "platform/base/Diagnostics.h"
#include "platform/FileManager.h"
#include "platform/HotkeyService.h"
#include "platform/KeySynthesizer.h"
#include "store/ModelContext.h"
#include "platform/PasteCapability.h"
#include "platform/Pasteboard.h"
#include "rules/RuleEffects.h"
#include "platform/SoundPlayer.h"
#include "store/StoreError.h"
#include "capture/TargetAppTracker.h"
#include "platform/Workspace.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWindow>

namespace {

QPointer<ClipboardMonitor> &runningMonitor()
{
    static QPointer<ClipboardMonitor> monitor;
    return monitor;
}

constexpr int kFocusPollMs = 20;
constexpr int kFocusWaitMs = 500;

// Whether a window of the program holds the keyboard focus.
bool programHasFocus()
{
    const QWindow *focus = QGuiApplication::focusWindow();
    return focus && !focus->flags().testFlag(Qt::WindowDoesNotAcceptFocus);
}

// The paste keystroke the window in front takes (terminals take others).
void sendPasteToFront()
{
    using Keys = KeySynthesizer::PasteKeys;
    const std::optional<RunningApp> front = Workspace::shared().frontmostApplication();
    const Keys keys = front ? KeySynthesizer::pasteKeysFor(front->windowInstance, front->windowClass) : Keys::controlV;
    if (keys == Keys::controlV) {
        KeySynthesizer::shared().sendPaste(keys);
        return;
    }
    // Terminals: the clip goes onto PRIMARY too (what Shift+Insert pastes).
    Pasteboard &pasteboard = Pasteboard::general();
    QList<Pasteboard::Entry> entries;
    for (const QString &type : pasteboard.types())
        if (const auto bytes = pasteboard.data(type))
            entries.append({type, *bytes});
    if (!entries.isEmpty())
        pasteboard.writeSelection(entries);
    // A hotkey may be the terminal's paste key (Ctrl+Shift+V, a stored choice).
    HotkeyService::shared().withoutGrabs([keys] { KeySynthesizer::shared().sendPaste(keys); });
}

// The window of the program that lent the focus to the paste target for one
// keystroke and takes it back after it.
QPointer<QWindow> &focusLender()
{
    static QPointer<QWindow> lender;
    return lender;
}

// The lender has the focus again (or gave up waiting for it).
void endLoan()
{
    focusLender().clear();
}

void giveFocusBack()
{
    QWindow *window = focusLender();
    if (!window || !window->isVisible()) {
        endLoan();
        return;
    }
    static QMetaObject::Connection returned;
    QObject::disconnect(returned);
    returned = QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, qGuiApp, [](QWindow *focus) {
        if (focus && focus == focusLender()) {
            QObject::disconnect(returned);
            endLoan();
        }
    });
    // Should the window manager refuse, the window stays open without the focus.
    QTimer::singleShot(kFocusWaitMs, window, [window] {
        if (focusLender() == window) {
            QObject::disconnect(returned);
            endLoan();
        }
    });
    window->raise();
    if (!Workspace::shared().activateWindow(quint32(window->winId())))
        window->requestActivate();
}

void sendWhenFocusIsElsewhere(QDeadlineTimer deadline)
{
    if (programHasFocus() && !deadline.hasExpired()) {
        QTimer::singleShot(kFocusPollMs, QCoreApplication::instance(), [deadline] { sendWhenFocusIsElsewhere(deadline); });
        return;
    }
    sendPasteToFront();
    giveFocusBack();
}

// The synthetic paste itself.
void postPasteKeystroke()
{
    if (!PasteCapability::shared().isTrusted())
        return;
    // A window of the program that still has the focus would receive the
    // keystroke: hand the focus to the paste target and wait for it. A
    // window left open for the paste (the history window pastes several clips
    // from one opening) gets the focus back once the keystroke is sent.
    QWindow *focus = QGuiApplication::focusWindow();
    if (programHasFocus() && TargetAppTracker::shared().activateTarget()) {
        focusLender() = focus && focus->isVisible() ? focus : nullptr;
        sendWhenFocusIsElsewhere(QDeadlineTimer(kFocusWaitMs));
        return;
    }
    sendPasteToFront();
}

// The writer used when no capture monitor runs: the clip by type, reported as
// used, neither counted nor marked as the program's own write.
// A clip that was not written was not used (delete after paste keeps it).
bool writeWithoutMonitor(const ClipboardItem &item)
{
    const QList<Pasteboard::Entry> entries = ClipboardMonitor::clipboardEntries(item);
    if (entries.isEmpty()) {
        Diagnostics::print(QStringLiteral("❌ Failed to copy item: it holds nothing that can be put on the clipboard"));
        return false;
    }
    if (!Pasteboard::general().write(entries)) {
        Diagnostics::print(QStringLiteral("❌ Failed to copy item: the clipboard did not take it"));
        return false;
    }
    RuleEffects::itemWasUsed(item);
    return true;
}

} // namespace

bool PasteHelper::writeOwn(ClipboardMonitor *clipboardMonitor, const QList<Pasteboard::Entry> &entries)
{
    return clipboardMonitor ? clipboardMonitor->writeInternalCopy(entries) : Pasteboard::general().write(entries);
}

bool PasteHelper::lendsFocus(const QWindow *window)
{
    return window && focusLender() == window;
}

void PasteHelper::simulatePaste()
{
    QTimer::singleShot(pasteDelayMs, QCoreApplication::instance(), &postPasteKeystroke);
}

void PasteHelper::simulatePasteImmediate()
{
    QTimer::singleShot(0, QCoreApplication::instance(), &postPasteKeystroke);
}

bool PasteHelper::copyToClipboard(const ClipboardItemPtr &item, ClipboardMonitor *clipboardMonitor)
{
    if (!item)
        return false;
    if (!clipboardMonitor)
        return writeWithoutMonitor(*item);
    if (!clipboardMonitor->copyToClipboard(item))
        return false;
    // The monitor saves its own context; a clip of another keeps the count there.
    if (ModelContext *context = item->modelContext(); context && context->hasChanges()) {
        try {
            context->save();
        } catch (const StoreError &e) {
            Diagnostics::print(QStringLiteral("Failed to record copy: ") + e.description());
        }
    }
    return true;
}

void PasteHelper::paste(const ClipboardItemPtr &item, ClipboardMonitor *clipboardMonitor)
{
    AnalyticsService::shared().signal(QStringLiteral("itemPasted"));
    if (!copyToClipboard(item, clipboardMonitor)) {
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

void ClipboardItemActions::copyAsPlainText(const ClipboardItem &item)
{
    const std::optional<QString> text = item.getContentAsString();
    if (text && Pasteboard::general().write({{PasteboardType::string, text->toUtf8()}}))
        RuleEffects::itemWasUsed(item);
}

void ClipboardItemActions::setRunningMonitor(ClipboardMonitor *clipboardMonitor)
{
    runningMonitor() = clipboardMonitor;
}

void ClipboardItemActions::copyUnformattedAndPaste(const ClipboardItemPtr &item, ClipboardMonitor *clipboardMonitor)
{
    const std::optional<QString> text = item->getContentAsString();
    const QList<Pasteboard::Entry> entries{{PasteboardType::string, text.value_or(QString()).toUtf8()}};
    bool written = false;
    if (text && (item->maskMode() || item->deleteAfterPaste())) {
        if (!clipboardMonitor)
            clipboardMonitor = runningMonitor();
        written = PasteHelper::writeOwn(clipboardMonitor, entries);
    } else if (text) {
        written = Pasteboard::general().write(entries);
    }
    if (!written) {
        Diagnostics::print(text ? QStringLiteral("❌ Failed to paste plain text: the clipboard did not take it")
                                : QStringLiteral("❌ Failed to paste plain text: the clip has no text"));
        SoundPlayer::shared().beep();
        return;
    }
    RuleEffects::itemWasUsed(*item);
    QTimer::singleShot(50, QCoreApplication::instance(), &PasteHelper::simulatePaste);
}

void ClipboardItemActions::viewInFinder(const ClipboardItem &item)
{
    if (const auto path = item.sourceFilePath(); path && !path->isEmpty())
        FileManager::shared().reveal(*path);
}
