// Before the controls' tests: the UI font, the gallery's own appearance (so
// tests switch light and dark) and the theme store in place, and `testHooks`
// for what the settings windows would change.
#include "AppSettings.h"
#include "GalleryController.h"
#include "QBFonts.h"
#include "TagManager.h"
#include "ThemeStore.h"

#include <QQmlContext>
#include <QQmlEngine>

class TestHooks : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE void setTagColor(const QString &tag, const QString &color)
    {
        TagManager::shared().setColor(*TagColors::fromRawValue(color), tag);
    }
    Q_INVOKABLE void setAccent(const QString &accent) { AppSettings::shared().setAccentThemeRawValue(accent); }
};

void qbQmlTestSetup(QQmlEngine *engine)
{
    static const bool once = [] {
        QBFonts::fredokaAvailable();
        GalleryController::install();
        ThemeStore::shared().bootstrap();
        return true;
    }();
    Q_UNUSED(once);
    static TestHooks hooks;
    engine->rootContext()->setContextProperty(QStringLiteral("testHooks"), &hooks);
}

#include "setup.moc"
