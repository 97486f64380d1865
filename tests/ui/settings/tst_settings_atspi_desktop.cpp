#include "Atspi.h"
#include "SettingsDesktopSupport.h"
#include "TestSupport.h"

#include "ThemeStore.h"

#include <QRegularExpression>

namespace {

atspi::Query node(const char *role, const QString &name, bool contains = false)
{
    atspi::Query query;
    query.role = QString::fromLatin1(role);
    query.name = name;
    query.nameContains = contains;
    query.window = QStringLiteral("Settings");
    return query;
}

} // namespace

// The settings window as a screen reader works it over the accessibility
// bus: each control's action does what Space does there (and a switch
// keeps following its setting afterwards), and the names it reads say what
// each control is for.
class TestSettingsAtspiDesktop : public SettingsDesktopTest
{
    Q_OBJECT

    QList<atspi::Node> shownNodes()
    {
        QString error;
        const std::optional<QList<atspi::Node>> nodes = atspi::tree(QStringLiteral("Settings"),
                                                                    QCoreApplication::applicationPid(), &error);
        if (!nodes)
            qWarning("%s", qPrintable(error));
        QList<atspi::Node> shown;
        for (const atspi::Node &n : nodes.value_or(QList<atspi::Node>()))
            if (n.has(QStringLiteral("showing")))
                shown << n;
        return shown;
    }

private Q_SLOTS:
    void initTestCase() { launch(); }
    void cleanupTestCase() { terminate(); }

    // A switch's Toggle stores the setting; the switch still follows the
    // setting afterwards, and a click then writes the other value.
    void aSwitchToggledOverTheBusStoresItsSetting()
    {
        show(QStringLiteral("privacy"));
        QQuickItem *row = named(QStringLiteral("monitoringPaused"));
        QVERIFY(row);
        // The switch drawn in the row.
        QQuickItem *toggle = findItem(row, QStringLiteral("track"))->parentItem()->parentItem();
        QVERIFY(toggle->property("checked").isValid());
        const QString name = atspi::find(node("check box", QStringLiteral("Pause recording"), true))->name;
        QVERIFY(!AppSettings::shared().monitoringPaused());
        QCOMPARE(atspi::doAction(node("check box", name), QStringLiteral("Toggle")), QString());
        QTRY_VERIFY(AppSettings::shared().monitoringPaused());
        QTRY_VERIFY(toggle->property("checked").toBool());
        QTRY_VERIFY(row->property("isOn").toBool());
        // Changed elsewhere, the switch follows: its binding is whole.
        AppSettings::shared().setMonitoringPaused(false);
        QTRY_VERIFY(!toggle->property("checked").toBool());
        QCOMPARE(atspi::doAction(node("check box", name), QStringLiteral("Press")), QString());
        QTRY_VERIFY(AppSettings::shared().monitoringPaused());
        QQuickItem *track = findItem(toggle, QStringLiteral("track"));
        QVERIFY(track);
        clickOnScreen(track);
        QTRY_VERIFY(!AppSettings::shared().monitoringPaused());
    }

    // Press on a sidebar row opens its page; on a theme tile it makes that
    // theme the app theme; on an accent swatch it takes that accent.
    void pressDoesWhatSpaceDoes()
    {
        show(QStringLiteral("general"));
        QCOMPARE(atspi::doAction(node("list item", QStringLiteral("Shortcuts")), QStringLiteral("Press")), QString());
        QTRY_COMPARE(model()->selectedTab(), QStringLiteral("shortcuts"));
        QCOMPARE(atspi::doAction(node("list item", QStringLiteral("General")), QStringLiteral("Press")), QString());
        QTRY_COMPARE(model()->selectedTab(), QStringLiteral("general"));

        QCOMPARE(atspi::doAction(node("radio button", QStringLiteral("Playful")), QStringLiteral("Press")), QString());
        QTRY_COMPARE(AppSettings::shared().appThemeID(), QStringLiteral("playful"));
        AppSettings::shared().setAppThemeID(QStringLiteral("classic"));
        QTRY_VERIFY(atspi::find(node("radio button", QStringLiteral("Classic"))).has_value());

        QCOMPARE(atspi::doAction(node("radio button", QStringLiteral("Green")), QStringLiteral("Press")), QString());
        QTRY_COMPARE(AppSettings::shared().accentThemeRawValue(), QStringLiteral("green"));
        AppSettings::shared().setAccentThemeRawValue(QStringLiteral("quill"));
    }

    // What a screen reader reads on the pages: each hotkey's recorder and
    // reset button by the hotkey's title, a pop-up by its row, "Stop
    // ignoring" with the app, and the statistics' figures.
    void namesSayWhatEachControlIsFor()
    {
        show(QStringLiteral("shortcuts"));
        const QList<atspi::Node> shortcuts = shownNodes();
        QStringList names;
        for (const atspi::Node &n : shortcuts)
            if (n.isControl())
                names << n.role + u':' + n.name;
        for (const char *expected : {"push button:Open Quillbox", "push button:Reset “Open Quillbox” to default",
                                     "push button:Paste as plain text",
                                     "push button:Reset “Paste next from stack” to default"})
            QVERIFY2(names.contains(QString::fromUtf8(expected)), qPrintable(names.join(u'\n')));
        QCOMPARE(names.filter(QStringLiteral("Reset to default")).size(), 0);

        show(QStringLiteral("history"));
        names.clear();
        for (const atspi::Node &n : shownNodes())
            if (n.role == u"combo box")
                names << n.name;
        QVERIFY2(!names.isEmpty(), "no pop-up");
        for (const QString &name : names)
            QVERIFY2(!name.contains(QRegularExpression(QStringLiteral("^(Forever|\\d)"))), qPrintable(name));

        AppSettings::shared().addIgnoredApp(QStringLiteral("org.example.editor"));
        show(QStringLiteral("privacy"));
        QTRY_VERIFY(atspi::find(node("push button", QStringLiteral("Stop ignoring org.example.editor"))).has_value());
        AppSettings::shared().removeIgnoredApp(QStringLiteral("org.example.editor"));

        show(QStringLiteral("stats"));
        // Once the page is read: its figures are there to be read.
        QStringList texts;
        QTRY_VERIFY2_WITH_TIMEOUT(
            [&] {
                texts.clear();
                for (const atspi::Node &n : shownNodes())
                    texts << n.name;
                return texts.join(u' ').contains(QRegularExpression(QStringLiteral("\\d")));
            }(),
            qPrintable(texts.join(u'|')), 20000);
    }
};

QB_ATSPI_DESKTOP_TEST(TestSettingsAtspiDesktop)
#include "tst_settings_atspi_desktop.moc"
