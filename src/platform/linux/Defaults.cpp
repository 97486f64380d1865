// Backends of the layers whose Linux implementation is not in place yet: each
// answers "not available" so that the program builds and runs without them.
#include "BrowserAddressReader.h"
#include "HotkeyService.h"
#include "KeySynthesizer.h"
#include "LoginItem.h"
#include "Notifier.h"
#include "PasteCapability.h"
#include "SoundPlayer.h"
#include "Updater.h"
#include "Workspace.h"

namespace {

class NoWorkspace final : public Workspace
{
public:
    std::optional<RunningApp> frontmostApplication() const override { return std::nullopt; }
    QList<RunningApp> runningApplications() const override { return {}; }
    QImage iconForIdentifier(const QString &, int) const override { return {}; }
};

class NoHotkeys final : public HotkeyService
{
public:
    Status registerHotkey(int, const QString &, quint32, quint32) override { return Status::Unavailable; }
    void unregisterHotkey(int) override {}
};

class NoKeys final : public KeySynthesizer
{
public:
    bool sendPaste() override { return false; }
    bool sendCopy() override { return false; }
};

class NoPaste final : public PasteCapability
{
public:
    bool isTrusted() const override { return false; }
};

class NoBrowser final : public BrowserAddressReader
{
public:
    std::optional<QString> frontAddress(const QString &, int) override { return std::nullopt; }
};

class NoNotifier final : public Notifier
{
public:
    quint32 deliver(const QString &, const QString &) override { return 0; }
    void withdraw(quint32) override {}
};

class NoSound final : public SoundPlayer
{
public:
    void play(const QString &) override {}
};

class NoLoginItem final : public LoginItem
{
public:
    bool isEnabled() const override { return false; }
    bool setEnabled(bool) override { return false; }
};

class NoUpdater final : public Updater
{
public:
    bool canCheckForUpdates() const override { return false; }
    void checkForUpdates() override {}
    QDateTime lastUpdateCheckDate() const override { return {}; }
};

} // namespace

std::unique_ptr<Workspace> Workspace::createDefault() { return std::make_unique<NoWorkspace>(); }
std::unique_ptr<HotkeyService> HotkeyService::createDefault() { return std::make_unique<NoHotkeys>(); }
std::unique_ptr<KeySynthesizer> KeySynthesizer::createDefault() { return std::make_unique<NoKeys>(); }
std::unique_ptr<PasteCapability> PasteCapability::createDefault() { return std::make_unique<NoPaste>(); }
std::unique_ptr<BrowserAddressReader> BrowserAddressReader::createDefault() { return std::make_unique<NoBrowser>(); }
std::unique_ptr<Notifier> Notifier::createDefault() { return std::make_unique<NoNotifier>(); }
std::unique_ptr<SoundPlayer> SoundPlayer::createDefault() { return std::make_unique<NoSound>(); }
std::unique_ptr<LoginItem> LoginItem::createDefault() { return std::make_unique<NoLoginItem>(); }
std::unique_ptr<Updater> Updater::createDefault() { return std::make_unique<NoUpdater>(); }
