#include "Appearance.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QDir>
#include <QFileSystemWatcher>
#include <QSettings>
#include <QStandardPaths>

#include <functional>
#include <optional>

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString appearanceNamespace = QStringLiteral("org.freedesktop.appearance");
const QString colorSchemeKey = QStringLiteral("color-scheme");
const QString gnomeNamespace = QStringLiteral("org.gnome.desktop.interface");
const QString animationsKey = QStringLiteral("enable-animations");
const QString kdeNamespace = QStringLiteral("org.kde.kdeglobals.KDE");
const QString durationFactorKey = QStringLiteral("AnimationDurationFactor");

// Unwraps the variant-in-variant the portal's Read answers with.
QVariant unwrap(QVariant v)
{
    while (v.userType() == qMetaTypeId<QDBusVariant>())
        v = v.value<QDBusVariant>().variant();
    return v;
}

// 1 is "prefer dark"; 0 (no preference) and 2 ("prefer light") read as light.
bool isDarkScheme(const QVariant &value)
{
    bool ok = false;
    const uint scheme = unwrap(value).toUInt(&ok);
    return ok && scheme == 1;
}

// KDE's animation speed factor: 0 switches animations off.
std::optional<bool> factorReduces(const QVariant &value)
{
    bool ok = false;
    const double factor = unwrap(value).toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return factor <= 0;
}

QString kdeglobalsPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/kdeglobals");
}

// Asks the portal once without blocking, then follows its change signal; reads
// KDE's settings file too, for a KDE session without the portal.
class PortalAppearance final : public Appearance
{
    Q_OBJECT
public:
    PortalAppearance()
    {
        readKdeGlobals();
        const QString file = kdeglobalsPath();
        m_watcher.addPath(QFileInfo(file).absolutePath());
        if (QFileInfo::exists(file))
            m_watcher.addPath(file);
        // KDE writes the file anew: the folder tells that it came back.
        const auto reread = [this, file] {
            if (QFileInfo::exists(file) && !m_watcher.files().contains(file))
                m_watcher.addPath(file);
            readKdeGlobals();
        };
        connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, reread);
        connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, reread);

        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected())
            return;
        bus.connect(portalService, portalPath, settingsInterface, QStringLiteral("SettingChanged"), this,
                    SLOT(settingChanged(QString, QString, QDBusVariant)));
        ask(bus, appearanceNamespace, colorSchemeKey, [this](const QVariant &v) {
            if (!m_schemeChangedSinceAsked)
                setDark(isDarkScheme(v));
        });
        ask(bus, gnomeNamespace, animationsKey, [this](const QVariant &v) {
            if (!m_gnomeChangedSinceAsked)
                setGnomeAnimations(unwrap(v));
        });
        ask(bus, kdeNamespace, durationFactorKey, [this](const QVariant &v) {
            if (!m_kdeChangedSinceAsked)
                setKdeReduces(factorReduces(v), true);
        });
    }

    bool isDark() const override { return m_dark; }
    bool reducesMotion() const override
    {
        return m_gnomeReduces.value_or(false) || m_portalKdeReduces.value_or(m_fileKdeReduces.value_or(false));
    }

private Q_SLOTS:
    void settingChanged(const QString &ns, const QString &key, const QDBusVariant &value)
    {
        if (ns == appearanceNamespace && key == colorSchemeKey) {
            m_schemeChangedSinceAsked = true;
            setDark(isDarkScheme(value.variant()));
        } else if (ns == gnomeNamespace && key == animationsKey) {
            m_gnomeChangedSinceAsked = true;
            setGnomeAnimations(unwrap(value.variant()));
        } else if (ns == kdeNamespace && key == durationFactorKey) {
            m_kdeChangedSinceAsked = true;
            setKdeReduces(factorReduces(value.variant()), true);
        }
    }

private:
    void ask(QDBusConnection &bus, const QString &ns, const QString &key, std::function<void(const QVariant &)> answer)
    {
        QDBusMessage call = QDBusMessage::createMethodCall(portalService, portalPath, settingsInterface,
                                                           QStringLiteral("Read"));
        call << ns << key;
        auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 2000), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this,
                [answer = std::move(answer)](QDBusPendingCallWatcher *w) {
                    const QDBusMessage reply = w->reply();
                    if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
                        answer(reply.arguments().constFirst());
                    w->deleteLater();
                });
    }

    void readKdeGlobals()
    {
        const QSettings file(kdeglobalsPath(), QSettings::IniFormat);
        const QVariant factor = file.value(QStringLiteral("KDE/AnimationDurationFactor"));
        setKdeReduces(factor.isValid() ? factorReduces(factor) : std::nullopt, false);
    }

    void setDark(bool dark)
    {
        if (dark == m_dark)
            return;
        m_dark = dark;
        Q_EMIT changed();
    }

    void setGnomeAnimations(const QVariant &enabled)
    {
        const bool before = reducesMotion();
        m_gnomeReduces = enabled.userType() == QMetaType::Bool ? std::optional<bool>(!enabled.toBool()) : std::nullopt;
        if (reducesMotion() != before)
            Q_EMIT motionChanged();
    }

    void setKdeReduces(std::optional<bool> reduces, bool fromPortal)
    {
        const bool before = reducesMotion();
        (fromPortal ? m_portalKdeReduces : m_fileKdeReduces) = reduces;
        if (reducesMotion() != before)
            Q_EMIT motionChanged();
    }

    bool m_dark = false;
    std::optional<bool> m_gnomeReduces;      // from the portal
    std::optional<bool> m_portalKdeReduces;  // from the portal
    std::optional<bool> m_fileKdeReduces;    // from kdeglobals
    bool m_schemeChangedSinceAsked = false;  // a signal is newer than the answer
    bool m_gnomeChangedSinceAsked = false;
    bool m_kdeChangedSinceAsked = false;
    QFileSystemWatcher m_watcher;
};

} // namespace

std::unique_ptr<Appearance> Appearance::createDefault() { return std::make_unique<PortalAppearance>(); }

#include "PortalAppearance.moc"
