// Backends of the layers whose Linux implementation is not in place yet: each
// answers "not available" so that the program builds and runs without them.
#include "HotkeyService.h"
#include "KeySynthesizer.h"
#include "LoginItem.h"
#include "PasteCapability.h"
#include "Updater.h"

namespace {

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

std::unique_ptr<HotkeyService> HotkeyService::createDefault() { return std::make_unique<NoHotkeys>(); }
std::unique_ptr<KeySynthesizer> KeySynthesizer::createDefault() { return std::make_unique<NoKeys>(); }
std::unique_ptr<PasteCapability> PasteCapability::createDefault() { return std::make_unique<NoPaste>(); }
std::unique_ptr<LoginItem> LoginItem::createDefault() { return std::make_unique<NoLoginItem>(); }
std::unique_ptr<Updater> Updater::createDefault() { return std::make_unique<NoUpdater>(); }
