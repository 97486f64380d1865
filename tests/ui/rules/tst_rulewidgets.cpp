#include "RulesTestSupport.h"
#include "TestSupport.h"

#include "KnownApps.h"
#include "RuleMenu.h"
#include "RuleWidgets.h"

using namespace rulestest;

namespace {
const QVariant kHeading = int(RuleMenuColumnModel::RowKind::Heading);
const QVariant kItem = int(RuleMenuColumnModel::RowKind::Item);
const QVariant kEmpty = int(RuleMenuColumnModel::RowKind::Empty);
} // namespace

class TestRuleWidgets : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void ordinals_data()
    {
        QTest::addColumn<qint64>("n");
        QTest::addColumn<QString>("text");
        const QList<std::pair<qint64, const char *>> cases{
            {1, "1st"},     {2, "2nd"},     {3, "3rd"},     {4, "4th"},   {11, "11th"},   {12, "12th"},
            {13, "13th"},   {21, "21st"},   {22, "22nd"},   {23, "23rd"}, {101, "101st"}, {102, "102nd"},
            {111, "111th"}, {112, "112th"}, {113, "113th"}, {1003, "1003rd"}, {0, "0th"}, {-1, "-1th"},
            {-3, "-3th"},   {-22, "-22th"},
        };
        for (const auto &[n, text] : cases)
            QTest::newRow(text) << n << QString::fromLatin1(text);
    }
    void ordinals()
    {
        QFETCH(qint64, n);
        QFETCH(QString, text);
        QCOMPARE(ordinal(n), text);
    }

    // Each step types into a field of range 1…999 whose value starts at 5.
    void numberFieldKeepsNumeralsAndClamps_data()
    {
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QList<qint64>>("edits");
        QTest::newRow("digits then a letter") << QStringList{"1", "12", "12a"} << "12" << qint64(12)
                                              << QList<qint64>{1, 12};
        QTest::newRow("zero is raised to the lower bound") << QStringList{"0"} << "1" << qint64(1) << QList<qint64>{1};
        QTest::newRow("too large is lowered at once") << QStringList{"5000"} << "999" << qint64(999)
                                                      << QList<qint64>{999};
        QTest::newRow("a longer text at the bound stays") << QStringList{"999", "9990"} << "9990" << qint64(999)
                                                          << QList<qint64>{999};
        QTest::newRow("emptied field keeps the value") << QStringList{""} << "" << qint64(5) << QList<qint64>{};
        QTest::newRow("signs and spaces drop out") << QStringList{"-7 "} << "7" << qint64(7) << QList<qint64>{7};
        QTest::newRow("numerals beyond ASCII are kept but not read")
            << QStringList{QStringLiteral("\u0663")} << QStringLiteral("\u0663") << qint64(5) << QList<qint64>{};
        QTest::newRow("a number too long for the integer")
            << QStringList{"99999999999999999999"} << "99999999999999999999" << qint64(5) << QList<qint64>{};
    }
    void numberFieldKeepsNumeralsAndClamps()
    {
        QFETCH(QStringList, typed);
        QFETCH(QString, text);
        QFETCH(qint64, value);
        QFETCH(QList<qint64>, edits);
        RuleNumberText field;
        field.setMinimum(1);
        field.setMaximum(999);
        field.setValue(5);
        QCOMPARE(field.text(), QStringLiteral("5"));
        QList<qint64> seen;
        connect(&field, &RuleNumberText::valueEdited, this, [&seen](qint64 v) { seen.append(v); });
        for (const QString &t : typed)
            field.edit(t);
        QCOMPARE(field.text(), text);
        QCOMPARE(field.value(), value);
        QCOMPARE(seen, edits);
        field.focusLost();
        QCOMPARE(field.text(), QString::number(value));
    }

    void numberFieldFollowsTheValueFromOutside()
    {
        RuleNumberText field;
        field.setMaximum(100);
        field.edit(QStringLiteral("007"));
        QCOMPARE(field.value(), 7);
        QCOMPARE(field.text(), QStringLiteral("007"));  // reads as the value: kept
        field.setValue(8);
        QCOMPARE(field.text(), QStringLiteral("8"));
        // A letter typed is taken back even when the kept text does not change.
        QSignalSpy textChanges(&field, &RuleNumberText::textChanged);
        field.edit(QStringLiteral("8x"));
        QCOMPARE(field.text(), QStringLiteral("8"));
        QCOMPARE(textChanges.count(), 1);
    }

    void tagCommit_data()
    {
        QTest::addColumn<QStringList>("tags");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QStringList>("after");
        const QString thirty(30, u'x');
        const QString thirtyOne(31, u'y');
        QTest::newRow("duplicates ignoring case") << QStringList{} << "work, Work ,urgent" << QStringList{"work", "urgent"};
        QTest::newRow("empty pieces") << QStringList{} << "a,,b" << QStringList{"a", "b"};
        QTest::newRow("only a comma") << QStringList{} << " , " << QStringList{};
        QTest::newRow("30 characters kept, 31 dropped") << QStringList{} << thirty + u',' + thirtyOne << QStringList{thirty};
        QTest::newRow("present in the list") << QStringList{"Work"} << "work,home" << QStringList{"Work", "home"};
        QTest::newRow("line breaks trimmed") << QStringList{} << "\n urgent \t" << QStringList{"urgent"};
        // Six user-perceived characters of many code points count as six.
        QTest::newRow("characters, not code units")
            << QStringList{} << QString(29, u'a') + QStringLiteral("\U0001F469\u200D\U0001F4BB")
            << QStringList{QString(29, u'a') + QStringLiteral("\U0001F469\u200D\U0001F4BB")};
    }
    void tagCommit()
    {
        QFETCH(QStringList, tags);
        QFETCH(QString, input);
        QFETCH(QStringList, after);
        QCOMPARE(RuleDisplay::committedTags(tags, input), after);
    }

    void applicationNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        QTest::newRow("trailing .desktop") << "org.gnome.gedit.desktop" << "org.gnome.gedit";
        QTest::newRow("trailing .app") << "Preview.app" << "Preview";
        QTest::newRow("in the middle stays") << "my.application.tool" << "my.application.tool";
        QTest::newRow(".app inside and at the end") << "org.app.viewer.app" << "org.app.viewer";
        QTest::newRow("only the suffix") << ".app" << ".app";
        QTest::newRow("plain name") << "Firefox" << "Firefox";
    }
    void applicationNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        QCOMPARE(InstalledApps::displayName(name), shown);
    }

    void knownAppsFromHistory()
    {
        FakeWorkspace workspace;
        ScopedService<Workspace> ws(&workspace);
        workspace.appNames.insert(QStringLiteral("org.example.Viewer"), QStringLiteral("Viewer.desktop"));
        const QDateTime now = QDateTime::currentDateTime();
        const QList<ClipboardItemPtr> clips{
            appClip("a", QStringLiteral("org.mozilla.firefox"), QStringLiteral("Firefox"), now),
            appClip("b", std::nullopt, QStringLiteral("No id"), now),
            appClip("c", QStringLiteral(""), QStringLiteral("Empty id"), now),
            appClip("d", QStringLiteral("org.mozilla.firefox"), QStringLiteral("Firefox Nightly"), now),
            appClip("e", QStringLiteral("org.example.Viewer"), std::nullopt, now),
            appClip("f", QStringLiteral("gone.app.id"), std::nullopt, now),
            appClip("g", QStringLiteral("unnamed"), QStringLiteral(""), now),
        };
        const QList<KnownApp> apps = KnownApps::from(clips, 30);
        const QList<KnownApp> expected{{"org.mozilla.firefox", "Firefox"},
                                       {"org.example.Viewer", "Viewer"},
                                       {"gone.app.id", "gone.app.id"},
                                       {"unnamed", ""}};
        QCOMPARE(apps, expected);
        QCOMPARE(KnownApps::from(clips, 2).size(), 2);

        QList<ClipboardItemPtr> many;
        for (int i = 0; i < 35; ++i)
            many.append(appClip("x", QStringLiteral("app%1").arg(i), QStringLiteral("App %1").arg(i), now));
        QCOMPARE(KnownApps::from(many, 30).size(), 30);
    }

    void installedApplicationsAreFiltered()
    {
        FakeWorkspace workspace;
        ScopedService<Workspace> ws(&workspace);
        workspace.installed = {{"org.gnome.Calculator", "Calculator"}, {"firefox", "Firefox.desktop"},
                               {"org.gnome.TextEditor", "Text Editor"}};
        ApplicationChooserModel chooser;
        QAbstractItemModelTester tester(&chooser, QAbstractItemModelTester::FailureReportingMode::QtTest);
        chooser.reload();
        QCOMPARE(column(chooser, "name"), (QVariantList{"Calculator", "Firefox", "Text Editor"}));
        chooser.setQuery(QStringLiteral("gnome"));  // identifiers count too
        QCOMPARE(column(chooser, "bundleID"), (QVariantList{"org.gnome.Calculator", "org.gnome.TextEditor"}));
        chooser.setQuery(QStringLiteral("EDIT"));
        QCOMPARE(chooser.nameAt(0), QStringLiteral("Text Editor"));
        QCOMPARE(chooser.bundleIDAt(1), QString());
        chooser.reload();
        QCOMPARE(chooser.query(), QString());
        QCOMPARE(chooser.count(), 3);
    }

    void appIconsAreCachedOnceFound()
    {
        FakeWorkspace workspace;
        ScopedService<Workspace> ws(&workspace);
        QVERIFY(InstalledApps::icon(QStringLiteral("org.example.Later")).isNull());
        QImage icon(16, 16, QImage::Format_ARGB32);
        icon.fill(Qt::red);
        workspace.icons.insert(QStringLiteral("org.example.Later"), icon);
        QVERIFY(!InstalledApps::icon(QStringLiteral("org.example.Later")).isNull());  // not cached while missing
        workspace.icons.clear();
        QVERIFY(!InstalledApps::icon(QStringLiteral("org.example.Later")).isNull());  // kept once found
    }
};

class TestRuleMenu : public QObject
{
    Q_OBJECT

    static RuleMenuItem item(const char *id, const char *title, bool added = false, int *ran = nullptr)
    {
        return {QString::fromLatin1(id), QString::fromUtf8(title), QStringLiteral("tag"), QBTint::Tint::Text2,
                {}, added, [ran] {
                    if (ran)
                        ++*ran;
                }};
    }
    static QStringList titles(const QList<RuleMenuColumn> &columns)
    {
        QStringList out;
        for (int c = 0; c < columns.size(); ++c)
            for (const RuleMenuSection &s : columns.at(c))
                for (const RuleMenuItem &i : s.items)
                    out.append(QStringLiteral("%1:%2/%3").arg(c).arg(s.title, i.title));
        return out;
    }
    static QList<RuleMenuColumn> sample()
    {
        return {{{"detected", "Detected content", {item("password", "Password"), item("email", "Email address")}}},
                {{"text", "Text", {item("contains", "Contains…"), item("length", "Length is…")}},
                 {"source", "Source", {item("app", "Source app…"), item("website", "Copied from website…")}}}};
    }

private Q_SLOTS:
    void filter_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("empty") << "" << titles(sample());
        QTest::newRow("entry, any case") << "EMAIL" << QStringList{"0:Detected content/Email address"};
        QTest::newRow("heading keeps its whole section")
            << "sour" << QStringList{"1:Source/Source app…", "1:Source/Copied from website…"};
        QTest::newRow("second column only") << "length" << QStringList{"1:Text/Length is…"};
        QTest::newRow("one space is a filter") << " " << QStringList{"0:Detected content/Password",
                                                                   "0:Detected content/Email address",
                                                                   "1:Text/Length is…", "1:Source/Source app…",
                                                                   "1:Source/Copied from website…"};
        QTest::newRow("nothing") << "zzz" << QStringList{};
    }
    void filter()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, shown);
        const QList<RuleMenuColumn> filtered = RuleMenu::filtered(sample(), query);
        QCOMPARE(filtered.size(), 2);  // columns stay, even empty
        QCOMPARE(titles(filtered), shown);
    }

    void estimatedHeight()
    {
        QCOMPARE(RuleMenu::estimatedHeight({}), 45.0);
        QCOMPARE(RuleMenu::estimatedHeight({{}}), 45.0);
        // Column 1: 22 + 2 × 26; column 2: 2 × (22 + 2 × 26) + 9.
        QCOMPARE(RuleMenu::estimatedHeight(sample()), 2 * 74.0 + 9 + 45);
    }

    void placement_data()
    {
        QTest::addColumn<bool>("below");
        QTest::addColumn<QRectF>("anchor");
        QTest::addColumn<qreal>("width");
        QTest::addColumn<qreal>("estimate");
        QTest::addColumn<QPointF>("at");
        QTest::newRow("condition menu below its button") << true << QRectF(20, 172, 120, 28) << 500.0 << 353.0
                                                         << QPointF(20, 204);
        QTest::newRow("condition menu pushed up over its button")
            << true << QRectF(20, 372, 120, 28) << 500.0 << 353.0 << QPointF(20, 285);
        QTest::newRow("action menu above its button") << false << QRectF(20, 560, 100, 28) << 300.0 << 300.0
                                                      << QPointF(20, 252);
        QTest::newRow("action menu with no room above") << false << QRectF(20, 400, 100, 28) << 300.0 << 524.0
                                                        << QPointF(20, 114);
        QTest::newRow("action menu near the top") << false << QRectF(20, 30, 100, 28) << 300.0 << 100.0
                                                  << QPointF(20, 62);
        QTest::newRow("action panel kept off the right edge")
            << false << QRectF(700, 560, 40, 28) << 300.0 << 100.0 << QPointF(436, 452);
        QTest::newRow("condition panel kept off the right edge")
            << true << QRectF(400, 100, 40, 28) << 500.0 << 100.0 << QPointF(236, 132);
        QTest::newRow("estimate cut to the sheet") << true << QRectF(20, 100, 40, 28) << 500.0 << 900.0
                                                   << QPointF(20, 8);
    }
    void placement()
    {
        QFETCH(bool, below);
        QFETCH(QRectF, anchor);
        QFETCH(qreal, width);
        QFETCH(qreal, estimate);
        QFETCH(QPointF, at);
        QCOMPARE(RuleMenu::placement(below ? RuleMenu::Opening::below : RuleMenu::Opening::above, anchor, width,
                                     estimate),
                 at);
    }

    void panelFiltersPicksAndHovers()
    {
        int ran = 0;
        const QList<RuleMenuColumn> columns{
            {{"a", "Alpha", {item("one", "One", true, &ran), item("two", "Two", false, &ran)}}},
            {{"b", "Beta", {item("three", "Three", false, &ran)}}}};
        RuleMenuPanelModel panel(QStringLiteral("Filter"), 500, RuleMenu::Opening::below, columns);
        QAbstractItemModelTester tester(&panel, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester tester0(panel.column(0), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(panel.rowCount(), 2);
        QCOMPARE(column(*panel.column(0), "kind"), (QVariantList{kHeading, kItem, kItem}));
        QCOMPARE(column(*panel.column(1), "kind"), (QVariantList{kHeading, kItem}));

        // An added entry is neither highlighted nor chosen.
        panel.hoverEntered(QStringLiteral("one"));
        QCOMPARE(at(*panel.column(0), 1, "highlighted"), QVariant(false));
        QVERIFY(!panel.choose(QStringLiteral("one")));
        QCOMPARE(ran, 0);
        // A quick move from A to B: B stays hovered when A's exit comes late.
        panel.hoverEntered(QStringLiteral("two"));
        panel.hoverEntered(QStringLiteral("three"));
        panel.hoverExited(QStringLiteral("two"));
        QCOMPARE(panel.hovered(), QStringLiteral("three"));
        QCOMPARE(at(*panel.column(1), 1, "highlighted"), QVariant(true));
        QCOMPARE(at(*panel.column(0), 2, "highlighted"), QVariant(false));
        panel.hoverExited(QStringLiteral("three"));
        QCOMPARE(panel.hovered(), QString());

        // Return passes over the added entry.
        QVERIFY(panel.pickFirst());
        QCOMPARE(ran, 1);
        // Only the second column matches: the first notes it.
        panel.setQuery(QStringLiteral("thr"));
        QCOMPARE(column(*panel.column(0), "kind"), (QVariantList{kEmpty}));
        QCOMPARE(at(*panel.column(0), 0, "title"), QVariant("No matches"));
        QCOMPARE(column(*panel.column(1), "title"), (QVariantList{"Beta", "Three"}));
        // Nothing addable: nothing happens.
        panel.setQuery(QStringLiteral("one"));
        QVERIFY(!panel.pickFirst());
        QCOMPARE(ran, 1);
        panel.setQuery(QStringLiteral("zzz"));
        QCOMPARE(column(*panel.column(1), "kind"), QVariantList{});
    }
};

QB_TEST(TestRuleWidgets)
QB_TEST(TestRuleMenu)
#include "tst_rulewidgets.moc"
