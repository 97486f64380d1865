#pragma once

// In-memory stand-ins for the platform layers, for tests. Each records what it
// was asked to do and answers what the test set up. Install one with
// ScopedService for the length of a test.

#include "AnalyticsClient.h"
#include "Appearance.h"
#include "BrowserAddressReader.h"
#include "ClockWatcher.h"
#include "ColorSampler.h"
#include "FileChooser.h"
#include "FileManager.h"
#include "HotkeyService.h"
#include "KeySynthesizer.h"
#include "LoginItem.h"
#include "Notifier.h"
#include "PasteCapability.h"
#include "Pasteboard.h"
#include "PointerMonitor.h"
#include "SoundPlayer.h"
#include "Updater.h"
#include "UrlOpener.h"
#include "Workspace.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QStringList>

#include <atomic>
#include <functional>

// Installs a service for the current scope and restores the default after.
template <typename Interface>
class ScopedService
{
public:
    explicit ScopedService(Interface *service) { PlatformService<Interface>::install(service); }
    ~ScopedService() { PlatformService<Interface>::install(nullptr); }
    ScopedService(const ScopedService &) = delete;
    ScopedService &operator=(const ScopedService &) = delete;
};

class FakePasteboard final : public Pasteboard
{
public:
    qint64 changeCount() const override { return m_changeCount; }
    QStringList types() const override;
    std::optional<QByteArray> data(const QString &mimeType) const override;
    std::optional<qint64> fullSize(const QString &mimeType) const override
    {
        if (const auto it = fullSizes.constFind(mimeType); it != fullSizes.cend())
            return *it;
        return std::nullopt;
    }
    QStringList typesOverLimit() const override { return overLimit; }
    bool replacedBeforeRead() const override { return m_replacedBeforeRead; }
    bool write(const QList<Entry> &entries) override;
    bool writeSelection(const QList<Entry> &entries) override
    {
        selection = entries;
        return true;
    }

    // What another application would do: replace the contents.
    void setContents(const QList<Entry> &entries);
    void setText(const QString &text);
    void clear();
    // Replaces the contents without telling (a clipboard that cannot report).
    void setContentsSilently(const QList<Entry> &entries);
    // Another program copied, and its copy was replaced before any of it
    // could be read.
    void loseCopy();

    bool reportsChanges() const override { return reportsEveryChange; }
    bool reportsEveryChange = true;
    bool ownsContents() const override { return m_ownsContents; }
    bool hasOwner() const override { return !ownerGone && !types().isEmpty(); }
    // The owner quit; what it put up stays readable, as read ahead.
    bool ownerGone = false;

    QList<Entry> contents() const { return m_entries; }
    int writeCount = 0;
    bool refuseWrites = false;   // write() then changes nothing and fails
    // Runs inside write(), before the contents change (as timers do while a
    // real clipboard waits for the X server).
    std::function<void()> duringWrite;
    QStringList readTypes;       // every type read through data(), in order
    QHash<QString, qint64> fullSizes;  // texts whose read stopped at the limit
    QStringList overLimit;             // types left out for their size
    QList<Entry> selection;      // what writeSelection() put up

private:
    QList<Entry> m_entries;
    qint64 m_changeCount = 0;
    bool m_ownsContents = false;
    bool m_replacedBeforeRead = false;
};

class FakeWorkspace final : public Workspace
{
public:
    std::optional<RunningApp> frontmostApplication() const override { return front; }
    QList<RunningApp> runningApplications() const override { return running; }
    QImage iconForIdentifier(const QString &identifier, int size) const override;
    QImage iconForApplication(const RunningApp &app, int size) const override;
    QImage iconForApplicationName(const QString &name, int size) const override;
    std::optional<QString> applicationName(const QString &identifier) const override
    {
        if (const auto it = appNames.constFind(identifier); it != appNames.cend())
            return *it;
        return std::nullopt;
    }
    QList<InstalledApp> installedApplications() const override { return installed; }
    bool activateWindow(quint32 window) override;
    std::optional<RunningApp> applicationForWindow(quint32 window) const override
    {
        for (const RunningApp &app : running)
            if (app.window == window)
                return app;
        return std::nullopt;
    }
    void watchWindow(quint32 window) override { watched = window; }

    // Brings `app` to the front (and into the running list) and says so.
    void setFront(const std::optional<RunningApp> &app);

    std::optional<RunningApp> front;
    QList<RunningApp> running;
    QHash<QString, QImage> icons;        // by identifier
    QHash<quint32, QImage> windowIcons;  // by window
    QHash<QString, QImage> namedIcons;   // installed applications by desktop-entry Name
    QHash<QString, QString> appNames;    // installed applications' names by identifier
    QList<InstalledApp> installed;       // what installedApplications() lists
    QList<quint32> activated;            // windows asked to come to the front
    quint32 watched = 0;                 // the window watchWindow() named
};

class FakeHotkeyService final : public HotkeyService
{
public:
    struct Registration {
        QString signature;
        quint32 keyCode;
        quint32 modifiers;
    };
    Status registerHotkey(int id, const QString &signature, quint32 keyCode, quint32 modifiers) override;
    void unregisterHotkey(int id) override { registrations.remove(id); }
    void withoutGrabs(const std::function<void()> &action) override
    {
        grabsLetGo = true;
        action();
        grabsLetGo = false;
    }
    bool grabsLetGo = false;  // inside withoutGrabs()
    // What the user's key press would do: fires the hotkey registered for
    // the combination, if any.
    bool pressKeys(quint32 keyCode, quint32 modifiers)
    {
        for (auto it = registrations.cbegin(); it != registrations.cend(); ++it) {
            if (it->keyCode == keyCode && it->modifiers == modifiers) {
                Q_EMIT activated(it.key());
                return true;
            }
        }
        return false;
    }

    QMap<int, Registration> registrations;
    Status nextStatus = Status::Ok;
};

class FakeKeySynthesizer final : public KeySynthesizer
{
public:
    bool sendPaste(PasteKeys keys = PasteKeys::controlV) override
    {
        ++pasteCount;
        lastPasteKeys = keys;
        if (onPaste)
            onPaste();
        return succeed;
    }
    bool sendCopy() override
    {
        ++copyCount;
        if (onCopy)
            onCopy();
        return succeed;
    }
    int pasteCount = 0;
    PasteKeys lastPasteKeys = PasteKeys::controlV;
    int copyCount = 0;
    bool succeed = true;
    std::function<void()> onPaste;
    std::function<void()> onCopy;  // what the application in front would copy
};

class FakePasteCapability final : public PasteCapability
{
public:
    bool isTrusted() const override { return trusted; }
    bool trusted = true;
};

class FakeBrowserAddressReader final : public BrowserAddressReader
{
public:
    std::optional<QString> frontAddress(const QString &appIdentifier, qint64 pid, int timeoutMs,
                                        std::stop_token stop) override;
    bool isReachable() override { return reachable; }
    QHash<QString, QString> addresses;  // by application identifier
    bool reachable = true;
    int delayMs = 0;                    // how long a read takes (unless it is stopped)
    bool needsPid = false;              // answers only when given a process id
    QStringList asked;                  // identifiers, in order (from any thread)
    QList<qint64> askedPids;
    std::atomic<int> answered = 0;      // reads that have returned
};

class FakeNotifier final : public Notifier
{
public:
    struct Shown {
        quint32 id;
        QString title;
        QString body;
        QImage image;
    };
    quint32 deliver(const QString &title, const QString &body, const QImage &image) override;
    void withdraw(quint32 id) override { withdrawn.append(id); }
    QList<Shown> shown;
    QList<quint32> withdrawn;
};

class FakeSoundPlayer final : public SoundPlayer
{
public:
    void play(const QString &name) override { played.append(name); }
    QStringList played;
};

class FakeLoginItem final : public LoginItem
{
public:
    bool isEnabled() const override { return enabled; }
    bool setEnabled(bool e) override
    {
        if (fail)
            return false;
        enabled = e;
        return true;
    }
    bool enabled = false;
    bool fail = false;
};

class FakeUpdater final : public Updater
{
public:
    bool canCheckForUpdates() const override { return canCheck; }
    void checkForUpdates() override
    {
        ++checks;
        Q_EMIT statusChanged();
    }
    QDateTime lastUpdateCheckDate() const override { return lastCheck; }
    Outcome lastOutcome() const override { return outcome; }
    QString latestVersion() const override { return latest; }
    // Finishes a check as the backend would.
    void finishCheck(const QDateTime &when, Outcome result, const QString &version = {})
    {
        lastCheck = when;
        outcome = result;
        latest = version;
        Q_EMIT statusChanged();
    }
    bool canCheck = true;
    int checks = 0;
    QDateTime lastCheck;
    Outcome outcome = Outcome::NotChecked;
    QString latest;
};

class FakePointerMonitor final : public PointerMonitor
{
public:
    void addUser() override { ++users; }
    void removeUser() override { --users; }
    bool isAvailable() const override { return true; }
    void press(Qt::MouseButton button = Qt::LeftButton) { Q_EMIT mouseDown(button); }
    int users = 0;
};

class FakeClockWatcher final : public ClockWatcher
{
public:
    void setClock() { Q_EMIT clockChanged(); }
    void wake() { Q_EMIT resumed(); }
};

class FakeAnalyticsClient final : public AnalyticsClient
{
public:
    struct Signal {
        QString name;
        QMap<QString, QString> parameters;
    };
    void configure(const QString &appIdentifier) override { configuredWith = appIdentifier; }
    void signal(const QString &name, const QMap<QString, QString> &parameters) override
    {
        sent.append({name, parameters});
    }
    QString configuredWith;
    QList<Signal> sent;
};

class FakeAppearance final : public Appearance
{
public:
    bool isDark() const override { return dark; }
    // What the desktop does when the user switches.
    void setDark(bool d)
    {
        if (d == dark)
            return;
        dark = d;
        Q_EMIT changed();
    }
    bool reducesMotion() const override { return reduced; }
    void setReducesMotion(bool r)
    {
        if (r == reduced)
            return;
        reduced = r;
        Q_EMIT motionChanged();
    }
    bool dark = false;
    bool reduced = false;
};

// Answers every panel at once with `answer` (empty: the user cancelled) and
// records what was asked.
class FakeFileChooser final : public FileChooser
{
public:
    bool available() const override { return isAvailable; }
    void choose(const Request &request, QObject *context, Callback done) override
    {
        Q_UNUSED(context);
        requests.append(request);
        done(answer);
    }

    bool isAvailable = true;
    QStringList answer;
    QList<Request> requests;
};

class FakeColorSampler final : public ColorSampler
{
public:
    void sample(Done done) override
    {
        ++requests;
        done(next);
    }
    std::optional<QColor> next;  // what the user picks; nothing: cancelled
    int requests = 0;
};

class FakeUrlOpener final : public UrlOpener
{
public:
    bool open(const QUrl &url) override
    {
        opened.append(url);
        return true;
    }
    QList<QUrl> opened;
};

class FakeFileManager final : public FileManager
{
public:
    bool reveal(const QString &path) override
    {
        revealed.append(path);
        return true;
    }
    bool moveToTrash(const QString &path) override;
    QStringList revealed;
    QStringList trashed;       // paths moved to the trash (and removed)
    bool refuseTrash = false;  // moveToTrash() then fails and leaves the file
};
