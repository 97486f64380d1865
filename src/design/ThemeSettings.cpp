#include "ThemeSettings.h"

#include "NotificationCenter.h"
#include "ThemeStore.h"
#include "UserDefaults.h"

namespace {
int revision = 0;
}

ThemeSettings &ThemeSettings::shared()
{
    static ThemeSettings s;
    return s;
}

QString ThemeSettings::appThemeID()
{
    return UserDefaults::standard().string(QStringLiteral("appTheme")).value_or(QStringLiteral("classic"));
}

void ThemeSettings::setAppThemeID(const QString &id)
{
    if (id == appThemeID())
        return;
    UserDefaults::standard().set(QStringLiteral("appTheme"), id);
    ThemeStore::shared().applyActive();
    NotificationCenter::defaultCenter().post(NotificationName::appThemeChanged);
    Q_EMIT shared().themeKeyChanged();
}

int ThemeSettings::themeRevision() { return revision; }

void ThemeSettings::bumpThemeRevision()
{
    ++revision;
    Q_EMIT shared().themeKeyChanged();
}

QString ThemeSettings::themeKey() { return appThemeID() + u'#' + QString::number(revision); }

QString ThemeSettings::accentRawValue()
{
    const QString raw = UserDefaults::standard().string(QStringLiteral("accentTheme")).value_or(QString());
    return raw == u"blue" ? QStringLiteral("quill") : raw;
}
