#include "Desktop.h"
#include "HistoryDesktopTest.h"
#include "QuickItems.h"
#include "ScreenPixels.h"
#include "TestSupport.h"

#include "Appearance.h"
#include "ClipListModel.h"
#include "DetailViewModel.h"
#include "MainWindowViewModel.h"
#include "ModalWindowViewModel.h"

#include <QDir>
#include <QPointer>
#include <QSignalSpy>
#include <QImage>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QUrl>

// What the detail pane shows of the clip selected in the history window, as
// the user sees it: a plain clip after a rich one, the lines of a table
// copied from a word processor, a copy of many files, a tag added in the
// pane on the clip's row, and an expiry counting down.
class TestDetailPaneDesktop : public HistoryDesktopTest
{
    Q_OBJECT

    QQuickItem *pane() const { return shown(QStringLiteral("detailPane")); }
    DetailViewModel *detail() const
    {
        QQuickItem *item = pane();
        return item ? item->property("model").value<DetailViewModel *>() : nullptr;
    }
    MainWindowViewModel *history() const { return window()->history(); }
    // The named item of the detail pane, while it is shown.
    QQuickItem *inPane(const QString &name) const
    {
        QQuickItem *item = findItem(pane(), name);
        return item && item->isVisible() ? item : nullptr;
    }
    // Copies `bytes` as `mimeType` in another X client; waits until the list shows it first.
    void copy(const QByteArray &bytes, const QString &mimeType = QStringLiteral("UTF8_STRING"))
    {
        copyToTop(bytes, mimeType);
    }
    // Clicks the row; true once its clip is in the pane.
    bool clickRow(int index)
    {
        QQuickItem *row = shown(QStringLiteral("row%1").arg(index));
        if (!row)
            return false;
        const QString id = row->property("clipId").toString();
        clickOnScreen(row);
        return desktop::waitUntil([&] { return detail() && detail()->clipId() == id; }, 5000);
    }
    // The value of the metadata row with this label, "" when there is none.
    QString metadata(const QString &label) const
    {
        QQuickItem *table = inPane(QStringLiteral("metadataTable"));
        const QList<QQuickItem *> rows = table ? table->childItems() : QList<QQuickItem *>();
        for (QQuickItem *row : rows)
            if (row->isVisible() && row->property("label").toString() == label)
                return row->property("value").toString();
        return {};
    }
    // The lines across `area` of the window on screen, in either direction:
    // where each run of pixel rows (or columns) that are dark over 90 % of
    // the area starts and ends.
    static QList<QPair<int, int>> darkLines(const QImage &shot, const QRect &area, bool horizontal)
    {
        const int across = horizontal ? area.width() : area.height();
        const int along = horizontal ? area.height() : area.width();
        QList<QPair<int, int>> lines;
        for (int i = 0; i < along; ++i) {
            int dark = 0;
            for (int j = 0; j < across; ++j) {
                const QPoint p = horizontal ? QPoint(area.left() + j, area.top() + i) : QPoint(area.left() + i, area.top() + j);
                if (qGray(shot.pixel(p)) < 96)
                    ++dark;
            }
            if (dark * 10 < across * 9)
                continue;
            const int at = (horizontal ? area.top() : area.left()) + i;
            if (!lines.isEmpty() && lines.last().second == at - 1)
                lines.last().second = at;
            else
                lines.append({at, at});
        }
        return lines;
    }

private Q_SLOTS:
    void initTestCase()
    {
        Appearance::setApplicationAppearance(Appearance::Choice::light);
        const QString launched = launchFocused();
        QVERIFY2(launched.isEmpty(), qPrintable(launched));
    }
    void cleanupTestCase() { terminateWithDefaults(); }

    // A plain clip selected right after a rich one shows its own text, not
    // the HTML source of a document made of it.
    void aPlainClipAfterARichOneShowsItsText()
    {
        copy("<p>Rich <b>bold</b> words</p>", QStringLiteral("text/html"));
        copy("plain after rich\nsecond line");
        QCOMPARE(window()->visibleClips().at(1)->clipboardType(), ClipboardType::richText);

        QVERIFY(clickRow(1));
        QTRY_VERIFY(inPane(QStringLiteral("previewRichText")));
        QVERIFY(!inPane(QStringLiteral("previewText")));
        // The arrow moves to the plain clip above it.
        QTRY_VERIFY(!window()->searchFocused());
        QVERIFY(desktop::xdotool({"key", "Up"}).exitCode == 0);
        QTRY_COMPARE(history()->selectedIndex(), 0);

        QQuickItem *text = nullptr;
        QTRY_VERIFY((text = inPane(QStringLiteral("previewText"))));
        QVERIFY(!inPane(QStringLiteral("previewRichText")));
        QCOMPARE(text->property("text").toString(), QStringLiteral("plain after rich\nsecond line"));
        QCOMPARE(text->property("lineCount").toInt(), 2);

        // And back: the rich clip drawn as rich text again.
        QVERIFY(desktop::xdotool({"key", "Down"}).exitCode == 0);
        QTRY_COMPARE(history()->selectedIndex(), 1);
        QQuickItem *rich = nullptr;
        QTRY_VERIFY((rich = inPane(QStringLiteral("previewRichText"))));
        QVERIFY(rich->property("text").toString().contains(QStringLiteral("font-weight")));
        QVERIFY(!rich->property("text").toString().contains(QStringLiteral("&lt;")));
    }

    // A table copied from LibreOffice Writer (its cells draw the lines) is
    // shown with its lines: offered as HTML alone, and with RTF beside it as
    // Writer offers it.
    void aWordProcessorTableShowsItsLines_data()
    {
        QTest::addColumn<bool>("withRtf");
        QTest::newRow("HTML") << false;
        QTest::newRow("RTF and HTML") << true;
    }
    void aWordProcessorTableShowsItsLines()
    {
        QFETCH(bool, withRtf);
        if (withRtf) {
            const int before = history()->allCount();
            const QString top = topClipId();
            const QByteArray rtf = "{\\rtf1\\ansi\\deff0 {\\fonttbl {\\f0 Liberation Serif;}}"
                                   "\\trowd\\cellx2000\\cellx4000 Fruit\\cell Count\\cell\\row"
                                   "\\trowd\\cellx2000\\cellx4000 Apples\\cell 3\\cell\\row}";
            desktop::Fixture writer({{}, {}, {{QStringLiteral("text/rtf"), rtf},
                                              {QStringLiteral("text/html"), libreOfficeTable()},
                                              {QStringLiteral("UTF8_STRING"), "Fruit\tCount\nApples\t3"}}});
            QVERIFY(writer.started());
            QTRY_COMPARE_WITH_TIMEOUT(history()->allCount(), before + 1, desktop::kWaitMs);
            QTRY_VERIFY(topClipId() != top);
            QTRY_COMPARE(findItem(root(), QStringLiteral("row0"))->property("clipId").toString(), topClipId());
        } else {
            copy(libreOfficeTable(), QStringLiteral("text/html"));
        }
        QCOMPARE(window()->visibleClips().first()->clipboardType(), ClipboardType::richText);
        QVERIFY(clickRow(0));
        QQuickItem *rich = nullptr;
        QTRY_VERIFY((rich = inPane(QStringLiteral("previewRichText"))));
        QTRY_VERIFY(rich->property("text").toString().contains(QStringLiteral("Apples")));
        const QRect area = rich->mapRectToScene(QRectF(0, 0, rich->width(), rich->height())).toAlignedRect();
        // Two rows of two cells: three lines each way, once drawn.
        QString seen;
        QVERIFY2(desktop::waitUntil([&] {
                     const QImage shot = onScreen(panel());
                     const QList<QPair<int, int>> across = darkLines(shot, area, true);
                     if (across.size() != 3) {
                         seen = QStringLiteral("%1 lines across").arg(across.size());
                         return false;
                     }
                     // The columns' lines run from the table's top to its bottom.
                     const QRect table(area.left(), across.first().second + 1, area.width(),
                                       across.last().first - across.first().second - 1);
                     const int down = int(darkLines(shot, table, false).size());
                     seen = QStringLiteral("3 lines across, %1 down").arg(down);
                     return down == 3;
                 }, 5000),
                 qPrintable(seen));
    }

    // A copy of 500 files says so on its row and lists every file in the pane,
    // the first ones with their pictures.
    void manyFilesAreCountedAndListed()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QByteArray uris;
        for (int i = 1; i <= 500; ++i) {
            const bool picture = i <= 2;
            const QString path = dir.filePath(QStringLiteral("f%1.%2").arg(i, 3, 10, QLatin1Char('0')).arg(picture ? "png" : "txt"));
            if (picture) {
                QImage image(64, 48, QImage::Format_RGB32);
                image.fill(Qt::darkGreen);
                QVERIFY(image.save(path));
            } else {
                QFile file(path);
                QVERIFY(file.open(QIODevice::WriteOnly));
                file.write("notes");
            }
            uris += QUrl::fromLocalFile(path).toEncoded() + "\r\n";
        }
        copy(uris, QStringLiteral("text/uri-list"));

        QQuickItem *row = shown(QStringLiteral("row0"));
        QCOMPARE(findItem(row, QStringLiteral("title"))->property("text").toString(), QStringLiteral("f001.png and 499 more"));
        QCOMPARE(findItem(row, QStringLiteral("subtitle"))->property("text").toString(),
                 QStringLiteral("500 files in ") + QDir(dir.path()).absolutePath());

        QVERIFY(clickRow(0));
        QQuickItem *list = nullptr;
        QTRY_VERIFY((list = inPane(QStringLiteral("fileList"))));
        QVERIFY(!inPane(QStringLiteral("filePreview")));
        QCOMPARE(list->property("count").toInt(), 500);
        QCOMPARE(findItem(inPane(QStringLiteral("titleBlock")), QStringLiteral("title"))->property("text").toString(),
                 QStringLiteral("f001.png and 499 more"));
        QCOMPARE(metadata(QStringLiteral("Files")), QStringLiteral("500 files"));
        QCOMPARE(metadata(QStringLiteral("Location")), QDir(dir.path()).absolutePath());

        // The first files' pictures arrive; the list reaches the last file.
        QTRY_COMPARE(thumbnailsShown(), 2);
        QMetaObject::invokeMethod(list, "positionViewAtEnd");
        QTRY_VERIFY(std::ranges::any_of(shownNamed(list, QStringLiteral("fileName")), [](QQuickItem *name) {
            return name->property("text").toString() == QStringLiteral("f500.txt");
        }));
    }

    // A tag added in the pane is drawn on the clip's row at once.
    void aTagAddedInThePaneShowsOnTheRow()
    {
        copy("a clip to tag");
        QVERIFY(clickRow(0));
        clickOnScreen(inPane(QStringLiteral("addTagButton")));
        QQuickItem *name = nullptr;
        QTRY_VERIFY((name = findItem(panel()->contentItem(), QStringLiteral("tagName"))) && name->hasActiveFocus());
        QVERIFY(desktop::xdotool({"type", "--delay", "20", "project"}).exitCode == 0);
        QTRY_COMPARE(name->property("text").toString(), QStringLiteral("project"));
        QVERIFY(desktop::xdotool({"key", "Return"}).exitCode == 0);
        QTRY_COMPARE(detail()->preview()->tags(), QStringList{QStringLiteral("project")});

        QQuickItem *pills = nullptr;
        QTRY_VERIFY((pills = findItem(shown(QStringLiteral("row0")), QStringLiteral("tagPills"))) && pills->isVisible());
        QVERIFY(popupFreeText(pills, QStringLiteral("project")));
    }

    // The "Expires" row counts down with the row's badge.
    void theExpiryCountsDown()
    {
        copy("a clip that expires");
        QVERIFY(clickRow(0));
        QCOMPARE(metadata(QStringLiteral("Expires")), QStringLiteral("Never"));
        clickOnScreen(inPane(QStringLiteral("expiryButton")));
        QQuickItem *entry = nullptr;
        QTRY_VERIFY((entry = menuEntry(QStringLiteral("30 seconds"))));
        clickOnScreen(entry);
        QTRY_VERIFY(metadata(QStringLiteral("Expires")).endsWith(QStringLiteral(" s")));
        const int first = seconds(metadata(QStringLiteral("Expires")));
        QVERIFY2(first >= 20 && first <= 29, qPrintable(metadata(QStringLiteral("Expires"))));
        QTRY_VERIFY_WITH_TIMEOUT(seconds(metadata(QStringLiteral("Expires"))) < first, desktop::kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(seconds(metadata(QStringLiteral("Expires"))) < first - 1, desktop::kWaitMs);
        QVERIFY(findItem(shown(QStringLiteral("row0")), QStringLiteral("expiry"))->isVisible());
    }

    // Typing a search: a listing that keeps the selected clip makes nothing
    // of the pane again, and one that selects another clip shows it in the
    // parts already made (the metadata rows both clips have stay the same
    // items; only the row the colour has no "Length" for goes).
    void aSearchKeepsWhatThePaneMadeOfItsClip()
    {
        copy("#7d3f9a");
        copy("lantern notes for the pane");
        QVERIFY(clickRow(0));
        QTRY_VERIFY(inPane(QStringLiteral("textPreview")));
        QTRY_VERIFY(!metadata(QStringLiteral("Length")).isEmpty());
        const QString textClip = detail()->clipId();
        QList<QPointer<QQuickItem>> made;
        for (QQuickItem *item : shownBelow(pane()))
            made.append(item);
        QList<QPointer<QQuickItem>> rows;
        for (QQuickItem *row : inPane(QStringLiteral("metadataTable"))->childItems())
            if (row->isVisible() && !row->property("label").toString().isEmpty())
                rows.append(row);
        QVERIFY(rows.size() >= 4);
        QSignalSpy previewChanged(detail()->preview(), &DetailPreviewModel::changed);
        QSignalSpy headerChanged(detail()->header(), &DetailHeaderModel::changed);

        // The search field has the keys; the clip stays listed and selected.
        QVERIFY(desktop::xdotool({"key", "ctrl+f"}).exitCode == 0);
        QTRY_VERIFY(window()->searchFocused());
        QVERIFY(desktop::xdotool({"type", "--delay", "20", "lantern"}).exitCode == 0);
        QTRY_COMPARE_WITH_TIMEOUT(history()->searchQuery(), QStringLiteral("lantern"), desktop::kWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(history()->items()->count(), 1, desktop::kWaitMs);
        QTRY_VERIFY(!history()->isOrdering());
        QCOMPARE(detail()->clipId(), textClip);
        QCOMPARE(previewChanged.count(), 0);
        QCOMPARE(headerChanged.count(), 0);
        for (const QPointer<QQuickItem> &item : std::as_const(made))
            QVERIFY(item && item->isVisible());

        // Another search selects the colour: the rows it shares are kept.
        QVERIFY(desktop::xdotool({"key", "ctrl+a", "BackSpace"}).exitCode == 0);
        QVERIFY(desktop::xdotool({"type", "--delay", "20", "7d3f9a"}).exitCode == 0);
        QTRY_COMPARE_WITH_TIMEOUT(history()->searchQuery(), QStringLiteral("7d3f9a"), desktop::kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(detail()->clipId() != textClip, desktop::kWaitMs);
        QTRY_VERIFY(inPane(QStringLiteral("colorPreview")));
        QTRY_VERIFY(metadata(QStringLiteral("Length")).isEmpty());
        QVERIFY(!metadata(QStringLiteral("Expires")).isEmpty());
        for (qsizetype i = 0; i + 1 < rows.size(); ++i)
            QVERIFY2(rows[i] && rows[i]->isVisible(), qPrintable(QStringLiteral("metadata row %1 made again").arg(i)));
        history()->setSearchQuery(QString());
    }

private:
    // The shown items below `item` in the item tree (delegates and popups included).
    static QList<QQuickItem *> shownBelow(QQuickItem *item)
    {
        QList<QQuickItem *> out;
        for (QQuickItem *child : item->childItems()) {
            if (!child->isVisible())
                continue;
            out.append(child);
            out.append(shownBelow(child));
        }
        return out;
    }
    static QList<QQuickItem *> shownNamed(QQuickItem *item, const QString &name)
    {
        QList<QQuickItem *> out = shownBelow(item);
        out.removeIf([&](QQuickItem *i) { return i->objectName() != name; });
        return out;
    }
    int thumbnailsShown() const
    {
        const QList<QQuickItem *> pictures = shownNamed(pane(), QStringLiteral("fileThumbnail"));
        return int(std::ranges::count_if(pictures, [](QQuickItem *p) { return p->property("status").toInt() == 1; }));
    }
    // A shown text under `item` that reads `text`.
    static bool popupFreeText(QQuickItem *item, const QString &text)
    {
        if (!item->isVisible())
            return false;
        if (item->property("text").toString() == text || item->property("tag").toString() == text)
            return true;
        const QList<QQuickItem *> children = item->childItems();
        return std::ranges::any_of(children, [&](QQuickItem *child) { return popupFreeText(child, text); });
    }
    // A shown entry of an open menu.
    QQuickItem *menuEntry(const QString &text) const
    {
        const QList<QQuickItem *> items = shownBelow(panel()->contentItem());
        for (QQuickItem *item : items)
            if (item->inherits("QQuickMenuItem") && item->property("text").toString() == text)
                return item;
        return nullptr;
    }
    // 17 from "In 17 s"; -1 for anything else.
    static int seconds(const QString &text)
    {
        if (!text.startsWith(QStringLiteral("In ")) || !text.endsWith(QStringLiteral(" s")))
            return -1;
        bool ok = false;
        const int value = text.mid(3, text.size() - 5).toInt(&ok);
        return ok ? value : -1;
    }
    // A two-by-two table as LibreOffice Writer puts it on the clipboard as
    // HTML: no border on the table, a CSS border on each side of each cell.
    static QByteArray libreOfficeTable()
    {
        QFile file(QStringLiteral(QB_FIXTURES_DIR "/html/libreoffice-table.html"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

QB_DESKTOP_TEST(TestDetailPaneDesktop)
#include "tst_detailpane_desktop.moc"
