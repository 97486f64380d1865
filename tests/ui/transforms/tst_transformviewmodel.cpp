#include "TestSupport.h"

#include "TextTransformer.h"
#include "TransformPickerViewModel.h"

#include <QAbstractItemModelTester>
#include <QElapsedTimer>
#include <QSignalSpy>

#include <memory>

namespace {

QList<TextTransform> named(const QStringList &ids)
{
    QList<TextTransform> out;
    for (const QString &id : ids)
        out.append(*TextTransform::fromRawValue(id));
    return out;
}

// A picker with every list under the model tester.
struct Picker {
    std::unique_ptr<TransformPickerViewModel> model;
    std::vector<std::unique_ptr<QAbstractItemModelTester>> testers;

    explicit Picker(const QString &text, const QStringList &recents = {}, const QStringList &suggestions = {})
        : model(std::make_unique<TransformPickerViewModel>(text, QStringLiteral("Text"), named(suggestions),
                                                           named(recents)))
    {
        for (TransformRowModel *list : {model->suggestions(), model->recents(), model->groups(), model->matches(),
                                        model->submenuRows(), model->codecs()})
            testers.push_back(std::make_unique<QAbstractItemModelTester>(
                list, QAbstractItemModelTester::FailureReportingMode::QtTest));
    }
    TransformPickerViewModel *operator->() const { return model.get(); }
};

// Which rows of a list are highlighted, as "0 1 0".
QString highlights(const TransformRowModel *list)
{
    QStringList out;
    for (const TransformRow &row : list->rows())
        out.append(row.highlighted ? QStringLiteral("1") : QStringLiteral("0"));
    return out.join(u' ');
}

} // namespace

// The picker's view model: its lists, previews, marks and what it reports.
class TestTransformPickerViewModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void browseSections()
    {
        Picker p(QStringLiteral("hello world"), {"uppercase", "base64Decode"},
                 {"titleCase", "escapeString", "trimWhitespace"});
        QCOMPARE(p->suggestions()->count(), 3);
        QVERIFY(p->suggestions()->rows()[0].lead);
        QVERIFY(!p->suggestions()->rows()[1].lead);
        QVERIFY(p->suggestions()->rows()[1].newBadge);
        // A recent transform that does not apply is shown, dimmed.
        QCOMPARE(p->recents()->count(), 2);
        QVERIFY(p->recents()->rows()[0].enabled);
        QVERIFY(!p->recents()->rows()[1].enabled);
        QCOMPARE(p->recents()->rows()[1].detail, QStringLiteral("Encode / Decode"));
        QCOMPARE(highlights(p->recents()), QStringLiteral("1 0"));
        QCOMPARE(highlights(p->groups()), QStringLiteral("0 0 0 0 0"));
        QStringList counts;
        for (const TransformRow &row : p->groups()->rows())
            counts.append(row.title + u' ' + row.detail + (row.newBadge ? QStringLiteral(" new") : QString()));
        QCOMPARE(counts, (QStringList{"Change case 8", "Clean up 4", "Lines 3", "Encode / Decode 6",
                                      "Code & data 3 new"}));
        QCOMPARE(p->footerKeys(), (QStringList{"↑↓", "→", "Enter"}));
        QCOMPARE(p->submenuKind(), TransformPickerViewModel::Submenu::NoSubmenu);
        QVERIFY(!p->preview()->shown());
    }

    // The open group's row stays highlighted while the cursor is in its submenu.
    void groupHighlightFollowsTheSubmenu()
    {
        Picker p(QStringLiteral("hello"), {"uppercase"});
        p->handleKey(Qt::Key_Down);
        QCOMPARE(highlights(p->groups()), QStringLiteral("1 0 0 0 0"));
        QCOMPARE(p->submenuKind(), TransformPickerViewModel::Submenu::ListSubmenu);
        QVERIFY(p->changeCaseList());
        p->handleKey(Qt::Key_Right);
        QCOMPARE(highlights(p->groups()), QStringLiteral("1 0 0 0 0"));
        QCOMPARE(highlights(p->submenuRows()), QStringLiteral("1 0 0 0 0 0 0 0"));
        // A hovered recent row is highlighted with the open group.
        p->hoverRecent(0);
        QCOMPARE(highlights(p->recents()), QStringLiteral("1"));
        QCOMPARE(highlights(p->groups()), QStringLiteral("1 0 0 0 0"));
        QCOMPARE(highlights(p->submenuRows()), QStringLiteral("0 0 0 0 0 0 0 0"));
    }

    void changeCaseRows_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("uppercasePreview");
        QTest::addColumn<QStringList>("marks");
        QTest::newRow("mixed text")
            << "HELLO world" << "HELLO WORLD"
            << QStringList{"Alt+1", "Alt+2", "Alt+3", "Alt+4", "", "", "", ""};
        QTest::newRow("already upper-case: Current")
            << "HELLO" << "HELLO" << QStringList{"Current", "Alt+2", "Alt+3", "Alt+4", "", "", "", ""};
        QTest::newRow("blank first lines: the first line with text, trimmed")
            << "\n \n  abc  \nxyz" << "ABC" << QStringList{"Alt+1", "Current"};
        QTest::newRow("empty text: everything Current")
            << "" << "" << QStringList{"Current", "Current", "Current", "Current", "Current", "Current", "Current",
                                       "Current"};
    }
    void changeCaseRows()
    {
        QFETCH(QString, text);
        QFETCH(QString, uppercasePreview);
        QFETCH(QStringList, marks);
        Picker p(text);
        p->clickGroup(0);
        const QList<TransformRow> rows = p->submenuRows()->rows();
        QCOMPARE(rows.size(), 8);
        QCOMPARE(rows[0].detail, uppercasePreview);
        QStringList shown;
        for (const TransformRow &row : rows.mid(0, marks.size()))
            shown.append(row.mark);
        QCOMPARE(shown, marks);
        // The Change case list has no preview box.
        QVERIFY(!p->preview()->shown());
        QCOMPARE(p->submenuTrailing(), QStringLiteral("Live preview on selection"));
        // Rows that cannot apply say so.
        for (const TransformRow &row : rows)
            QCOMPARE(row.help, row.enabled ? row.title : QStringLiteral("Not available for this clip"));
        QCOMPARE(rows[0].enabled, !text.isEmpty());
    }

    void rowPreviewTakesEightyCharacters()
    {
        Picker p(QString(300, u'a'));
        QCOMPARE(p->rowPreview(TextTransform::uppercase), QString(80, u'A'));
    }

    void previewBox_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("counts");
        QTest::addColumn<QString>("shown");
        QTest::newRow("clean up counts lines when they change")
            << "a\n\nb\n\nc" << 1 << 3 << "Preview · Remove blank lines" << "5 → 3 lines" << "a\nb\nc";
        QTest::newRow("lines with equal line counts count characters")
            << "b\na" << 2 << 0 << "Preview · Sort lines" << "3 → 3 chars" << "a\nb";
        QTest::newRow("code & data counts characters only")
            << "{\"a\":1}" << 4 << 0 << "Preview · JSON Format" << "7 → 12 chars" << "{\n  \"a\" : 1\n}";
        QTest::newRow("not available")
            << "plain words" << 1 << 0 << "Preview · Strip HTML" << "11 → 11 chars" << "Not available for this clip";
    }
    void previewBox()
    {
        QFETCH(QString, text);
        QFETCH(int, group);
        QFETCH(int, row);
        QFETCH(QString, title);
        QFETCH(QString, counts);
        QFETCH(QString, shown);
        Picker p(text);
        p->clickGroup(group);
        p->hoverSubmenuRow(row);
        QVERIFY(p->preview()->shown());
        QCOMPARE(p->preview()->title(), title);
        if (group != 4)
            QCOMPARE(p->preview()->counts(), counts);
        if (group != 4)
            QCOMPARE(p->preview()->text(), shown);
        QCOMPARE(p->preview()->applicable(), shown != u"Not available for this clip");
        // Out of range: no box.
        p->hoverSubmenuRow(9);
        QVERIFY(!p->preview()->shown());
    }

    void previewShowsFourHundredCharacters()
    {
        const QString text = QString(10000, u'x');
        Picker p(text);
        p->setQuery(QStringLiteral("upper"));
        QCOMPARE(p->preview()->text(), QString(400, u'X'));
        QCOMPARE(p->preview()->counts(), QStringLiteral("10000 → 10000 chars"));
    }

    void searchResults()
    {
        Picker p(QStringLiteral("hello"));
        p->setQuery(QStringLiteral("  en  "));
        QVERIFY(p->searching());
        QCOMPARE(p->footerKeys(), (QStringList{"↑↓", "Enter", "esc"}));
        QCOMPARE(p->footerLabels(), (QStringList{"Move", "Apply", "Clear"}));
        QCOMPARE(p->matchesTrailing(), QStringLiteral("%1 of 24").arg(p->matches()->count()));
        // The first occurrence is marked, ignoring case.
        const auto rowOf = [&](const QString &key) {
            for (const TransformRow &row : p->matches()->rows())
                if (row.key == key)
                    return row;
            return TransformRow{};
        };
        const TransformRow entities = rowOf(QStringLiteral("htmlEntitiesEncode"));
        QCOMPARE(entities.titleBefore + u'[' + entities.titleMatch + u']' + entities.titleAfter,
                 QStringLiteral("HTML [en]tities Encode"));
        p->setQuery(QStringLiteral("EN"));
        QCOMPARE(rowOf(QStringLiteral("htmlEntitiesEncode")).titleMatch, QStringLiteral("en"));
        // Listed through the group's title: nothing marked.
        p->setQuery(QStringLiteral("code"));
        const TransformRow json = rowOf(QStringLiteral("jsonFormat"));
        QCOMPARE(json.titleBefore, QStringLiteral("JSON Format"));
        QVERIFY(json.titleMatch.isEmpty());
        QCOMPARE(rowOf(QStringLiteral("urlDecode")).titleMatch, QStringLiteral("code"));
        // The highlight and its preview follow the cursor.
        QCOMPARE(highlights(p->matches()), QStringLiteral("1 0 0 0 0 0 0 0 0"));
        QCOMPARE(p->preview()->title(), QStringLiteral("Preview · URL Encode"));
        p->hoverSearchRow(2);
        QCOMPARE(highlights(p->matches()), QStringLiteral("0 0 1 0 0 0 0 0 0"));
        QCOMPARE(p->preview()->title(), QStringLiteral("Preview · Base64 Encode"));
        // A search hides the submenu without closing it.
        p->clearQuery();
        p->clickGroup(2);
        p->setQuery(QStringLiteral("sort"));
        QCOMPARE(p->submenuKind(), TransformPickerViewModel::Submenu::NoSubmenu);
        p->handleKey(Qt::Key_Escape);
        QCOMPARE(p->submenuKind(), TransformPickerViewModel::Submenu::ListSubmenu);
    }

    void noMatch()
    {
        Picker p(QStringLiteral("hello"));
        p->setQuery(QStringLiteral(" xyz "));
        QCOMPARE(p->matchesTrailing(), QStringLiteral("0 of 24"));
        QCOMPARE(p->noMatchText(), QStringLiteral("No transforms match “ xyz ”."));
        QVERIFY(!p->preview()->shown());
        QSignalSpy chosen(p.model.get(), &TransformPickerViewModel::chosen);
        QVERIFY(p->handleKey(Qt::Key_Return));
        QCOMPARE(chosen.count(), 0);
    }

    void codecSubmenu_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("preview");
        QTest::newRow("percent-encoded: decode")
            << "a%20b" << 0 << "decode" << "" << "a b";
        QTest::newRow("not base64: the note")
            << "hello" << 1 << "encode" << "Decode is off — this clip isn’t valid Base64" << "aGVsbG8=";
        QTest::newRow("out of range: the URL codec")
            << "hello" << 5 << "encode" << "Decode is off — this clip isn’t valid URL" << "hello";
        QTest::newRow("empty text: nothing applies")
            << "" << 0 << "encode" << "Decode is off — this clip isn’t valid URL" << "Not available for this clip";
    }
    void codecSubmenu()
    {
        QFETCH(QString, text);
        QFETCH(int, row);
        QFETCH(QString, selected);
        QFETCH(QString, note);
        QFETCH(QString, preview);
        Picker p(text);
        p->clickGroup(3);
        QCOMPARE(p->submenuKind(), TransformPickerViewModel::Submenu::CodecSubmenu);
        QCOMPARE(p->submenuTrailing(), QStringLiteral("3 formats"));
        p->hoverSubmenuRow(row);
        const int shownRow = row < 3 ? row : 0;
        const TransformRow codec = p->codecs()->rows()[shownRow];
        QCOMPARE(codec.decodeSelected ? QStringLiteral("decode") : QStringLiteral("encode"), selected);
        QCOMPARE(codec.highlighted, row < 3);
        QCOMPARE(p->decodeNote(), note);
        QCOMPARE(p->preview()->text(), preview);
        QCOMPARE(p->preview()->counts().endsWith(QStringLiteral("chars")), true);
    }

    void directionButtonsSwitchThenApply()
    {
        Picker p(QStringLiteral("a%20b"));
        QSignalSpy chosen(p.model.get(), &TransformPickerViewModel::chosen);
        p->clickGroup(3);
        QCOMPARE(p->codecs()->rows()[0].decodeHelp, QStringLiteral("Apply URL Decode"));
        QCOMPARE(p->codecs()->rows()[0].encodeHelp, QStringLiteral("URL Encode"));
        p->clickDirection(0, false);
        QCOMPARE(chosen.count(), 0);
        QVERIFY(p->codecs()->rows()[0].encodeSelected);
        QCOMPARE(p->preview()->text(), QStringLiteral("a%2520b"));
        p->clickDirection(0, false);
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.first().first().toString(), QStringLiteral("urlEncode"));
    }

    void picksAreReportedOnceAndOnlyWhenTheyApply()
    {
        Picker p(QStringLiteral("hello"), {"base64Decode", "uppercase"});
        QSignalSpy chosen(p.model.get(), &TransformPickerViewModel::chosen);
        QSignalSpy closing(p.model.get(), &TransformPickerViewModel::closeRequested);
        p->choose(QStringLiteral("base64Decode"));
        p->choose(QStringLiteral("noSuchTransform"));
        QCOMPARE(chosen.count(), 0);
        p->choose(QStringLiteral("uppercase"));
        QCOMPARE(chosen.count(), 1);
        // Alt-1 in Change case, then Escape.
        p->clickGroup(0);
        QVERIFY(p->handleKey(Qt::Key_1, Qt::AltModifier));
        QCOMPARE(chosen.count(), 2);
        QVERIFY(!p->handleKey(Qt::Key_A));
        QVERIFY(p->handleKey(Qt::Key_Escape));
        QCOMPARE(closing.count(), 1);
        QCOMPARE(chosen.count(), 2);
    }

    // A long text is worked out on a thread of its own: making the picker
    // and moving through it never waits for a transform of the whole text.
    void longTextPreviewsArriveLater()
    {
        QString text;
        for (int i = 0; text.size() < 400000; ++i)
            text += QStringLiteral("<p>Line %1 &amp; more</p>\n").arg(i);
        QElapsedTimer clock;
        clock.start();
        Picker p(text);
        p->setQuery(QStringLiteral("strip html"));
        QVERIFY(p->preview()->shown());
        QVERIFY(p->preview()->pending());
        QVERIFY(clock.elapsed() < 2000);
        QTRY_VERIFY_WITH_TIMEOUT(!p->preview()->pending(), 30000);
        QVERIFY(p->preview()->applicable());
        QVERIFY(p->preview()->text().startsWith(QStringLiteral("Line 0 & more")));
        QCOMPARE(p->preview()->text().size(), TransformPreviews::shownCharacters);
        QVERIFY(!p->preview()->counts().isEmpty());
        // The decode row follows once the answers are in.
        p->clearQuery();
        p->clickGroup(3);
        p->hoverSubmenuRow(2);
        QTRY_VERIFY(!p->preview()->pending());
        QVERIFY(p->codecs()->rows()[2].decodeSelected);
    }

    // The picker goes away while a long text is being worked on.
    void closingWhileBusyIsSafe()
    {
        const QString text = QString(300000, u'a');
        for (int i = 0; i < 3; ++i) {
            Picker p(text);
            p->setQuery(QStringLiteral("upper"));
        }
    }
};

QB_TEST(TestTransformPickerViewModel)
#include "tst_transformviewmodel.moc"
