#include "TestSupport.h"

#include "AnalyticsService.h"
#include "Fakes.h"
#include "KeySynthesizer.h"
#include "MacKeyCodes.h"
#include "UserDefaults.h"
#include "Updater.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>

// The table from stored macOS key codes to X keysyms and Qt keys.
class TestMacKeyCodes : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void virtualKeys_data()
    {
        QTest::addColumn<quint32>("virtualKey");
        QTest::addColumn<quint32>("keysym");
        QTest::addColumn<int>("qtKey");
        // The four default hotkeys' keys first.
        QTest::newRow("space") << 49u << 0x20u << int(Qt::Key_Space);
        QTest::newRow("V") << 9u << 0x76u << int(Qt::Key_V);
        QTest::newRow("C") << 8u << 0x63u << int(Qt::Key_C);
        QTest::newRow("A is code 0") << 0u << 0x61u << int(Qt::Key_A);
        QTest::newRow("digit 5") << 0x17u << 0x35u << int(Qt::Key_5);
        QTest::newRow("return") << 0x24u << 0xff0du << int(Qt::Key_Return);
        QTest::newRow("F1") << 0x7Au << 0xffbeu << int(Qt::Key_F1);
        QTest::newRow("F12") << 0x6Fu << 0xffc9u << int(Qt::Key_F12);
        QTest::newRow("left arrow") << 0x7Bu << 0xff51u << int(Qt::Key_Left);
        QTest::newRow("grave") << 0x32u << 0x60u << int(Qt::Key_QuoteLeft);
        QTest::newRow("keypad 5") << 0x57u << 0xffb5u << int(Qt::Key_5);
        QTest::newRow("left Command") << 0x37u << 0xffe3u << int(Qt::Key_Control);
        QTest::newRow("right Command") << 0x36u << 0xffe4u << 0;
        QTest::newRow("left Control") << 0x3Bu << 0xffebu << int(Qt::Key_Super_L);
        QTest::newRow("right Option") << 0x3Du << 0xffeau << 0;
    }
    void virtualKeys()
    {
        QFETCH(quint32, virtualKey);
        QFETCH(quint32, keysym);
        QFETCH(int, qtKey);
        const auto key = MacKeyCodes::byVirtualKey(virtualKey);
        QVERIFY(key);
        QCOMPARE(key->keysym, keysym);
        QCOMPARE(key->qtKey, qtKey);
    }

    void unknownKeysAreRefused()
    {
        QVERIFY(!MacKeyCodes::byVirtualKey(0x34));  // no key sits there
        QVERIFY(!MacKeyCodes::byVirtualKey(0xFFFF));
        QVERIFY(!MacKeyCodes::byQtKey(Qt::Key_Launch0));
    }

    void keysymsFindTheirKey_data()
    {
        QTest::addColumn<quint32>("keysym");
        QTest::addColumn<quint32>("virtualKey");
        QTest::newRow("a") << 0x61u << 0u;
        QTest::newRow("A (caps)") << 0x41u << 0u;
        QTest::newRow("1") << 0x31u << 0x12u;
        QTest::newRow("space") << 0x20u << 0x31u;
        QTest::newRow("F5") << 0xffc2u << 0x60u;
        QTest::newRow("Control_R") << 0xffe4u << 0x36u;
        QTest::newRow("Super_L") << 0xffebu << 0x3Bu;
        QTest::newRow("AltGr") << 0xfe03u << 0x3Du;
        QTest::newRow("keypad 1") << 0xffb1u << 0x53u;
    }
    void keysymsFindTheirKey()
    {
        QFETCH(quint32, keysym);
        QFETCH(quint32, virtualKey);
        const auto key = MacKeyCodes::byKeysym(keysym);
        QVERIFY(key);
        QCOMPARE(key->virtualKey, virtualKey);
        QVERIFY(!MacKeyCodes::byKeysym(0x1008ff13));  // a media key
    }

    void kindsOfKeys_data()
    {
        QTest::addColumn<quint32>("virtualKey");
        QTest::addColumn<bool>("modifier");
        QTest::addColumn<bool>("function");
        QTest::addColumn<bool>("text");
        QTest::newRow("V") << 9u << false << false << true;
        QTest::newRow("7") << 0x1Au << false << false << true;
        QTest::newRow("grave") << 0x32u << false << false << true;
        QTest::newRow("space") << 0x31u << false << false << true;
        QTest::newRow("keypad 5") << 0x57u << false << false << true;
        QTest::newRow("return") << 0x24u << false << false << false;
        QTest::newRow("left arrow") << 0x7Bu << false << false << false;
        QTest::newRow("F1") << 0x7Au << false << true << false;
        QTest::newRow("F20") << 0x5Au << false << true << false;
        QTest::newRow("right Command") << 0x36u << true << false << false;
        QTest::newRow("Shift") << 0x38u << true << false << false;
        QTest::newRow("right Control") << 0x3Eu << true << false << false;
        QTest::newRow("Caps Lock") << 0x39u << false << false << false;
        QTest::newRow("unknown") << 0x34u << false << false << false;
    }
    void kindsOfKeys()
    {
        QFETCH(quint32, virtualKey);
        QFETCH(bool, modifier);
        QFETCH(bool, function);
        QFETCH(bool, text);
        QCOMPARE(MacKeyCodes::isModifierKey(virtualKey), modifier);
        QCOMPARE(MacKeyCodes::isFunctionKey(virtualKey), function);
        QCOMPARE(MacKeyCodes::typesText(virtualKey), text);
    }

    void qtKeysFindTheMainRow()
    {
        // A digit or a letter of either case is the main-row key, not the keypad's.
        QCOMPARE(MacKeyCodes::byQtKey(Qt::Key_5)->virtualKey, 0x17u);
        QCOMPARE(MacKeyCodes::byQtKey('v')->virtualKey, 9u);
        QCOMPARE(MacKeyCodes::byQtKey(Qt::Key_Minus)->virtualKey, 0x1Bu);
        // Every key code maps back to itself through its Qt key, keypad and
        // right-hand modifiers (which Qt does not tell apart) aside.
        for (quint32 vk = 0; vk < 0x80; ++vk) {
            const auto key = MacKeyCodes::byVirtualKey(vk);
            if (!key || key->qtKey == 0 || (key->keysym >= 0xff80 && key->keysym <= 0xffbd))
                continue;
            QCOMPARE(MacKeyCodes::byQtKey(key->qtKey)->virtualKey, vk);
        }
    }
};

// The front of the usage-analytics client.
class TestAnalyticsService : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void sizeBuckets_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("bucket");
        QTest::newRow("0") << qint64(0) << "<1KB";
        QTest::newRow("999") << qint64(999) << "<1KB";
        QTest::newRow("1000") << qint64(1000) << "1-10KB";
        QTest::newRow("9999") << qint64(9999) << "1-10KB";
        QTest::newRow("10000") << qint64(10000) << "10-100KB";
        QTest::newRow("99999") << qint64(99999) << "10-100KB";
        QTest::newRow("100000") << qint64(100000) << "100KB-1MB";
        QTest::newRow("999999") << qint64(999999) << "100KB-1MB";
        QTest::newRow("1000000") << qint64(1000000) << ">1MB";
        QTest::newRow("negative") << qint64(-1) << ">1MB";
    }
    void sizeBuckets()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, bucket);
        QCOMPARE(AnalyticsService::sizeBucket(bytes), bucket);
    }

    void configuresOnceAndForwardsSignals()
    {
        FakeAnalyticsClient client;
        ScopedService<AnalyticsClient> scope(&client);
        AnalyticsService::shared().configure();
        QCOMPARE(client.configuredWith, AnalyticsService::appIdentifier);
        QVERIFY(QRegularExpression("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$")
                    .match(AnalyticsService::appIdentifier).hasMatch());
        AnalyticsService::shared().signal("hotkeyTriggered", {{"type", "main"}});
        AnalyticsService::shared().signal("itemPasted");
        QCOMPARE(client.sent.size(), 2);
        QCOMPARE(client.sent[0].name, QStringLiteral("hotkeyTriggered"));
        QCOMPARE(client.sent[0].parameters.value("type"), QStringLiteral("main"));
        QVERIFY(client.sent[1].parameters.isEmpty());
    }
};

// A one-shot HTTP server on the loopback interface that answers every request
// with the same status and body.
class FeedServer : public QObject
{
public:
    FeedServer(int status, QByteArray body) : m_status(status), m_body(std::move(body))
    {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            QTcpSocket *s = m_server.nextPendingConnection();
            connect(s, &QTcpSocket::readyRead, s, [this, s] {
                if (!s->readAll().contains("\r\n\r\n"))
                    return;
                ++requests;
                s->write("HTTP/1.1 " + QByteArray::number(m_status) + " X\r\nContent-Type: application/json\r\n"
                         "Content-Length: " + QByteArray::number(m_body.size()) + "\r\nConnection: close\r\n\r\n"
                         + m_body);
                s->disconnectFromHost();
            });
        });
    }
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/feed.json").arg(m_server.serverPort())); }
    int requests = 0;

private:
    QTcpServer m_server;
    int m_status;
    QByteArray m_body;
};

// The update check: a version feed compared with the running version.
class TestUpdater : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { UserDefaults::standard().clear(); }

    void outcomes_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("latest");
        using O = Updater::Outcome;
        QTest::newRow("newer") << 200 << QByteArray(R"({"version":"1.4.2"})") << int(O::UpdateAvailable) << "1.4.2";
        QTest::newRow("same") << 200 << QByteArray(R"({"version":"1.2.0"})") << int(O::UpToDate) << "";
        QTest::newRow("older") << 200 << QByteArray(R"({"version":"1.1.9"})") << int(O::UpToDate) << "";
        QTest::newRow("no version") << 200 << QByteArray(R"({"name":"x"})") << int(O::Failed) << "";
        QTest::newRow("not json") << 200 << QByteArray("<html>") << int(O::Failed) << "";
        QTest::newRow("not found") << 404 << QByteArray(R"({"version":"9.0"})") << int(O::Failed) << "";
        QTest::newRow("too large") << 200 << QByteArray(R"({"version":"9.0","pad":")") + QByteArray(70000, 'x') + "\"}"
                                   << int(O::Failed) << "";
    }
    void outcomes()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, outcome);
        QFETCH(QString, latest);
        FeedServer server(status, body);
        auto updater = Updater::createForFeed(server.url(), "1.2.0", false);
        QCOMPARE(updater->lastOutcome(), Updater::Outcome::NotChecked);
        QVERIFY(!updater->lastUpdateCheckDate().isValid());
        QVERIFY(updater->canCheckForUpdates());
        QSignalSpy changed(updater.get(), &Updater::statusChanged);
        updater->checkForUpdates();
        QVERIFY(!updater->canCheckForUpdates());  // one check at a time
        QTRY_VERIFY(updater->lastUpdateCheckDate().isValid());
        QCOMPARE(int(updater->lastOutcome()), outcome);
        QCOMPARE(updater->latestVersion(), latest);
        QVERIFY(updater->canCheckForUpdates());
        QCOMPARE(server.requests, 1);

        // The outcome outlives the program.
        auto again = Updater::createForFeed(server.url(), "1.2.0", false);
        QCOMPARE(int(again->lastOutcome()), outcome);
        QCOMPARE(again->lastUpdateCheckDate().toSecsSinceEpoch(), updater->lastUpdateCheckDate().toSecsSinceEpoch());
        QCOMPARE(again->latestVersion(), latest);
    }

    void feedsThatAreNotHttpsAreNotRead_data()
    {
        QTest::addColumn<QString>("feed");
        QTest::addColumn<bool>("usable");
        QTest::newRow("https") << "https://updates.example.org/feed.json" << true;
        QTest::newRow("http elsewhere") << "http://updates.example.org/feed.json" << false;
        QTest::newRow("http loopback") << "http://127.0.0.1:9/feed.json" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("empty") << "" << false;
    }
    void feedsThatAreNotHttpsAreNotRead()
    {
        QFETCH(QString, feed);
        QFETCH(bool, usable);
        auto updater = Updater::createForFeed(QUrl(feed), "1.0.0", false);
        QCOMPARE(updater->canCheckForUpdates(), usable);
    }

    void withoutAFeedUpdatesComeFromThePackageManager()
    {
        // The build configures no feed.
        auto updater = Updater::createDefault();
        QCOMPARE(updater->lastOutcome(), Updater::Outcome::FromPackageManager);
        QVERIFY(!updater->canCheckForUpdates());
        QVERIFY(!updater->lastUpdateCheckDate().isValid());
    }
};

// The paste keystroke each kind of window takes, by its WM_CLASS.
class TestPasteKeys : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void pasteKeysByWindowClass_data()
    {
        using Keys = KeySynthesizer::PasteKeys;
        QTest::addColumn<QString>("instance");
        QTest::addColumn<QString>("className");
        QTest::addColumn<Keys>("keys");
        QTest::newRow("an editor") << "gedit" << "Gedit" << Keys::controlV;
        QTest::newRow("a browser") << "Navigator" << "firefox" << Keys::controlV;
        QTest::newRow("no class at all") << "" << "" << Keys::controlV;
        QTest::newRow("xterm: PRIMARY with Shift+Insert") << "xterm" << "XTerm" << Keys::shiftInsert;
        QTest::newRow("urxvt") << "urxvt" << "URxvt" << Keys::shiftInsert;
        QTest::newRow("gnome-terminal") << "gnome-terminal-server" << "Gnome-terminal" << Keys::controlShiftV;
        QTest::newRow("konsole") << "konsole" << "konsole" << Keys::controlShiftV;
        QTest::newRow("kitty") << "kitty" << "kitty" << Keys::controlShiftV;
        QTest::newRow("alacritty") << "Alacritty" << "Alacritty" << Keys::controlShiftV;
        QTest::newRow("xfce4-terminal") << "xfce4-terminal" << "Xfce4-terminal" << Keys::controlShiftV;
        QTest::newRow("a terminal known by its instance only") << "kitty" << "MyKitty" << Keys::controlShiftV;
        QTest::newRow("a name that only contains a terminal's") << "notxterm" << "NotXTerm" << Keys::controlV;
    }
    void pasteKeysByWindowClass()
    {
        QFETCH(QString, instance);
        QFETCH(QString, className);
        QFETCH(KeySynthesizer::PasteKeys, keys);
        QCOMPARE(KeySynthesizer::pasteKeysFor(instance, className), keys);
    }
};

QB_TEST(TestMacKeyCodes)
QB_TEST(TestPasteKeys)
QB_TEST(TestAnalyticsService)
QB_TEST(TestUpdater)
#include "tst_shell_layers.moc"
