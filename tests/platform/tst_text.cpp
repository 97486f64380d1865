#include "TestSupport.h"

#include "Text.h"

#include <algorithm>

class TestText : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void characterCount_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count");
        QTest::newRow("empty") << QString() << 0;
        QTest::newRow("ascii") << QStringLiteral("hello") << 5;
        QTest::newRow("crlf is one") << QStringLiteral("a\r\nb") << 3;
        QTest::newRow("combining accent") << QStringLiteral("e\u0301") << 1;
        QTest::newRow("surrogate pair") << QStringLiteral("😀x") << 2;
        QTest::newRow("zwj family") << QStringLiteral("👨‍👩‍👧") << 1;
        QTest::newRow("flag") << QStringLiteral("🇩🇪🇫🇷") << 2;
    }
    void characterCount()
    {
        QFETCH(QString, text);
        QFETCH(int, count);
        QCOMPARE(Text::characterCount(text), count);
        QCOMPARE(Text::characters(text).size(), count);
        QCOMPARE(Text::characters(text).join(QString()), text);
    }

    void prefixAndSuffixKeepClustersWhole()
    {
        const QString s = QStringLiteral("a👨‍👩‍👧e\u0301z");
        QCOMPARE(Text::characterPrefix(s, 2), QStringLiteral("a👨‍👩‍👧"));
        QCOMPARE(Text::characterPrefix(s, 0), QString());
        QCOMPARE(Text::characterPrefix(s, 99), s);
        QCOMPARE(Text::characterSuffix(s, 2), QStringLiteral("e\u0301z"));
        QCOMPARE(Text::characterBoundaries(QStringLiteral("ab")), (QList<qsizetype>{0, 1, 2}));
    }

    void trimming_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("trimmed");
        QTest::addColumn<QString>("trimmedWhitespace");
        QTest::newRow("spaces") << QStringLiteral("  a b  ") << QStringLiteral("a b") << QStringLiteral("a b");
        QTest::newRow("newlines") << QStringLiteral("\n\ta\r\n") << QStringLiteral("a") << QStringLiteral("\n\ta\r\n");
        QTest::newRow("nbsp and ideographic")
            << QStringLiteral("\u00A0\u3000x\u2028") << QStringLiteral("x") << QStringLiteral("x\u2028");
        QTest::newRow("nel") << QStringLiteral("\u0085x") << QStringLiteral("x") << QStringLiteral("\u0085x");
        QTest::newRow("all blank") << QStringLiteral(" \n ") << QString() << QStringLiteral("\n");
    }
    void trimming()
    {
        QFETCH(QString, text);
        QFETCH(QString, trimmed);
        QFETCH(QString, trimmedWhitespace);
        QCOMPARE(Text::trimmed(text), trimmed);
        QCOMPARE(Text::trimmedWhitespace(text), trimmedWhitespace);
    }

    void splitLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("lf") << QStringLiteral("a\nb") << QStringList{"a", "b"};
        QTest::newRow("crlf once") << QStringLiteral("a\r\nb") << QStringList{"a", "b"};
        QTest::newRow("lf cr is two") << QStringLiteral("a\n\rb") << QStringList{"a", "", "b"};
        QTest::newRow("vt ff nel ls ps")
            << QStringLiteral("1\v2\f3\u00854\u20285\u20296") << QStringList{"1", "2", "3", "4", "5", "6"};
        QTest::newRow("trailing") << QStringLiteral("a\n") << QStringList{"a", ""};
        QTest::newRow("empty") << QString() << QStringList{""};
    }
    void splitLines()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        QCOMPARE(Text::splitLines(text), lines);
    }

    // One rule for every count and split of lines: CR LF is one break, each
    // other newline character a break of its own.
    void lines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("empty") << QString() << QStringList{""};
        QTest::newRow("no break") << QStringLiteral("abc") << QStringList{"abc"};
        QTest::newRow("LF") << QStringLiteral("a\nb") << QStringList{"a", "b"};
        QTest::newRow("CR") << QStringLiteral("a\rb") << QStringList{"a", "b"};
        QTest::newRow("CR LF") << QStringLiteral("a\r\nb") << QStringList{"a", "b"};
        QTest::newRow("two CR LF") << QStringLiteral("a\r\n\r\nb") << QStringList{"a", "", "b"};
        QTest::newRow("LF CR is two") << QStringLiteral("a\n\rb") << QStringList{"a", "", "b"};
        QTest::newRow("CR CR LF") << QStringLiteral("a\r\r\nb") << QStringList{"a", "", "b"};
        QTest::newRow("mixed") << QStringLiteral("a\r\nb\nc\rd\u2028e") << QStringList{"a", "b", "c", "d", "e"};
        QTest::newRow("trailing LF") << QStringLiteral("a\n") << QStringList{"a", ""};
        QTest::newRow("trailing CR LF") << QStringLiteral("a\r\n") << QStringList{"a", ""};
        QTest::newRow("trailing CR") << QStringLiteral("a\r") << QStringList{"a", ""};
        QTest::newRow("only CR LF") << QStringLiteral("\r\n") << QStringList{"", ""};
    }
    void lines()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        QCOMPARE(Text::lineCount(text), lines.size());
        QCOMPARE(Text::splitLines(text), lines);
        QStringList views;
        for (QStringView line : Text::lineViews(text))
            views << line.toString();
        QCOMPARE(views, lines);
        // The breaks, measured one by one, make up the rest of the text.
        qsizetype breaks = 0, inBreaks = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (const qsizetype n = Text::lineBreakLength(text, i)) {
                ++breaks;
                inBreaks += n;
                i += n - 1;
            }
        }
        QCOMPARE(breaks, lines.size() - 1);
        QCOMPARE(inBreaks + lines.join(QString()).size(), text.size());
    }

    void utf8Decoding_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("text");
        QTest::newRow("two-byte character") << QByteArray("h\xC3\xA9") << true << QStringLiteral("hé");
        QTest::newRow("broken sequence") << QByteArray("\xC3\x28") << false << QString();
        QTest::newRow("not UTF-8") << QByteArray("\xFF") << false << QString();
        QTest::newRow("empty") << QByteArray() << true << QString();
        // The text stays as it was copied, byte-order mark and all.
        QTest::newRow("leading byte-order mark")
            << QByteArray("\xEF\xBB\xBF" "abc") << true << QStringLiteral("\uFEFFabc");
        QTest::newRow("only a byte-order mark") << QByteArray("\xEF\xBB\xBF") << true << QStringLiteral("\uFEFF");
        QTest::newRow("two marks")
            << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF" "a") << true << QStringLiteral("\uFEFF\uFEFFa");
        QTest::newRow("inner mark") << QByteArray("a\xEF\xBB\xBF" "b") << true << QStringLiteral("a\uFEFFb");
    }
    void utf8Decoding()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, valid);
        QFETCH(QString, text);
        const std::optional<QString> decoded = Text::decodeUtf8(bytes);
        QCOMPARE(decoded.has_value(), valid);
        if (valid)
            QCOMPARE(*decoded, text);
    }

    void utf8Prefixes()
    {
        // A cut inside a multi-byte character steps back to the boundary.
        const QByteArray bytes = QStringLiteral("aé€").toUtf8();  // 1 + 2 + 3 bytes
        QCOMPARE(Text::decodeUtf8Prefix(bytes, 2), std::optional<QString>(QStringLiteral("a")));
        QCOMPARE(Text::decodeUtf8Prefix(bytes, 3), std::optional<QString>(QStringLiteral("aé")));
        QCOMPARE(Text::decodeUtf8Prefix(bytes, 5), std::optional<QString>(QStringLiteral("aé")));
        QCOMPARE(Text::decodeUtf8Prefix(bytes, 6), std::optional<QString>(QStringLiteral("aé€")));
        QCOMPARE(Text::decodeUtf8Prefix(QByteArray("\xEF\xBB\xBF" "ab"), 4),
                 std::optional<QString>(QStringLiteral("\uFEFFa")));
        QCOMPARE(Text::utf8Length(QStringLiteral("aé€😀")), 1 + 2 + 3 + 4);
    }

    void cutUtf8End_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("kept");
        const QByteArray whole = QStringLiteral("aé€😀").toUtf8();  // 1 + 2 + 3 + 4 bytes
        QTest::newRow("whole") << whole << whole;
        QTest::newRow("inside the four-byte one") << whole.left(8) << whole.left(6);
        QTest::newRow("after its lead byte") << whole.left(7) << whole.left(6);
        QTest::newRow("inside the three-byte one") << whole.left(5) << whole.left(3);
        QTest::newRow("inside the two-byte one") << whole.left(2) << whole.left(1);
        QTest::newRow("ASCII") << QByteArray("abc") << QByteArray("abc");
        QTest::newRow("empty") << QByteArray() << QByteArray();
    }
    void cutUtf8End()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, kept);
        QCOMPARE(Text::withoutCutUtf8End(bytes), kept);
    }

    void characterStart_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("pos");
        QTest::addColumn<int>("start");
        const QString combining = QStringLiteral("ab") + QStringLiteral("e\u0301\u0302") + QStringLiteral("cd");
        QTest::newRow("ASCII") << QStringLiteral("abcdef") << 3 << 3;
        QTest::newRow("inside CR LF") << QStringLiteral("ab\r\ncd") << 3 << 2;
        QTest::newRow("before a combining mark") << combining << 3 << 2;
        QTest::newRow("between two marks") << combining << 4 << 2;
        QTest::newRow("after the cluster") << combining << 5 << 5;
        QTest::newRow("inside a surrogate pair") << QStringLiteral("a😀b") << 2 << 1;
        QTest::newRow("inside a flag") << QStringLiteral("x🇩🇪y") << 3 << 1;
        QTest::newRow("start") << QStringLiteral("abc") << 0 << 0;
        QTest::newRow("end") << QStringLiteral("abc") << 3 << 3;
    }
    void characterStart()
    {
        QFETCH(QString, text);
        QFETCH(int, pos);
        QFETCH(int, start);
        QCOMPARE(Text::characterStartAtOrBefore(text, pos), start);
        // The same as the full list of boundaries says.
        const QList<qsizetype> bounds = Text::characterBoundaries(text);
        QCOMPARE(*std::prev(std::upper_bound(bounds.cbegin(), bounds.cend(), qsizetype(pos))), qsizetype(start));
    }
};

QB_TEST(TestText)
#include "tst_text.moc"
