#include "GalleryController.h"

#include "settings/AppSettings.h"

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

void ChosenAppearance::setReducesMotion(bool reduce)
{
    if (reduce == m_reducesMotion)
        return;
    m_reducesMotion = reduce;
    Q_EMIT motionChanged();
}

GalleryController &GalleryController::shared()
{
    static GalleryController *c = [] {
        auto *controller = new GalleryController;
        connect(&AppSettings::shared(), &AppSettings::appThemeIDChanged, controller,
                &GalleryController::themeIdChanged);
        return controller;
    }();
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

QString GalleryController::themeId() const { return AppSettings::shared().appThemeID(); }

void GalleryController::setThemeId(const QString &id)
{
    AppSettings::shared().setAppThemeID(id);
}

bool GalleryController::reduceMotion() const { return Appearance::shared().reducesMotion(); }

void GalleryController::setReduceMotion(bool reduce)
{
    if (reduce == reduceMotion())
        return;
    appearance().setReducesMotion(reduce);
    Q_EMIT reduceMotionChanged();
}
