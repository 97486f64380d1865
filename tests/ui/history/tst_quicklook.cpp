#include "HistoryTestSupport.h"
#include "TestSupport.h"

#include "QuickLookViewModel.h"
#include "ui/detail/PreviewImageCache.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

using namespace historytest;

using Content = HistoryStates::QuickLookContent;

namespace {

// A clip made to measure for Quick Look.
struct Look {
    ClipboardType type = ClipboardType::plainText;
    QByteArray content;
    std::optional<QString> mask;  // "listAndPreviews", "listOnly"
    std::optional<QString> app;
    QDateTime when;
};

struct LookHarness : HistoryHarness {
    QuickLookViewModel look{vm.get()};

    QuickLookViewModel &show(const Look &l)
    {
        ClipboardItem::Values v;
        v.type = l.type;
        v.content = l.content;
        v.preview = ClipboardItem::previewOf(QString::fromUtf8(l.content));
        v.size = l.content.size();
        v.sourceAppName = l.app;
        v.timestamp = l.when.isValid() ? l.when : QDateTime::currentDateTime();
        auto clip = std::make_shared<ClipboardItem>(v);
        clip->setMaskMode(l.mask);
        store_({clip});
        vm->setup();
        look.setClipId(clip->id().toString(QUuid::WithoutBraces));
        return look;
    }
};

const QByteArray kApiKey = "token = sk_live_4eC39HqLyjWDarjtT1zdp7dc";

} // namespace

// Quick Look of a clip: when a masked clip is shown in clear, and the header,
// text and lines it shows.
class TestQuickLook : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void secretsAreShownInClearOnlyWhenMasked_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<bool>("secret");
        QTest::addColumn<Content>("view");
        QTest::addColumn<QString>("title");
        QTest::newRow("unmasked password") << int(ClipboardType::plainText) << QByteArray("password=hunter2!")
                                           << QString() << false << Content::TextContent << "password=hunter2!";
        QTest::newRow("masked in the list only") << int(ClipboardType::plainText) << kApiKey << "listOnly" << false
                                                 << Content::TextContent << QString::fromUtf8(kApiKey);
        QTest::newRow("masked API key") << int(ClipboardType::plainText) << kApiKey << "listAndPreviews" << true
                                        << Content::RevealedContent << "Sensitive item";
        QTest::newRow("masked empty text") << int(ClipboardType::plainText) << QByteArray() << "listAndPreviews"
                                           << true << Content::RevealedContent << "Sensitive item";
        QTest::newRow("masked image") << int(ClipboardType::image) << QByteArray("\x89PNG") << "listAndPreviews"
                                      << true << Content::ImageContent << "Sensitive item";
        QTest::newRow("masked long text without a pattern")
            << int(ClipboardType::plainText) << QByteArray(5000, 'x')
            << "listAndPreviews" << false << Content::TextContent << QString();
    }
    void secretsAreShownInClearOnlyWhenMasked()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, content);
        QFETCH(QString, mask);
        QFETCH(bool, secret);
        QFETCH(Content, view);
        QFETCH(QString, title);
        LookHarness h;
        QuickLookViewModel &look = h.show(
            {ClipboardType(type), content, mask.isEmpty() ? std::nullopt : std::optional<QString>(mask), {}, {}});
        QVERIFY(look.hasClip());
        QCOMPARE(look.showsSecret(), secret);
        QCOMPARE(look.contentView(), view);
        if (!title.isNull())
            QCOMPARE(look.headerTitle(), title);
        QCOMPARE(look.closeLabel(), secret ? QStringLiteral("Close (hides secret)") : QStringLiteral("Close"));
        if (view == Content::RevealedContent)
            QCOMPARE(look.text(), QString::fromUtf8(content));
    }

    void aMaskedAddressIsShownMasked()
    {
        LookHarness h;
        QuickLookViewModel &look = h.show({ClipboardType::plainText, "someone@example.org", "listAndPreviews", {}, {}});
        QVERIFY(!look.showsSecret());
        QCOMPARE(look.contentView(), Content::TextContent);
        QVERIFY(look.text() != QStringLiteral("someone@example.org"));
        QCOMPARE(look.headerTitle(), look.text().split(u'\n').first().trimmed());
        QCOMPARE(look.lines()->data(look.lines()->index(0), QuickLookLines::LineRole).toString(), look.text());
    }

    void headerAndMeta_data()
    {
        const QDateTime now = QDateTime::currentDateTime();
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("app");
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QString>("meta");
        QTest::newRow("one line, today, from an app")
            << int(ClipboardType::plainText) << QByteArray("hello") << "Mail" << now << "hello"
            << "Text · from Mail, today at " + now.toString("HH:mm") << "1 line · 5 bytes";
        QTest::newRow("one line feed, yesterday, empty app name")
            << int(ClipboardType::plainText) << QByteArray("a\nb") << "" << now.addDays(-1) << "a"
            << "Text · yesterday at " + now.addDays(-1).toString("HH:mm") << "2 lines · 3 bytes";
        QTest::newRow("CR LF is one break")
            << int(ClipboardType::plainText) << QByteArray("a\r\nb\r\n") << QString() << now << "a"
            << "Text · today at " + now.toString("HH:mm") << "3 lines · 6 bytes";
        QTest::newRow("CR alone is a break")
            << int(ClipboardType::plainText) << QByteArray("a\rb") << QString() << now << "a"
            << "Text · today at " + now.toString("HH:mm") << "2 lines · 3 bytes";
        QTest::newRow("an earlier year") << int(ClipboardType::plainText) << QByteArray("old")
                                         << QString() << QDateTime(QDate(2024, 3, 3), QTime(9, 5)) << "old"
                                         << "Text · 3 Mar 2024 at 09:05" << "1 line · 3 bytes";
        QTest::newRow("only blanks") << int(ClipboardType::plainText) << QByteArray("  \n \n") << QString() << now
                                     << "Text" << "Text · today at " + now.toString("HH:mm") << "3 lines · 5 bytes";
        QTest::newRow("blank link") << int(ClipboardType::link) << QByteArray(" ") << QString() << now << "Link"
                                    << "Link · today at " + now.toString("HH:mm") << "1 line · 1 byte";
        QTest::newRow("colour") << int(ClipboardType::color) << QByteArray("#1A2B3C") << QString() << now
                                << "#1A2B3C" << "Color · today at " + now.toString("HH:mm") << "7 bytes";
        QTest::newRow("image that does not load")
            << int(ClipboardType::image) << QByteArray("nope") << QString() << now << "Image"
            << "Image · today at " + now.toString("HH:mm") << "4 bytes";
    }
    void headerAndMeta()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, content);
        QFETCH(QString, app);
        QFETCH(QDateTime, when);
        QFETCH(QString, title);
        QFETCH(QString, subtitle);
        QFETCH(QString, meta);
        LookHarness h;
        QuickLookViewModel &look = h.show(
            {ClipboardType(type), content, {}, app.isNull() ? std::nullopt : std::optional<QString>(app), when});
        QCOMPARE(look.headerTitle(), title);
        QCOMPARE(look.headerSubtitle(), subtitle);
        QCOMPARE(look.metaText(), meta);
    }

    void codeIsColouredAndNamesItsLanguage()
    {
        LookHarness h;
        const QByteArray python = "def fibonacci(n):\n    if n < 2:\n        return n\n"
                                  "    return fibonacci(n - 1) + fibonacci(n - 2)\n\nprint(fibonacci(10))\n";
        QuickLookViewModel &look = h.show({ClipboardType::plainText, python, {}, QStringLiteral("Terminal"), {}});
        QVERIFY2(look.headerSubtitle().startsWith(QStringLiteral("Code · Python · from Terminal, today at ")),
                 qPrintable(look.headerSubtitle()));
        QVERIFY(look.lines()->colours());
        QCOMPARE(look.lines()->rowCount(), 7);
        const QString styled = look.lines()->data(look.lines()->index(0), QuickLookLines::StyledRole).toString();
        QVERIFY2(styled.startsWith(QStringLiteral("<font color=")) && styled.contains(QStringLiteral(">def</font>")),
                 qPrintable(styled));
        // A link is never coloured, even with "//" in it.
        LookHarness link;
        QVERIFY(!link.show({ClipboardType::link, "https://example.org/a", {}, {}, {}}).lines()->colours());
    }

    void theGutterGrowsWithTheLineCount_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("width");
        QTest::newRow("1") << 1 << 22;
        QTest::newRow("99") << 99 << 22;
        QTest::newRow("100") << 100 << 24;
        QTest::newRow("1000") << 1000 << 32;
    }
    void theGutterGrowsWithTheLineCount()
    {
        QFETCH(int, lines);
        QFETCH(int, width);
        LookHarness h;
        QByteArray text = QByteArray("x\n").repeated(lines - 1) + "x";
        QCOMPARE(h.show({ClipboardType::plainText, text, {}, {}, {}}).gutterWidth(), width);
    }

    void colourAndImageContent()
    {
        LookHarness h;
        QuickLookViewModel &look = h.show({ClipboardType::color, " #1a2b3c", {}, {}, {}});
        QCOMPARE(look.contentView(), Content::ColorContent);
        QCOMPARE(look.swatch(), QColor(0x1a, 0x2b, 0x3c));
        LookHarness word;
        QCOMPARE(word.show({ClipboardType::color, "red", {}, {}, {}}).swatch(), QColor::fromRgbF(0.5f, 0.5f, 0.5f));

        QImage big(3000, 1000, QImage::Format_RGB32);
        big.fill(Qt::blue);
        LookHarness image;
        const int decodes = PreviewImageCache::shared().decodeCount();
        QuickLookViewModel &picture = image.show({ClipboardType::image, encodedImage(big, "PNG"), {}, {}, {}});
        // Decoded off the main thread: the source comes with the picture.
        QTRY_COMPARE(picture.imageState(), DetailStates::PictureState::PictureReady);
        QVERIFY(picture.imageSource().startsWith(QStringLiteral("image://")));
        QVERIFY(picture.image().width() <= QuickLookViewModel::imageBox.width());
        QVERIFY(picture.metaText().startsWith(QStringLiteral("3000 × 1000 · ")));
        // The clip's fields changing reads it again, but its picture is not decoded again.
        picture.refresh();
        QCOMPARE(picture.imageState(), DetailStates::PictureState::PictureReady);
        QCOMPARE(PreviewImageCache::shared().decodeCount(), decodes + 1);

        LookHarness broken;
        QuickLookViewModel &failed = broken.show({ClipboardType::image, "nope", {}, {}, {}});
        QTRY_COMPARE(failed.imageState(), DetailStates::PictureState::PictureFailed);
        QVERIFY(failed.imageSource().isEmpty());
        QCOMPARE(failed.metaText(), QStringLiteral("4 bytes"));
    }

    // A selection across lines reads as the clip's own text (line breaks as
    // they are) and each row shows its part of it.
    void selectionRunsAcrossLines_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QList<int>>("from");  // line, column
        QTest::addColumn<QList<int>>("to");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QList<int>>("parts");  // start, end of each row
        QTest::newRow("within a line") << QByteArray("alpha\nbeta\ngamma") << QList<int>{1, 1} << QList<int>{1, 3}
                                       << "et" << QList<int>{0, 0, 1, 3, 0, 0};
        QTest::newRow("across three lines") << QByteArray("alpha\nbeta\ngamma") << QList<int>{0, 2} << QList<int>{2, 3}
                                            << "pha\nbeta\ngam" << QList<int>{2, 5, 0, 4, 0, 3};
        QTest::newRow("backwards") << QByteArray("alpha\nbeta\ngamma") << QList<int>{2, 3} << QList<int>{0, 2}
                                   << "pha\nbeta\ngam" << QList<int>{2, 5, 0, 4, 0, 3};
        QTest::newRow("CR LF kept") << QByteArray("one\r\ntwo") << QList<int>{0, 1} << QList<int>{1, 2}
                                    << "ne\r\ntw" << QList<int>{1, 3, 0, 2};
        QTest::newRow("held to the text") << QByteArray("ab\ncd") << QList<int>{-4, -1} << QList<int>{9, 99}
                                          << "ab\ncd" << QList<int>{0, 2, 0, 2};
        QTest::newRow("empty") << QByteArray("ab\ncd") << QList<int>{1, 1} << QList<int>{1, 1} << ""
                               << QList<int>{0, 0, 0, 0};
    }
    void selectionRunsAcrossLines()
    {
        QFETCH(QByteArray, text);
        QFETCH(QList<int>, from);
        QFETCH(QList<int>, to);
        QFETCH(QString, selected);
        QFETCH(QList<int>, parts);
        LookHarness h;
        QuickLookLines *lines = h.show({ClipboardType::plainText, text, {}, {}, {}}).lines();
        QAbstractItemModelTester tester(lines, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy changed(lines, &QuickLookLines::selectionChanged);
        // What a row reads when the signal comes.
        QList<int> atSignal;
        connect(lines, &QuickLookLines::selectionChanged, this, [&] {
            atSignal.clear();
            for (int row = 0; row < lines->rowCount(); ++row)
                atSignal << lines->data(lines->index(row), QuickLookLines::SelectionStartRole).toInt()
                         << lines->data(lines->index(row), QuickLookLines::SelectionEndRole).toInt();
        });
        lines->select(from[0], from[1], to[0], to[1]);
        QCOMPARE(lines->selectedText(), selected);
        QCOMPARE(lines->hasSelection(), !selected.isEmpty());
        QCOMPARE(changed.count(), selected.isEmpty() ? 0 : 1);
        if (!selected.isEmpty())
            QCOMPARE(atSignal, parts);

        lines->clearSelection();
        QVERIFY(!lines->hasSelection());
        QCOMPARE(lines->data(lines->index(0), QuickLookLines::SelectionEndRole).toInt(), 0);
    }

    void noClipShowsNothing()
    {
        LookHarness h;
        h.look.setClipId(QUuid::createUuid().toString());
        QVERIFY(!h.look.hasClip());
        QCOMPARE(h.look.contentView(), Content::NoContent);
        QCOMPARE(h.look.lines()->rowCount(), 1);
    }
};

QB_TEST(TestQuickLook)
#include "tst_quicklook.moc"
