#include "TestSupport.h"

#include "Panels.h"
#include "ShellQml.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QSignalSpy>

// The program's fonts and its windows, in a process where no window or view
// was made yet.
class TestWindowFonts : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A font added while a window exists makes that window lay out all its
    // text again, from empty font caches, on its next frame (the history
    // window's first frame at launch): the fonts are there before it.
    void aWindowMadeBeforeTheViewsSeesNoFontAdded()
    {
        FloatingPanel window;
        QSignalSpy added(qGuiApp, &QGuiApplication::fontDatabaseChanged);
        QVERIFY(QFontDatabase::hasFamily(QStringLiteral("Fredoka")));
        ShellQml::engine();
        QVERIFY(added.isEmpty());
    }
};

QB_TEST(TestWindowFonts)
#include "tst_window_fonts.moc"
