#pragma once

// The pickers' view models over a fresh store with every platform service
// faked, a shell that records what it is asked, and clips made to measure.

#include "../clips/ClipsTestSupport.h"

#include "ShellCommands.h"

#include <QAbstractItemModelTester>

namespace pickerstest {

using clipstest::Clip;
using clipstest::makeClip;

// Records the shell commands in the order they came.
struct FakeShell final : ShellCommands {
    QStringList calls;
    void showHistoryWindow() override { calls.append(QStringLiteral("history")); }
    void showSettingsWindow() override { calls.append(QStringLiteral("settings")); }
    void checkForUpdates() override { calls.append(QStringLiteral("updates")); }
    void quit() override { calls.append(QStringLiteral("quit")); }
};

// The clips' harness plus keys, trust and a shell; `events` lists what
// happened in order: "dismiss", "write", "paste", and the shell's calls.
struct PickerHarness : clipstest::ClipsHarness {
    FakeKeySynthesizer keys;
    FakePasteCapability trust;
    ScopedService<KeySynthesizer> ks{&keys};
    ScopedService<PasteCapability> pc{&trust};
    FakeShell shell;
    QStringList events;

    PickerHarness()
    {
        pasteboard.duringWrite = [this] { events.append(QStringLiteral("write")); };
        keys.onPaste = [this] { events.append(QStringLiteral("paste")); };
    }
    std::function<void()> dismiss()
    {
        return [this] { events.append(QStringLiteral("dismiss")); };
    }

    // A clip made to measure from its stored values.
    ClipboardItemPtr addValues(const ClipboardItem::Values &values)
    {
        return store_({std::make_shared<ClipboardItem>(values)}).first();
    }
    // Clips "c1" (oldest) … "cN" (newest), a minute apart.
    void addNumbered(int n, const QDateTime &newest = QDateTime::currentDateTime())
    {
        QList<ClipboardItemPtr> clips;
        for (int i = 1; i <= n; ++i)
            clips.append(makeClip(Clip(QStringLiteral("c%1").arg(i)).at(newest.addSecs(60 * (i - n)))));
        store_(clips);
    }
    QString clipboardText() const
    {
        return QString::fromUtf8(pasteboard.data(PasteboardType::string).value_or(
            pasteboard.data(PasteboardType::utf8String).value_or(QByteArray())));
    }
    int beeps() const { return int(sound.played.count(QStringLiteral("beep"))); }
};

// A clip's stored values: text content of a type, at a time, from an application.
inline ClipboardItem::Values values(const QString &text, ClipboardType type = ClipboardType::plainText,
                                    const QDateTime &when = QDateTime::currentDateTime(),
                                    const std::optional<QString> &app = std::nullopt)
{
    ClipboardItem::Values v;
    v.timestamp = when;
    v.type = type;
    v.content = text.toUtf8();
    v.preview = ClipboardItem::previewOf(text);
    v.size = v.content.size();
    v.sourceAppName = app;
    return v;
}

} // namespace pickerstest
