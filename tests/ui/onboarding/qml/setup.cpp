// The onboarding's Qt Quick tests get OnboardingFixture: walkthroughs over
// the shared settings with a faked session, and what they complete.
#include "AppSettings.h"
#include "Fakes.h"
#include "ShortcutRecording.h"
#include "ViewHost.h"
#include "WelcomeViewModel.h"

#include <QQmlEngine>

namespace {

class OnboardingFixture : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int completes MEMBER m_completes NOTIFY changed)
    // Whether the session can send the paste keystroke.
    Q_PROPERTY(bool trusted READ trusted WRITE setTrusted NOTIFY changed)
    Q_PROPERTY(bool hotkeysSuspended READ hotkeysSuspended)
    Q_PROPERTY(quint32 shortcutKeyCode READ shortcutKeyCode)
    Q_PROPERTY(quint32 shortcutModifiers READ shortcutModifiers)
public:
    OnboardingFixture()
    {
        PlatformService<PasteCapability>::install(&m_trust);
        PlatformService<BrowserAddressReader>::install(&m_browser);
    }

    bool trusted() const { return m_trust.trusted; }
    void setTrusted(bool on)
    {
        m_trust.trusted = on;
        Q_EMIT changed();
    }
    static bool hotkeysSuspended() { return ShortcutRecording::isActive(); }
    static quint32 shortcutKeyCode() { return AppSettings::shared().shortcutKeyCode(); }
    static quint32 shortcutModifiers() { return AppSettings::shared().shortcutModifiers(); }

    Q_INVOKABLE ViewHost *newHost() { return new ViewHost({}, {}, this); }
    // A walkthrough on its first step, over settings at their defaults.
    Q_INVOKABLE WelcomeViewModel *newModel()
    {
        AppSettings::shared().reset();
        m_completes = 0;
        return new WelcomeViewModel(AppSettings::shared(), [this] { ++m_completes, Q_EMIT changed(); }, this);
    }

Q_SIGNALS:
    void changed();

private:
    FakePasteCapability m_trust;
    FakeBrowserAddressReader m_browser;
    int m_completes = 0;
};

} // namespace

void qbQmlTestSetup(QQmlEngine *engine)
{
    static auto *fixture = new OnboardingFixture;
    qmlRegisterSingletonInstance("OnboardingTest", 1, 0, "OnboardingFixture", fixture);
    Q_UNUSED(engine);
}

#include "setup.moc"
