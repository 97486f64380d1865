// Before the controls' tests: the UI font, the gallery's own appearance (so
// tests switch light and dark) and the theme store in place.
#include "GalleryController.h"
#include "QBFonts.h"
#include "ThemeStore.h"

#include <QQmlEngine>

void qbQmlTestSetup(QQmlEngine *)
{
    static const bool once = [] {
        QBFonts::fredokaAvailable();
        GalleryController::install();
        ThemeStore::shared().bootstrap();
        return true;
    }();
    Q_UNUSED(once);
}
