#include "TestSupport.h"

#include "AppSettings.h"
#include "NotificationCenter.h"
#include "UserDefaults.h"

#include <QSettings>
#include <QSignalSpy>

#include <functional>

namespace {
// Counts the posts of each notification name while it lives.
struct PostCounter {
    QObject context;
    QHash<QString, int> counts;
    QStringList order;
    PostCounter()
    {
        NotificationCenter::defaultCenter().addObserver({}, &context, [this](const Notification &n) {
            ++counts[n.name];
            order.append(n.name);
        });
    }
};

QStringList storedKeys()
{
    UserDefaults::standard().sync();
    QSettings file(QStringLiteral("Quillbox"), QStringLiteral("Quillbox"));
    return file.allKeys();
}
} // namespace

class TestAppSettings : public QObject
{
    Q_OBJECT
    std::function<void()> onChange;

public Q_SLOTS:
    void noteChange()
    {
        if (onChange)
            onChange();
    }

private Q_SLOTS:
    void init() { UserDefaults::standard().clear(); }
    void cleanup()
    {
        AppSettings::setThemeApplier({});
        UserDefaults::standard().clear();
    }

    void firstLaunchDefaults()
    {
        PostCounter posts;
        AppSettings s;
        QCOMPARE(s.shortcutKeyCode(), 49u);
        QCOMPARE(s.shortcutModifiers(), 2304u);  // Ctrl+Alt
        QCOMPARE(s.plainPasteKeyCode(), 9u);
        QCOMPARE(s.plainPasteModifiers(), 4608u);  // Shift+Super
        QCOMPARE(s.sequentialCopyKeyCode(), 8u);
        QCOMPARE(s.sequentialCopyModifiers(), 4352u);
        QCOMPARE(s.sequentialPasteKeyCode(), 9u);
        QCOMPARE(s.sequentialPasteModifiers(), 4352u);
        QCOMPARE(s.accentTheme(), AccentTheme::quill);
        QCOMPARE(s.appThemeID(), QStringLiteral("classic"));
        QCOMPARE(s.themeKey(), QStringLiteral("classic#0"));
        QVERIFY(!s.monitoringPaused() && !s.disableImageCopy() && !s.skipLargeItems() && !s.keepWindowOpen());
        QVERIFY(!s.showCopyNotification() && !s.soundNotifications() && !s.useHUDMode());
        QVERIFY(s.autoOCREnabled());
        QCOMPARE(s.ignoredAppBundleIDs(), QString());
        QCOMPARE(s.ocrAccuracy(), QStringLiteral("fast"));
        QCOMPARE(s.ocrLanguage(), QStringLiteral("auto"));
        QCOMPARE(s.retentionDays(), 30);
        QCOMPARE(s.maxItems(), 0);
        QCOMPARE(s.shortcutDisplayString(), QStringLiteral("Ctrl+Alt+Space"));
        QCOMPARE(AppSettings::hotkeyDisplayString(s.plainPasteModifiers(), s.plainPasteKeyCode()),
                 QStringLiteral("Shift+Super+V"));
        QCOMPARE(s.sequentialCopyDisplayString(), QStringLiteral("Ctrl+Super+C"));
        QCOMPARE(s.sequentialPasteDisplayString(), QStringLiteral("Ctrl+Super+V"));
        QCOMPARE(storedKeys(), QStringList{QStringLiteral("autoOCREnabled")});
        QVERIFY(posts.counts.isEmpty());
    }

    void storedValuesFallBack_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("retention 2") << "retentionDays" << QVariant(2) << QByteArray("retentionDays") << QVariant(30);
        QTest::newRow("retention 0") << "retentionDays" << QVariant(0) << QByteArray("retentionDays") << QVariant(30);
        QTest::newRow("retention forever") << "retentionDays" << QVariant(-1) << QByteArray("retentionDays") << QVariant(-1);
        QTest::newRow("retention as file text") << "retentionDays" << QVariant("180") << QByteArray("retentionDays")
                                                << QVariant(180);
        QTest::newRow("max items 100") << "maxItems" << QVariant(100) << QByteArray("maxItems") << QVariant(0);
        QTest::newRow("max items 500") << "maxItems" << QVariant(500) << QByteArray("maxItems") << QVariant(500);
        QTest::newRow("max items true") << "maxItems" << QVariant("true") << QByteArray("maxItems") << QVariant(0);
        QTest::newRow("max items fraction") << "maxItems" << QVariant(1.9) << QByteArray("maxItems") << QVariant(0);
        QTest::newRow("retention true") << "retentionDays" << QVariant(true) << QByteArray("retentionDays")
                                        << QVariant(30);
        QTest::newRow("retention fraction text") << "retentionDays" << QVariant("1.9") << QByteArray("retentionDays")
                                                 << QVariant(30);
        QTest::newRow("accent blue") << "accentTheme" << QVariant("blue") << QByteArray("accentTheme") << QVariant("quill");
        QTest::newRow("accent teal") << "accentTheme" << QVariant("teal") << QByteArray("accentTheme") << QVariant("quill");
        QTest::newRow("accent rose") << "accentTheme" << QVariant("rose") << QByteArray("accentTheme") << QVariant("rose");
        QTest::newRow("key code text") << "shortcutKeyCode" << QVariant("abc") << QByteArray("shortcutKeyCode")
                                       << QVariant(49u);
        QTest::newRow("key code negative") << "shortcutKeyCode" << QVariant(-5) << QByteArray("shortcutKeyCode")
                                           << QVariant(49u);
        QTest::newRow("key code too big") << "shortcutKeyCode" << QVariant(qint64(4294967296LL))
                                          << QByteArray("shortcutKeyCode") << QVariant(49u);
        QTest::newRow("key code fraction") << "plainPasteKeyCode" << QVariant(12.5) << QByteArray("plainPasteKeyCode")
                                           << QVariant(9u);
        QTest::newRow("key code") << "sequentialCopyKeyCode" << QVariant(12) << QByteArray("sequentialCopyKeyCode")
                                  << QVariant(12u);
        QTest::newRow("modifiers as file text") << "shortcutModifiers" << QVariant("4352")
                                                << QByteArray("shortcutModifiers") << QVariant(4352u);
        QTest::newRow("any theme id") << "appTheme" << QVariant("3F2504E0-4F89") << QByteArray("appThemeID")
                                      << QVariant("3F2504E0-4F89");
        QTest::newRow("any accuracy") << "ocrAccuracy" << QVariant("weird") << QByteArray("ocrAccuracy")
                                      << QVariant("weird");
        QTest::newRow("bool as file text") << "useHUDMode" << QVariant("true") << QByteArray("useHUDMode") << QVariant(true);
        QTest::newRow("OCR switched off") << "autoOCREnabled" << QVariant(false) << QByteArray("autoOCREnabled")
                                          << QVariant(false);
    }
    void storedValuesFallBack()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, stored);
        QFETCH(QByteArray, property);
        QFETCH(QVariant, expected);
        UserDefaults::standard().set(key, stored);
        AppSettings s;
        QCOMPARE(s.property(property.constData()), expected);
        // Reading never rewrites the key.
        QCOMPARE(UserDefaults::standard().object(key), stored);
    }

    void settersWriteAndPost_data()
    {
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("notification");  // empty: none
        QTest::newRow("main key") << QByteArray("shortcutKeyCode") << QVariant(12u) << "shortcutKeyCode" << "shortcutChanged";
        QTest::newRow("plain modifiers") << QByteArray("plainPasteModifiers") << QVariant(256u) << "plainPasteModifiers"
                                         << "plainPasteShortcutChanged";
        QTest::newRow("stack paste key") << QByteArray("sequentialPasteKeyCode") << QVariant(1u)
                                         << "sequentialPasteKeyCode" << "sequentialShortcutChanged";
        QTest::newRow("accent") << QByteArray("accentTheme") << QVariant("rose") << "accentTheme" << "accentThemeChanged";
        QTest::newRow("bool") << QByteArray("skipLargeItems") << QVariant(true) << "skipLargeItems" << "";
        QTest::newRow("retention any integer") << QByteArray("retentionDays") << QVariant(2) << "retentionDays" << "";
        QTest::newRow("string") << QByteArray("ocrLanguage") << QVariant("de") << "ocrLanguage" << "";
    }
    void settersWriteAndPost()
    {
        QFETCH(QByteArray, property);
        QFETCH(QVariant, value);
        QFETCH(QString, key);
        QFETCH(QString, notification);
        AppSettings s;
        const QMetaProperty meta = s.metaObject()->property(s.metaObject()->indexOfProperty(property.constData()));
        QSignalSpy changed(&s, meta.notifySignal());
        PostCounter posts;
        QVERIFY(s.setProperty(property.constData(), value));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(s.property(property.constData()), value);
        QCOMPARE(UserDefaults::standard().object(key).toString(), value.toString());
        // The same value again: written and posted again, observers not told.
        UserDefaults::standard().remove(key);
        QVERIFY(s.setProperty(property.constData(), value));
        QCOMPARE(changed.size(), 1);
        QVERIFY(UserDefaults::standard().contains(key));
        QCOMPARE(posts.counts.value(notification), notification.isEmpty() ? 0 : 2);
        QCOMPARE(posts.counts.size(), notification.isEmpty() ? 0 : 1);
    }

    // Whoever hears a change signal reads the new value, from the settings
    // and from the user defaults alike (the tray popover and capture read the
    // defaults), and so does a settings object made afresh.
    void aChangeSignalComesAfterTheValueIsStored_data()
    {
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("key");
        QTest::newRow("main key") << QByteArray("shortcutKeyCode") << QVariant(12u) << "shortcutKeyCode";
        QTest::newRow("main modifiers") << QByteArray("shortcutModifiers") << QVariant(256u) << "shortcutModifiers";
        QTest::newRow("plain key") << QByteArray("plainPasteKeyCode") << QVariant(11u) << "plainPasteKeyCode";
        QTest::newRow("plain modifiers") << QByteArray("plainPasteModifiers") << QVariant(2304u) << "plainPasteModifiers";
        QTest::newRow("stack copy key") << QByteArray("sequentialCopyKeyCode") << QVariant(7u) << "sequentialCopyKeyCode";
        QTest::newRow("stack copy modifiers") << QByteArray("sequentialCopyModifiers") << QVariant(2560u)
                                              << "sequentialCopyModifiers";
        QTest::newRow("stack paste key") << QByteArray("sequentialPasteKeyCode") << QVariant(1u) << "sequentialPasteKeyCode";
        QTest::newRow("stack paste modifiers") << QByteArray("sequentialPasteModifiers") << QVariant(768u)
                                               << "sequentialPasteModifiers";
        QTest::newRow("accent") << QByteArray("accentTheme") << QVariant("rose") << "accentTheme";
        QTest::newRow("theme") << QByteArray("appThemeID") << QVariant("playful") << "appTheme";
        QTest::newRow("paused") << QByteArray("monitoringPaused") << QVariant(true) << "monitoringPaused";
        QTest::newRow("no images") << QByteArray("disableImageCopy") << QVariant(true) << "disableImageCopy";
        QTest::newRow("skip large") << QByteArray("skipLargeItems") << QVariant(true) << "skipLargeItems";
        QTest::newRow("ignored apps") << QByteArray("ignoredAppBundleIDs") << QVariant("org.x,com.y")
                                      << "ignoredAppBundleIDs";
        QTest::newRow("keep open") << QByteArray("keepWindowOpen") << QVariant(true) << "keepWindowOpen";
        QTest::newRow("notify") << QByteArray("showCopyNotification") << QVariant(true) << "showCopyNotification";
        QTest::newRow("sound") << QByteArray("soundNotifications") << QVariant(true) << "soundNotifications";
        QTest::newRow("text recognition") << QByteArray("autoOCREnabled") << QVariant(false) << "autoOCREnabled";
        QTest::newRow("accuracy") << QByteArray("ocrAccuracy") << QVariant("accurate") << "ocrAccuracy";
        QTest::newRow("language") << QByteArray("ocrLanguage") << QVariant("de") << "ocrLanguage";
        QTest::newRow("quick-paste panel") << QByteArray("useHUDMode") << QVariant(true) << "useHUDMode";
        QTest::newRow("retention") << QByteArray("retentionDays") << QVariant(7) << "retentionDays";
        QTest::newRow("item limit") << QByteArray("maxItems") << QVariant(250) << "maxItems";
    }
    void aChangeSignalComesAfterTheValueIsStored()
    {
        QFETCH(QByteArray, property);
        QFETCH(QVariant, value);
        QFETCH(QString, key);
        AppSettings s;
        const QMetaObject *meta = s.metaObject();
        const QMetaProperty prop = meta->property(meta->indexOfProperty(property.constData()));
        QVERIFY(prop.hasNotifySignal());
        QVERIFY(s.property(property.constData()) != value);

        // What a binding sees when the signal arrives.
        QVariantList seen, stored, afresh;
        QMetaObject::Connection c = QObject::connect(&s, prop.notifySignal(), this,
                                                     metaObject()->method(metaObject()->indexOfSlot("noteChange()")));
        QVERIFY(c);
        onChange = [&] {
            seen.append(s.property(property.constData()));
            stored.append(UserDefaults::standard().object(key));
            AppSettings other;
            afresh.append(other.property(property.constData()));
        };
        QVERIFY(s.setProperty(property.constData(), value));
        QObject::disconnect(c);
        onChange = {};
        QCOMPARE(seen, QVariantList{value});
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.first().toString(), value.toString());
        QCOMPARE(afresh, QVariantList{value});
    }

    void themeIdAppliesBeforeItPosts()
    {
        AppSettings s;
        QStringList steps;
        PostCounter posts;
        QObject observer;
        NotificationCenter::defaultCenter().addObserver(NotificationName::appThemeChanged, &observer,
                                                        [&](const Notification &) { steps.append(QStringLiteral("posted")); });
        AppSettings::setThemeApplier([&] {
            steps.append(QStringLiteral("applied ") + s.appThemeID());
            if (s.appThemeID() != QStringLiteral("classic") && s.appThemeID() != QStringLiteral("playful"))
                s.setAppThemeID(QStringLiteral("classic"));  // an id that names no theme
        });
        QSignalSpy keyChanged(&s, &AppSettings::themeKeyChanged);
        // Whoever hears of the change finds the theme already in force.
        connect(&s, &AppSettings::appThemeIDChanged, &observer,
                [&] { steps.append(QStringLiteral("id ") + s.appThemeID()); });
        connect(&s, &AppSettings::themeKeyChanged, &observer,
                [&] { steps.append(QStringLiteral("key ") + s.themeKey()); });

        s.setAppThemeID(QStringLiteral("classic"));  // unchanged: nothing at all
        QVERIFY(steps.isEmpty());
        QVERIFY(!UserDefaults::standard().contains(QStringLiteral("appTheme")));

        s.setAppThemeID(QStringLiteral("playful"));
        QCOMPARE(steps, (QStringList{"applied playful", "id playful", "key playful#0", "posted"}));
        QCOMPARE(UserDefaults::standard().string(QStringLiteral("appTheme")), std::optional<QString>("playful"));
        QCOMPARE(s.themeKey(), QStringLiteral("playful#0"));

        steps.clear();
        s.setAppThemeID(QStringLiteral("gone"));
        // One change is told once, as the id it ends with.
        QCOMPARE(steps, (QStringList{"applied gone", "applied classic", "id classic", "key classic#0", "posted"}));
        QCOMPARE(s.appThemeID(), QStringLiteral("classic"));
        QCOMPARE(UserDefaults::standard().string(QStringLiteral("appTheme")), std::optional<QString>("classic"));

        s.setThemeRevision(3);
        QCOMPARE(s.themeKey(), QStringLiteral("classic#3"));
        QCOMPARE(keyChanged.size(), 3);
        QVERIFY(!UserDefaults::standard().contains(QStringLiteral("themeRevision")));
    }

    void hotkeyTexts_data()
    {
        QTest::addColumn<quint32>("modifiers");
        QTest::addColumn<quint32>("keyCode");
        QTest::addColumn<QString>("text");
        QTest::newRow("default main") << 2304u << 49u << "Ctrl+Alt+Space";
        QTest::newRow("Ctrl and Shift") << 768u << 49u << "Ctrl+Shift+Space";
        QTest::newRow("no modifiers") << 0u << 49u << "Space";
        QTest::newRow("unknown key") << 256u << 53u << "Ctrl+?";
        QTest::newRow("all four in order, other bits ignored") << (4096u | 2048u | 512u | 256u | 1u) << 0u
                                                               << "Ctrl+Alt+Shift+Super+A";
        QTest::newRow("return") << 256u << 36u << "Ctrl+Enter";
        QTest::newRow("left command") << 0u << 55u << "Left Ctrl";
        QTest::newRow("function key") << 2048u << 122u << "Alt+F1";
    }
    void hotkeyTexts()
    {
        QFETCH(quint32, modifiers);
        QFETCH(quint32, keyCode);
        QFETCH(QString, text);
        QCOMPARE(AppSettings::hotkeyDisplayString(modifiers, keyCode), text);
    }

    void displayStringsFollowTheirHotkeys()
    {
        AppSettings s;
        QSignalSpy display(&s, &AppSettings::sequentialCopyDisplayStringChanged);
        s.setSequentialCopyModifiers(2048);
        s.setSequentialCopyKeyCode(0);
        QCOMPARE(display.size(), 2);
        QCOMPARE(s.sequentialCopyDisplayString(), QStringLiteral("Alt+A"));
    }

    void ignoredApplications()
    {
        UserDefaults::standard().set(QStringLiteral("ignoredAppBundleIDs"), QStringLiteral(" com.a , ,com.b\t"));
        AppSettings s;
        QCOMPARE(s.ignoredApps(), (QStringList{"com.a", "com.b"}));
        s.addIgnoredApp(QStringLiteral("com.a"));
        QCOMPARE(UserDefaults::standard().string(QStringLiteral("ignoredAppBundleIDs")),
                 std::optional<QString>(" com.a , ,com.b\t"));
        s.removeIgnoredApp(QStringLiteral("com.c"));
        QCOMPARE(s.ignoredAppBundleIDs(), QStringLiteral("com.a,com.b"));
        QCOMPARE(UserDefaults::standard().string(QStringLiteral("ignoredAppBundleIDs")),
                 std::optional<QString>("com.a,com.b"));
        s.addIgnoredApp(QStringLiteral("org.x"));
        s.removeIgnoredApp(QStringLiteral("com.a"));
        QCOMPARE(s.ignoredAppBundleIDs(), QStringLiteral("com.b,org.x"));
    }

    void aHotkeyPairChangesTogether()
    {
        AppSettings s;
        // Whoever hears the notification reads both new values.
        QList<QPair<quint32, quint32>> seen;
        QObject observer;
        NotificationCenter::defaultCenter().addObserver(NotificationName::plainPasteShortcutChanged, &observer,
                                                        [&](const Notification &) {
                                                            seen.append({s.plainPasteKeyCode(), s.plainPasteModifiers()});
                                                        });
        QSignalSpy keyChanged(&s, &AppSettings::plainPasteKeyCodeChanged);
        QSignalSpy modifiersChanged(&s, &AppSettings::plainPasteModifiersChanged);
        s.setPlainPasteShortcut(0x0F, 0x800);
        QCOMPARE(seen, (QList<QPair<quint32, quint32>>{{0x0F, 0x800}}));
        QCOMPARE(keyChanged.size(), 1);
        QCOMPARE(modifiersChanged.size(), 1);
        QCOMPARE(UserDefaults::standard().integer(QStringLiteral("plainPasteKeyCode")), std::optional<qint64>(0x0F));
        QCOMPARE(UserDefaults::standard().integer(QStringLiteral("plainPasteModifiers")), std::optional<qint64>(0x800));
        // The same pair again: stored and posted again, observers not told.
        s.setPlainPasteShortcut(0x0F, 0x800);
        QCOMPARE(seen.size(), 2);
        QCOMPARE(keyChanged.size(), 1);
        // A new key with the same modifiers tells only about the key.
        QSignalSpy display(&s, &AppSettings::shortcutDisplayStringChanged);
        s.setShortcut(0x0C, s.shortcutModifiers());
        QCOMPARE(display.size(), 1);
        QCOMPARE(s.shortcutDisplayString(), QStringLiteral("Ctrl+Alt+Q"));
        s.reset();
    }

    void resetRestoresEverything()
    {
        UserDefaults::standard().set(QStringLiteral("appTheme"), QStringLiteral("playful"));
        UserDefaults::standard().set(QStringLiteral("maxItems"), 500);
        UserDefaults::standard().set(QStringLiteral("shortcutKeyCode"), 12);
        AppSettings s;
        s.setThemeRevision(2);
        PostCounter posts;
        s.reset();
        // Each hotkey's pair is posted once.
        QCOMPARE(posts.counts.value(NotificationName::shortcutChanged), 1);
        QCOMPARE(posts.counts.value(NotificationName::accentThemeChanged), 1);
        QCOMPARE(posts.counts.value(NotificationName::appThemeChanged), 1);
        QCOMPARE(posts.counts.value(NotificationName::plainPasteShortcutChanged), 1);
        QCOMPARE(posts.counts.value(NotificationName::sequentialShortcutChanged), 2);
        QCOMPARE(s.maxItems(), 0);
        QCOMPARE(s.shortcutKeyCode(), 49u);
        QCOMPARE(s.shortcutModifiers(), 2304u);
        QCOMPARE(s.plainPasteModifiers(), 4608u);
        QCOMPARE(s.appThemeID(), QStringLiteral("classic"));
        QCOMPARE(s.themeRevision(), 2);
        QCOMPARE(storedKeys().size(), 23);

        posts.counts.clear();
        s.reset();  // already "classic": no theme post
        QCOMPARE(posts.counts.value(NotificationName::appThemeChanged), 0);
    }
};

QB_TEST(TestAppSettings)
#include "tst_settings.moc"
