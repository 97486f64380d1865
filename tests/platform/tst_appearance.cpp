#include "TestSupport.h"

#include "Appearance.h"
#include "BusService.h"
#include "Desktop.h"
#include "Fakes.h"
#include "FileManager.h"

#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QSignalSpy>
#include <QDBusContext>
#include <QFile>
#include <QTemporaryDir>

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");

// The settings interface of the desktop portal, answering from `scheme` and
// `values` ("namespace key"); other keys are not found, as on a desktop
// without them.
class FakePortal : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    uint scheme = 0;
    QMap<QString, QVariant> values;
    QStringList asked;

public Q_SLOTS:
    QDBusVariant Read(const QString &ns, const QString &key)
    {
        const QString name = ns + u' ' + key;
        asked << name;
        QVariant value = values.value(name);
        if (name == QStringLiteral("org.freedesktop.appearance color-scheme"))
            value = scheme;
        if (!value.isValid()) {
            sendErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"), QStringLiteral("Requested setting not found"));
            return {};
        }
        // The portal wraps the value in a second variant.
        return QDBusVariant(QVariant::fromValue(QDBusVariant(value)));
    }

Q_SIGNALS:
    void SettingChanged(const QString &ns, const QString &key, const QDBusVariant &value);
};

// A configuration folder of its own (XDG_CONFIG_HOME) for the test's span.
struct ConfigHome {
    QTemporaryDir dir;
    QByteArray before = qgetenv("XDG_CONFIG_HOME");
    ConfigHome() { qputenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit()); }
    ~ConfigHome() { before.isEmpty() ? qunsetenv("XDG_CONFIG_HOME") : qputenv("XDG_CONFIG_HOME", before); }
    void writeKdeglobals(const QByteArray &text) const
    {
        QFile file(dir.filePath(QStringLiteral("kdeglobals")));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }
};

// Once the appearance has taken the answers to what it asked the portal at
// start (its pending calls are gone), nothing more comes unasked.
bool portalAnswersTaken(const Appearance &appearance)
{
    return QTest::qWaitFor([&] { return appearance.findChildren<QDBusPendingCallWatcher *>().isEmpty(); }, 60000);
}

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
        QVERIFY(portal.asked.contains("org.freedesktop.appearance color-scheme"));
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

    // Reduce Motion from GNOME (through the portal) or KDE (through the
    // portal, or its settings file when there is no portal).
    void readsReduceMotion_data()
    {
        QTest::addColumn<QString>("portalKey");
        QTest::addColumn<QVariant>("portalValue");
        QTest::addColumn<QByteArray>("kdeglobals");
        QTest::addColumn<bool>("reduced");
        const QString gnome = QStringLiteral("org.gnome.desktop.interface enable-animations");
        const QString kde = QStringLiteral("org.kde.kdeglobals.KDE AnimationDurationFactor");
        QTest::newRow("GNOME animations off") << gnome << QVariant(false) << QByteArray() << true;
        QTest::newRow("GNOME animations on") << gnome << QVariant(true) << QByteArray() << false;
        QTest::newRow("KDE factor 0 by portal") << kde << QVariant(0.0) << QByteArray() << true;
        QTest::newRow("KDE factor 0.5 by portal") << kde << QVariant(0.5) << QByteArray() << false;
        QTest::newRow("KDE file factor 0") << QString() << QVariant() << QByteArray("[KDE]\nAnimationDurationFactor=0\n") << true;
        QTest::newRow("KDE file factor 1") << QString() << QVariant() << QByteArray("[KDE]\nAnimationDurationFactor=1\n") << false;
        QTest::newRow("nothing said") << QString() << QVariant() << QByteArray() << false;
    }
    void readsReduceMotion()
    {
        QFETCH(QString, portalKey);
        QFETCH(QVariant, portalValue);
        QFETCH(QByteArray, kdeglobals);
        QFETCH(bool, reduced);
        ConfigHome config;
        if (!kdeglobals.isEmpty())
            config.writeKdeglobals(kdeglobals);
        FakePortal portal;
        if (!portalKey.isEmpty())
            portal.values.insert(portalKey, portalValue);
        BusService served(&portal, portalService, portalPath);
        QVERIFY(served.ok);
        std::unique_ptr<Appearance> appearance = Appearance::createDefault();
        QVERIFY(desktop::waitUntil([&] { return portal.asked.size() >= 3; }));
        QTRY_COMPARE(appearance->reducesMotion(), reduced);
        QVERIFY(portalAnswersTaken(*appearance));
        QCOMPARE(appearance->reducesMotion(), reduced);
    }

    void followsReduceMotionLive()
    {
        ConfigHome config;
        FakePortal portal;
        BusService served(&portal, portalService, portalPath);
        QVERIFY(served.ok);
        std::unique_ptr<Appearance> appearance = Appearance::createDefault();
        QVERIFY(desktop::waitUntil([&] { return portal.asked.size() >= 3; }));
        QSignalSpy motion(appearance.get(), &Appearance::motionChanged);
        QSignalSpy changed(appearance.get(), &Appearance::changed);
        // The value is readable when the signal comes.
        bool atSignal = false;
        connect(appearance.get(), &Appearance::motionChanged, this, [&] { atSignal = appearance->reducesMotion(); });

        Q_EMIT portal.SettingChanged("org.gnome.desktop.interface", "enable-animations", QDBusVariant(false));
        QVERIFY(motion.wait(3000));
        QVERIFY(appearance->reducesMotion());
        QVERIFY(atSignal);
        Q_EMIT portal.SettingChanged("org.gnome.desktop.interface", "enable-animations", QDBusVariant(true));
        QVERIFY(motion.wait(3000));
        QVERIFY(!appearance->reducesMotion());

        // KDE's settings dialog rewrites kdeglobals.
        config.writeKdeglobals("[General]\nfoo=1\n[KDE]\nAnimationDurationFactor=0\n");
        QVERIFY(motion.wait(3000));
        QVERIFY(appearance->reducesMotion());
        config.writeKdeglobals("[KDE]\nAnimationDurationFactor=0.25\n");
        QVERIFY(motion.wait(3000));
        QVERIFY(!appearance->reducesMotion());
        QCOMPARE(changed.count(), 0);  // the colours did not change
    }

    void withoutAPortalItIsLight()
    {
        std::unique_ptr<Appearance> appearance = Appearance::createDefault();
        QVERIFY(portalAnswersTaken(*appearance));  // the bus's "no such service"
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
