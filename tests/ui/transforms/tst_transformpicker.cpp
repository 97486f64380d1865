#include "TestSupport.h"

#include "TextTransformer.h"
#include "TransformPicker.h"

namespace {

QStringList titles(const QList<TextTransform> &transforms)
{
    QStringList out;
    for (TextTransform t : transforms)
        out.append(t.menuTitle());
    return out;
}

QList<TextTransform> transformsNamed(const QStringList &ids)
{
    QList<TextTransform> out;
    for (const QString &id : ids)
        out.append(*TextTransform::fromRawValue(id));
    return out;
}

TransformPicker pickerOver(const QString &text, const QStringList &recents = {})
{
    return TransformPicker(TextTransformer::suggestions(text, false), transformsNamed(recents),
                           [text](TextTransform t) { return TextTransformer::isApplicable(t, text); });
}

// Keys by name: "Down", "Alt+2", "Shift+Tab", ...
struct Press {
    int key;
    Qt::KeyboardModifiers modifiers;
};

Press press(const QString &name)
{
    static const QHash<QString, int> keys{
        {"Return", Qt::Key_Return}, {"Enter", Qt::Key_Enter}, {"Down", Qt::Key_Down}, {"Up", Qt::Key_Up},
        {"Left", Qt::Key_Left},     {"Right", Qt::Key_Right}, {"Escape", Qt::Key_Escape}, {"Tab", Qt::Key_Tab},
        {"Backtab", Qt::Key_Backtab}, {"A", Qt::Key_A},       {"V", Qt::Key_V},
    };
    Qt::KeyboardModifiers modifiers;
    QString rest = name;
    for (const auto &[prefix, flag] : {std::pair{QStringLiteral("Alt+"), Qt::AltModifier},
                                       std::pair{QStringLiteral("Ctrl+"), Qt::ControlModifier},
                                       std::pair{QStringLiteral("Shift+"), Qt::ShiftModifier}}) {
        if (rest.startsWith(prefix)) {
            modifiers |= flag;
            rest = rest.mid(prefix.size());
        }
    }
    if (rest.size() == 1 && rest[0].isDigit())
        return {Qt::Key_0 + rest.toInt(), modifiers};
    return {keys.value(rest, Qt::Key_unknown), modifiers};
}

// The picker's state in one line: "main 2 open Lines sub 0 focused".
QString stateOf(const TransformPicker &p)
{
    QString s = QStringLiteral("main %1").arg(p.mainIndex());
    if (p.openGroup())
        s += QStringLiteral(" open %1 sub %2").arg(p.openGroup()->rawValue()).arg(p.subIndex());
    if (p.inSubmenu())
        s += QStringLiteral(" focused");
    return s;
}

} // namespace

// The picker's search, its lists and cursors, and every key it handles.
class TestTransformPicker : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void search_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("matches");
        QTest::newRow("lines in titles and a group title")
            << "lines" << QStringList{"Remove blank lines", "Sort lines", "Reverse lines", "Unique lines"};
        QTest::newRow("code: titles, then a group title")
            << "code"
            << QStringList{"URL Encode",  "URL Decode",  "Base64 Encode", "Base64 Decode", "HTML entities Encode",
                           "HTML entities Decode", "JSON Format", "JSON Minify", "Escape string"};
        QTest::newRow("spaces around are trimmed")
            << " Case "
            << QStringList{"UPPERCASE", "lowercase", "Title Case", "Sentence case",
                           "camelCase", "snake_case", "kebab-case", "PascalCase"};
        QTest::newRow("case ignored on both sides") << "JSON" << QStringList{"JSON Format", "JSON Minify"};
        QTest::newRow("a slash: the group title")
            << "/"
            << QStringList{"URL Encode", "URL Decode", "Base64 Encode", "Base64 Decode", "HTML entities Encode",
                           "HTML entities Decode"};
        QTest::newRow("spaces inside count") << "url d" << QStringList{"URL Decode"};
        QTest::newRow("no match") << "xyz" << QStringList{};
        QTest::newRow("spaces only: no search") << "   " << QStringList{};
        QTest::newRow("a tab around is trimmed") << "\tsort\t" << QStringList{"Sort lines"};
        QTest::newRow("an accent matters") << "é" << QStringList{};
    }
    void search()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, matches);
        QCOMPARE(titles(TransformPicker::searchMatches(query)), matches);
        QCOMPARE(TransformPicker::isSearching(query), !query.trimmed().isEmpty());
    }

    // Main items: recents first, then the five groups.
    void mainItems()
    {
        TransformPicker none = pickerOver(QStringLiteral("hello"));
        QCOMPARE(none.mainItems().size(), 5);
        QCOMPARE(none.mainItems().first().group, TransformGroup::changeCase);
        QCOMPARE(none.mainIndexOf(TransformGroup::codeData), 4);
        TransformPicker three = pickerOver(QStringLiteral("hello"), {"uppercase", "sortLines", "base64Encode"});
        QCOMPARE(three.mainItems().size(), 8);
        QCOMPARE(three.mainItems()[1].recent, TextTransform::sortLines);
        QCOMPARE(three.mainIndexOf(TransformGroup::changeCase), 3);
        // Nothing is open at the start.
        QCOMPARE(stateOf(three), QStringLiteral("main 0"));
    }

    // Keys pressed in order from a fresh picker: the state after them, what
    // the last key picked (or "close"), and whether it was taken.
    void keys_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("recents");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("presses");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<bool>("consumed");

        const QStringList three{"uppercase", "sortLines", "base64Decode"};
        const QString prose = QStringLiteral("hello world");
        QTest::newRow("down onto a group opens it without focus")
            << prose << QStringList{} << "" << QStringList{"Down"} << "main 1 open Clean up sub 0" << "" << true;
        QTest::newRow("up from the first recent wraps to Code & data")
            << prose << three << "" << QStringList{"Up"} << "main 7 open Code & data sub 0" << "" << true;
        QTest::newRow("down from Code & data wraps to a recent and closes")
            << prose << three << "" << QStringList{"Up", "Down"} << "main 0" << "" << true;
        QTest::newRow("right on a recent does nothing")
            << prose << three << "" << QStringList{"Right"} << "main 0" << "" << true;
        QTest::newRow("return on a recent picks it")
            << prose << three << "" << QStringList{"Return"} << "main 0" << "uppercase" << true;
        QTest::newRow("return on an inapplicable recent picks nothing")
            << prose << three << "" << QStringList{"Down", "Down", "Enter"} << "main 2" << "" << true;
        QTest::newRow("return on a group focuses its submenu")
            << prose << QStringList{} << "" << QStringList{"Return"} << "main 0 open Change case sub 0 focused" << ""
            << true;
        QTest::newRow("reopening keeps the submenu row")
            << prose << QStringList{} << "" << QStringList{"Right", "Down", "Down", "Left", "Right"}
            << "main 0 open Change case sub 2 focused" << "" << true;
        QTest::newRow("another group starts at its first row")
            << prose << QStringList{} << "" << QStringList{"Right", "Down", "Left", "Down", "Right"}
            << "main 1 open Clean up sub 0 focused" << "" << true;
        QTest::newRow("down in a submenu wraps")
            << prose << QStringList{} << "" << QStringList{"Down", "Down", "Right", "Up"}
            << "main 2 open Lines sub 2 focused" << "" << true;
        QTest::newRow("return in a submenu picks its row")
            << prose << QStringList{} << "" << QStringList{"Down", "Down", "Right", "Down", "Return"}
            << "main 2 open Lines sub 1 focused" << "reverseLines" << true;
        QTest::newRow("left leaves, left closes, left again does nothing")
            << prose << QStringList{} << "" << QStringList{"Right", "Left", "Left", "Left"} << "main 0" << "" << true;
        QTest::newRow("left once keeps the submenu open")
            << prose << QStringList{} << "" << QStringList{"Right", "Left"} << "main 0 open Change case sub 0" << ""
            << true;
        QTest::newRow("escape closes, also from a submenu")
            << prose << QStringList{} << "" << QStringList{"Right", "Escape"} << "main 0 open Change case sub 0 focused"
            << "close" << true;
        QTest::newRow("alt-2 in Change case picks lowercase")
            << prose << QStringList{} << "" << QStringList{"Right", "Alt+2"} << "main 0 open Change case sub 0 focused"
            << "lowercase" << true;
        QTest::newRow("alt-5 is passed on")
            << prose << QStringList{} << "" << QStringList{"Right", "Alt+5"} << "main 0 open Change case sub 0 focused"
            << "" << false;
        QTest::newRow("alt-0 is passed on")
            << prose << QStringList{} << "" << QStringList{"Right", "Alt+0"} << "main 0 open Change case sub 0 focused"
            << "" << false;
        QTest::newRow("alt-1 in Lines is passed on")
            << prose << QStringList{} << "" << QStringList{"Down", "Down", "Right", "Alt+1"}
            << "main 2 open Lines sub 0 focused" << "" << false;
        QTest::newRow("alt-1 without focus in the submenu is passed on")
            << prose << QStringList{} << "" << QStringList{"Alt+1"} << "main 0" << "" << false;
        QTest::newRow("alt-1 on text already upper-case still picks uppercase")
            << QStringLiteral("HELLO") << QStringList{} << "" << QStringList{"Right", "Alt+1"}
            << "main 0 open Change case sub 0 focused" << "uppercase" << true;
        QTest::newRow("letters and commands go to the field")
            << prose << QStringList{} << "" << QStringList{"A"} << "main 0" << "" << false;
        QTest::newRow("ctrl-v goes to the field")
            << prose << QStringList{} << "" << QStringList{"Ctrl+V"} << "main 0" << "" << false;
        QTest::newRow("tab outside the codecs is passed on")
            << prose << QStringList{} << "" << QStringList{"Tab"} << "main 0" << "" << false;
        QTest::newRow("shift-return acts as return")
            << prose << three << "" << QStringList{"Shift+Return"} << "main 0" << "uppercase" << true;

        // Searching.
        QTest::newRow("return right after typing picks the first match")
            << prose << QStringList{} << "lines" << QStringList{"Return"} << "main 0" << "removeBlankLines" << true;
        QTest::newRow("down then return picks the second match")
            << QStringLiteral("b\na\nb") << QStringList{} << "lines" << QStringList{"Down", "Return"} << "main 0"
            << "sortLines" << true;
        QTest::newRow("down on the last match wraps to the first")
            << QStringLiteral("b\na") << QStringList{} << "json" << QStringList{"Down", "Down"} << "main 0" << ""
            << true;
        QTest::newRow("no matches: return does nothing")
            << prose << QStringList{} << "xyz" << QStringList{"Down", "Return"} << "main 0" << "" << true;
        QTest::newRow("left and right move the caret while searching")
            << prose << QStringList{} << "case" << QStringList{"Right"} << "main 0" << "" << false;
        QTest::newRow("a search keeps the submenu underneath")
            << prose << QStringList{} << "case" << QStringList{"Escape"} << "main 0" << "" << true;
        QTest::newRow("spaces only are no search: escape closes")
            << prose << QStringList{} << "  " << QStringList{"Escape"} << "main 0" << "close" << true;
    }
    void keys()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, recents);
        QFETCH(QString, query);
        QFETCH(QStringList, presses);
        QFETCH(QString, state);
        QFETCH(QString, outcome);
        QFETCH(bool, consumed);

        TransformPicker picker = pickerOver(text, recents);
        picker.setQuery(query);
        TransformPicker::KeyResult last;
        for (const QString &name : presses) {
            const Press p = press(name);
            last = picker.handleKey(p.key, p.modifiers);
        }
        QCOMPARE(stateOf(picker), state);
        QCOMPARE(last.close ? QStringLiteral("close") : last.chosen ? last.chosen->rawValue() : QString(), outcome);
        QCOMPARE(last.consumed, consumed);
    }

    void escapeWhileSearchingOnlyClears()
    {
        TransformPicker picker = pickerOver(QStringLiteral("hello"));
        picker.handleKey(Qt::Key_Down, {});
        picker.setQuery(QStringLiteral("case"));
        picker.handleKey(Qt::Key_Down, {});
        QCOMPARE(picker.searchIndex(), 1);
        // The submenu opened before the search is still there underneath.
        const auto first = picker.handleKey(Qt::Key_Escape, {});
        QVERIFY(first.consumed && !first.close);
        QVERIFY(picker.query().isEmpty());
        QCOMPARE(stateOf(picker), QStringLiteral("main 1 open Clean up sub 0"));
        QVERIFY(picker.handleKey(Qt::Key_Escape, {}).close);
    }

    void typingSetsTheSearchCursorBack()
    {
        TransformPicker picker = pickerOver(QStringLiteral("hello"));
        picker.setQuery(QStringLiteral("e"));
        picker.handleKey(Qt::Key_Down, {});
        picker.handleKey(Qt::Key_Down, {});
        QCOMPARE(picker.searchIndex(), 2);
        picker.setQuery(QStringLiteral("en"));
        QCOMPARE(picker.searchIndex(), 0);
        // The same text again is no change.
        picker.handleKey(Qt::Key_Down, {});
        picker.setQuery(QStringLiteral("en"));
        QCOMPARE(picker.searchIndex(), 1);
    }

    // The codec rows: their default direction, Tab and the buttons.
    void codecDirections_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("codec");
        QTest::addColumn<QString>("initial");
        QTest::addColumn<QString>("afterTab");
        QTest::newRow("plain text: encode; decode does not apply")
            << "a b" << "url" << "urlEncode" << "urlEncode";
        QTest::newRow("percent-encoded: decode, tab switches to encode")
            << "a%20b" << "url" << "urlDecode" << "urlEncode";
        QTest::newRow("base64 of text: decode") << "aGVsbG8gd29ybGQ=" << "base64" << "base64Decode"
                                                << "base64Encode";
        QTest::newRow("not base64: encode") << "hello" << "base64" << "base64Encode" << "base64Encode";
        QTest::newRow("entities: decode") << "a &amp; b" << "htmlEntities" << "htmlEntitiesDecode"
                                          << "htmlEntitiesEncode";
        QTest::newRow("empty text: nothing applies")
            << "" << "url" << "urlEncode" << "urlEncode";
    }
    void codecDirections()
    {
        QFETCH(QString, text);
        QFETCH(QString, codec);
        QFETCH(QString, initial);
        QFETCH(QString, afterTab);
        TransformPicker picker = pickerOver(text);
        const TransformCodec c = *TransformCodec::fromRawValue(codec);
        QCOMPARE(picker.direction(c).rawValue(), initial);
        picker.open(TransformGroup::encodeDecode, picker.mainIndexOf(TransformGroup::encodeDecode), true);
        for (int i = 0; i < int(c.value()); ++i)
            picker.handleKey(Qt::Key_Down, {});
        // Tab is taken even when the other direction does not apply.
        QVERIFY(picker.handleKey(Qt::Key_Tab, {}).consumed);
        QCOMPARE(picker.direction(c).rawValue(), afterTab);
        // The choice stays when the cursor leaves the submenu.
        picker.handleKey(Qt::Key_Left, {});
        QCOMPARE(picker.direction(c).rawValue(), afterTab);
    }

    void tabToggleWorksUnderASearch()
    {
        TransformPicker picker = pickerOver(QStringLiteral("a%20b"));
        picker.open(TransformGroup::encodeDecode, picker.mainIndexOf(TransformGroup::encodeDecode), true);
        picker.setQuery(QStringLiteral("json"));
        QVERIFY(picker.handleKey(Qt::Key_Backtab, Qt::ShiftModifier).consumed);
        QCOMPARE(picker.direction(TransformCodec::url), TextTransform::urlEncode);
        // So do Alt-digits under a hidden Change case submenu.
        picker.open(TransformGroup::changeCase, 0, true);
        QCOMPARE(picker.handleKey(Qt::Key_3, Qt::AltModifier).chosen, TextTransform::titleCase);
    }

    void directionButtons()
    {
        TransformPicker picker = pickerOver(QStringLiteral("a%20b"));
        // The other direction only switches and selects the row...
        QCOMPARE(picker.directionClicked(TransformCodec::url, false, false), std::nullopt);
        QCOMPARE(picker.direction(TransformCodec::url), TextTransform::urlEncode);
        QCOMPARE(picker.subIndex(), 0);
        QVERIFY(picker.inSubmenu());
        // ...the chosen one applies.
        QCOMPARE(picker.directionClicked(TransformCodec::url, false, true), TextTransform::urlEncode);
        QCOMPARE(picker.directionClicked(TransformCodec::htmlEntities, true, false), std::nullopt);
        QCOMPARE(picker.subIndex(), 2);
        // Decoding what is not encoded is never picked.
        QCOMPARE(picker.directionClicked(TransformCodec::htmlEntities, true, true), std::nullopt);
    }

    void returnInTheCodecMenuPicksTheShownDirection()
    {
        TransformPicker picker = pickerOver(QStringLiteral("a%20b"));
        picker.open(TransformGroup::encodeDecode, picker.mainIndexOf(TransformGroup::encodeDecode), true);
        QCOMPARE(picker.activate(), TextTransform::urlDecode);
        picker.handleKey(Qt::Key_Tab, {});
        QCOMPARE(picker.activate(), TextTransform::urlEncode);
    }

    void hover()
    {
        TransformPicker picker = pickerOver(QStringLiteral("hello"), {"uppercase"});
        // Hovering a group opens it and leaves the focus as it was.
        picker.hoverGroup(TransformGroup::lines);
        QCOMPARE(stateOf(picker), QStringLiteral("main 3 open Lines sub 0"));
        picker.hoverSubmenuRow(2);
        QCOMPARE(stateOf(picker), QStringLiteral("main 3 open Lines sub 2 focused"));
        // Another group while its submenu holds the cursor: first row.
        picker.hoverGroup(TransformGroup::cleanUp);
        QCOMPARE(stateOf(picker), QStringLiteral("main 2 open Clean up sub 0 focused"));
        // A recent row takes the main cursor and leaves the submenu open.
        picker.hoverRecent(0);
        QCOMPARE(stateOf(picker), QStringLiteral("main 0 open Clean up sub 0"));
    }

    void emptyTextPicksNothing()
    {
        TransformPicker picker = pickerOver(QString(), {"uppercase"});
        QCOMPARE(picker.handleKey(Qt::Key_Return, {}).chosen, std::nullopt);
        for (TextTransform t : TextTransform::allCases())
            QCOMPARE(picker.choose(t), std::nullopt);
    }
};

QB_TEST(TestTransformPicker)
#include "tst_transformpicker.moc"
