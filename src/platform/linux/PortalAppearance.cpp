#include "Appearance.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString appearanceNamespace = QStringLiteral("org.freedesktop.appearance");
const QString colorSchemeKey = QStringLiteral("color-scheme");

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

// Asks the portal once without blocking, then follows its change signal.
class PortalAppearance final : public Appearance
{
    Q_OBJECT
public:
    PortalAppearance()
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected())
            return;
        bus.connect(portalService, portalPath, settingsInterface, QStringLiteral("SettingChanged"), this,
                    SLOT(settingChanged(QString, QString, QDBusVariant)));
        QDBusMessage call = QDBusMessage::createMethodCall(portalService, portalPath, settingsInterface,
                                                           QStringLiteral("Read"));
        call << appearanceNamespace << colorSchemeKey;
        auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 2000), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
            const QDBusMessage reply = w->reply();
            if (!m_changedSinceAsked && reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
                setDark(isDarkScheme(reply.arguments().constFirst()));
            w->deleteLater();
        });
    }

    bool isDark() const override { return m_dark; }

private Q_SLOTS:
    void settingChanged(const QString &ns, const QString &key, const QDBusVariant &value)
    {
        if (ns != appearanceNamespace || key != colorSchemeKey)
            return;
        m_changedSinceAsked = true;
        setDark(isDarkScheme(value.variant()));
    }

private:
    void setDark(bool dark)
    {
        if (dark == m_dark)
            return;
        m_dark = dark;
        Q_EMIT changed();
    }

    bool m_dark = false;
    bool m_changedSinceAsked = false;  // a signal is newer than the answer
};

} // namespace

std::unique_ptr<Appearance> Appearance::createDefault() { return std::make_unique<PortalAppearance>(); }

#include "PortalAppearance.moc"
