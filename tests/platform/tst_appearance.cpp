#include "TestSupport.h"

#include "Appearance.h"
#include "BusService.h"
#include "Desktop.h"
#include "Fakes.h"
#include "FileManager.h"

#include <QDBusVariant>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");

// The settings interface of the desktop portal, answering from `scheme`.
class FakePortal : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    uint scheme = 0;
    QStringList asked;

public Q_SLOTS:
    QDBusVariant Read(const QString &ns, const QString &key)
    {
        asked << ns + u' ' + key;
        // The portal wraps the value in a second variant.
        return QDBusVariant(QVariant::fromValue(QDBusVariant(scheme)));
    }

Q_SIGNALS:
    void SettingChanged(const QString &ns, const QString &key, const QDBusVariant &value);
};

class FakeFileManager1 : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    QList<QStringList> shown;

public Q_SLOTS:
    void ShowItems(const QStringList &uris, const QString &) { shown << uris; }
};

} // namespace

class TestAppearanceBackend : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void readsTheColorScheme_data()
    {
        QTest::addColumn<uint>("scheme");
        QTest::addColumn<bool>("dark");
        QTest::newRow("prefer dark") << 1u << true;
        QTest::newRow("prefer light") << 2u << false;
        QTest::newRow("no preference") << 0u << false;
    }
    void readsTheColorScheme()
    {
        QFETCH(uint, scheme);
        QFETCH(bool, dark);
        FakePortal portal;
        portal.scheme = scheme;
        BusService served(&portal, portalService, portalPath);
        QVERIFY(served.ok);
        std::unique_ptr<Appearance> appearance = Appearance::createDefault();
        QVERIFY(desktop::waitUntil([&] { return !portal.asked.isEmpty(); }));
        QCOMPARE(portal.asked, QStringList{"org.freedesktop.appearance color-scheme"});
        QTRY_COMPARE(appearance->isDark(), dark);
    }

    void followsTheDesktopsSwitch()
    {
        FakePortal portal;
        BusService served(&portal, portalService, portalPath);
        QVERIFY(served.ok);
        std::unique_ptr<Appearance> appearance = Appearance::createDefault();
        QVERIFY(desktop::waitUntil([&] { return !portal.asked.isEmpty(); }));
        QSignalSpy changed(appearance.get(), &Appearance::changed);
        Q_EMIT portal.SettingChanged("org.freedesktop.appearance", "accent-color", QDBusVariant(1u));
        Q_EMIT portal.SettingChanged("org.freedesktop.appearance", "color-scheme", QDBusVariant(1u));
        QVERIFY(changed.wait(3000));
        QVERIFY(appearance->isDark());
        QCOMPARE(changed.count(), 1);
        Q_EMIT portal.SettingChanged("org.freedesktop.appearance", "color-scheme", QDBusVariant(2u));
        QVERIFY(changed.wait(3000));
        QVERIFY(!appearance->isDark());
    }

    void withoutAPortalItIsLight()
    {
        std::unique_ptr<Appearance> appearance = Appearance::createDefault();
        QTest::qWait(200);
        QVERIFY(!appearance->isDark());
    }
};

// The program's own light or dark choice over the desktop's.
class TestApplicationAppearance : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void theChoiceHoldsOverTheDesktop()
    {
        FakeAppearance desktop;
        PlatformService<Appearance>::install(&desktop);
        QSignalSpy changed(&desktop, &Appearance::changed);
        QCOMPARE(Appearance::applicationAppearance(), Appearance::Choice::system);
        QVERIFY(!Appearance::drawsDark());
        desktop.setDark(true);
        QVERIFY(Appearance::drawsDark());

        Appearance::setApplicationAppearance(Appearance::Choice::light);
        QVERIFY(!Appearance::drawsDark());
        desktop.setDark(false);
        desktop.setDark(true);
        QVERIFY(!Appearance::drawsDark());  // held light
        Appearance::setApplicationAppearance(Appearance::Choice::dark);
        QVERIFY(Appearance::drawsDark());
        changed.clear();
        Appearance::setApplicationAppearance(Appearance::Choice::dark);
        QCOMPARE(changed.count(), 0);  // no change, no signal
        Appearance::setApplicationAppearance(Appearance::Choice::system);
        QCOMPARE(changed.count(), 1);
        QVERIFY(Appearance::drawsDark());  // the desktop's again
        PlatformService<Appearance>::install(nullptr);
    }
};

class TestFileManagerBackend : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void revealsThroughTheFileManager()
    {
        FakeFileManager1 manager;
        BusService served(&manager, QStringLiteral("org.freedesktop.FileManager1"),
                      QStringLiteral("/org/freedesktop/FileManager1"));
        QVERIFY(served.ok);
        QTemporaryDir dir;
        const QString path = dir.filePath("My Theme #1.json");
        QVERIFY(FileManager::createDefault()->reveal(path));
        QVERIFY(desktop::waitUntil([&] { return !manager.shown.isEmpty(); }));
        QCOMPARE(manager.shown.first(), QStringList{QUrl::fromLocalFile(path).toString()});
    }

    void movesToTheTrash()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("gone.json");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QVERIFY(FileManager::createDefault()->moveToTrash(path));
        QVERIFY(!QFile::exists(path));
        QVERIFY(!FileManager::createDefault()->moveToTrash(dir.filePath("never.json")));
    }
};

QB_DESKTOP_TEST(TestAppearanceBackend)
QB_DESKTOP_TEST(TestFileManagerBackend)
QB_TEST(TestApplicationAppearance)
#include "tst_appearance.moc"
