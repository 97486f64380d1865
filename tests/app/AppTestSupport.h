#pragma once

#include "../capture/CaptureTestSupport.h"

#include "Fakes.h"
#include "ShellQml.h"

#include "QuickItems.h"

// The capture harness plus the layers the shell uses: keys, trust, hotkeys,
// pointer presses, the updater.
struct ShellHarness : CaptureHarness {
    FakeKeySynthesizer keys;
    FakePasteCapability trust;
    FakeHotkeyService hotkeys;
    FakePointerMonitor pointer;
    FakeUpdater updater;
    ScopedService<KeySynthesizer> ks{&keys};
    ScopedService<PasteCapability> pc{&trust};
    ScopedService<HotkeyService> hk{&hotkeys};
    ScopedService<PointerMonitor> pm{&pointer};
    ScopedService<Updater> up{&updater};

    int beeps() const { return int(sound.played.count(QStringLiteral("beep"))); }
    QString clipboardText() const
    {
        return QString::fromUtf8(pasteboard.data(PasteboardType::string).value_or(
            pasteboard.data(PasteboardType::utf8String).value_or(QByteArray())));
    }
};

