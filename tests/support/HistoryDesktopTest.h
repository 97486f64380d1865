#pragma once

#include "AppDelegate.h"
#include "AppSettings.h"
#include "Appearance.h"
#include "Desktop.h"
#include "HistoryWindow.h"
#include "MainWindowViewModel.h"
#include "ModalWindowViewModel.h"
#include "Panels.h"
#include "SettingsWindow.h"
#include "UserDefaults.h"
#include "QuickItems.h"
#include "ViewModules.h"

#include <QBuffer>
#include <QImage>
#include <QQuickItem>
#include <QSet>
#include <QTest>

#include <memory>

// Base of the desktop tests of the history window: the program launched as
// it starts (onboarding done, every view module registered, the history and
// settings views), and handles on the window. Tests link qb_app,
// qb_ui_settings and qb_testsupport_views.
class HistoryDesktopTest : public QObject
{
protected:
    std::unique_ptr<AppDelegate> delegate;

    // Launches; the caller waits for what it needs of the window.
    void launch()
    {
        testsupport::registerViewModules();
        UserDefaults::standard().set("hasCompletedOnboarding", true);
        delegate = std::make_unique<AppDelegate>();
        delegate->setView(AppDelegate::View::History, HistoryWindow::viewSpec());
        delegate->setView(AppDelegate::View::Settings, SettingsWindow::viewSpec());
        delegate->applicationDidFinishLaunching();
    }
    // Launches and waits until the history window is on screen with its
    // view: a message naming what is not so, empty when all is.
    QString launchShown()
    {
        launch();
        if (!desktop::waitUntil([&] { return panel() && panel()->isExposed(); }, desktop::kLaunchMs))
            return QStringLiteral("the history window is not on screen");
        if (!desktop::waitUntil([&] { return window() != nullptr; }, desktop::kLaunchMs))
            return QStringLiteral("the history window shows no view");
        return {};
    }
    // The same, and the window has the keys.
    QString launchFocused()
    {
        if (const QString why = launchShown(); !why.isEmpty())
            return why;
        if (!desktop::waitUntil([&] { return panel()->isActive(); }, desktop::kLaunchMs))
            return QStringLiteral("the history window is shown without the keys");
        return {};
    }
    void terminate()
    {
        delegate->applicationWillTerminate();
        delegate.reset();
    }
    // Ends the program with the settings and the light or dark look a test
    // changed put back.
    void terminateWithDefaults()
    {
        Appearance::setApplicationAppearance(Appearance::Choice::system);
        AppSettings::shared().reset();
        terminate();
    }

    FloatingPanel *panel() const { return delegate->modalWindow(); }
    QQuickItem *root() const { return panel() ? panel()->view() : nullptr; }
    ModalWindowViewModel *window() const
    {
        return root() ? root()->property("model").value<ModalWindowViewModel *>() : nullptr;
    }
    // The named item of the window, while it is visible.
    QQuickItem *shown(const QString &name) const
    {
        QQuickItem *item = findItem(root(), name);
        return item && item->isVisible() ? item : nullptr;
    }
    // The id of the clip the list shows first, "" when it shows none.
    QString topClipId() const
    {
        const QList<ClipboardItemPtr> clips = window()->visibleClips();
        return clips.isEmpty() ? QString() : clips.first()->id().toString(QUuid::WithoutBraces);
    }
    // Copies `bytes` in another X client and waits until the list shows it
    // first, drawn in the top row. The counts follow a save at once; the list
    // reads the new clip a moment later, and may still be reordering for a
    // step before, so the top must be a clip it did not list before.
    void copyToTop(const QByteArray &bytes, const QString &mimeType = QStringLiteral("UTF8_STRING"))
    {
        MainWindowViewModel *history = window()->history();
        const int before = history->allCount();
        QSet<QUuid> listed;
        for (const ClipboardItemPtr &clip : window()->visibleClips())
            listed.insert(clip->id());
        const bool picture = mimeType.startsWith(QLatin1String("image/"));
        const auto copiedOnTop = [&] {
            const QList<ClipboardItemPtr> clips = window()->visibleClips();
            if (clips.isEmpty() || listed.contains(clips.first()->id()))
                return false;
            return !picture || clips.first()->clipboardType() == ClipboardType::image;
        };
        QVERIFY(desktop::xclipSet(bytes, mimeType));
        QTRY_COMPARE_WITH_TIMEOUT(history->allCount(), before + 1, desktop::kWaitMs);
        QTRY_VERIFY(copiedOnTop());
        QTRY_VERIFY(shown(QStringLiteral("row0")));
        QTRY_COMPARE(shown(QStringLiteral("row0"))->property("clipId").toString(), topClipId());
    }
    // Copies a plain picture (PNG) in another X client and waits until the
    // list shows it first.
    void copyPicture()
    {
        QImage image(160, 90, QImage::Format_RGB32);
        image.fill(QColor(0x33, 0x66, 0x99));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        copyToTop(bytes, QStringLiteral("image/png"));
    }
    static bool pressHotkey() { return desktop::xdotool({"key", "--clearmodifiers", "ctrl+alt+space"}).exitCode == 0; }
};
