#pragma once

#include "platform/fake/Fakes.h"
#include "ui/kit/ShellCommands.h"
#include "ui/kit/ViewHost.h"

#include <QTemporaryDir>

#include <memory>

class ClipboardMonitor;
class SequentialPasteManager;

// What the runner's views work on: a fresh home folder with the demo history
// in the program's store, a capture monitor that never runs, a paste stack
// with a few entries (two of them pasted), and fakes in place of the
// clipboard, the keys, the sounds, the browser and the file manager, so
// that nothing reaches the desktop or the network.
class DemoSession
{
public:
    DemoSession();
    ~DemoSession();
    bool isValid() const { return m_valid; }

    // A host for one view; closing it does nothing here.
    ViewHost *makeHost(QObject *parent);

private:
    bool m_valid = false;
    FakePasteboard m_pasteboard;
    FakeKeySynthesizer m_keys;
    FakePasteCapability m_trust;
    FakeSoundPlayer m_sound;
    FakeNotifier m_notifier;
    FakeLoginItem m_loginItem;
    FakeUrlOpener m_urls;
    FakeFileManager m_files;
    std::unique_ptr<ClipboardMonitor> m_monitor;
    std::unique_ptr<SequentialPasteManager> m_stack;
    // The shell's commands do nothing here.
    struct Shell final : ShellCommands {
        void showHistoryWindow() override {}
        void showSettingsWindow() override {}
        void checkForUpdates() override {}
        void quit() override {}
    } m_shell;
};
