#include "GalleryController.h"

#include "ThemeSettings.h"

#include <QQmlEngine>

namespace {
ChosenAppearance &appearance()
{
    static ChosenAppearance a;
    return a;
}
} // namespace

void ChosenAppearance::setDark(bool dark)
{
    if (dark == m_dark)
        return;
    m_dark = dark;
    Q_EMIT changed();
}

GalleryController &GalleryController::shared()
{
    static GalleryController *c = new GalleryController;
    return *c;
}

GalleryController *GalleryController::create(QQmlEngine *, QJSEngine *)
{
    QQmlEngine::setObjectOwnership(&shared(), QQmlEngine::CppOwnership);
    return &shared();
}

void GalleryController::install() { PlatformService<Appearance>::install(&appearance()); }

bool GalleryController::dark() const { return Appearance::shared().isDark(); }

void GalleryController::setDark(bool dark)
{
    if (dark == this->dark())
        return;
    appearance().setDark(dark);
    Q_EMIT darkChanged();
}

QString GalleryController::themeId() const { return ThemeSettings::appThemeID(); }

void GalleryController::setThemeId(const QString &id)
{
    if (id == themeId())
        return;
    ThemeSettings::setAppThemeID(id);
    Q_EMIT themeIdChanged();
}
