#include "WindowTestSupport.h"

#include "MergeSelectionModel.h"
#include "MergeText.h"
#include "TestSupport.h"
#include "Text.h"

using namespace historytest;

namespace {

QString idOf(const ClipboardItemPtr &clip) { return clip->id().toString(QUuid::WithoutBraces); }

ClipboardItemPtr stored(WindowHarness &h, ClipboardType type, const QByteArray &content, const QString &preview,
                        const QDateTime &when)
{
    ClipboardItem::Values v;
    v.type = type;
    v.content = content;
    v.preview = preview;
    v.size = content.size();
    v.timestamp = when;
    return h.store_({std::make_shared<ClipboardItem>(v)}).first();
}

// Masks a stored clip as a rule would.
void mask(WindowHarness &h, const ClipboardItemPtr &clip)
{
    ModelContext other(*h.store.container);
    other.find<ClipboardItem>(clip->id())->setMaskMode(QStringLiteral("listAndPreviews"));
    other.save();
}

QStringList column(const MergeSelectionModel &model, int role)
{
    QStringList out;
    for (int row = 0; row < model.rowCount(); ++row)
        out.append(model.data(model.index(row), role).toString());
    return out;
}

// A window over "oldest", "middle" and "newest" (copied 1, 3 and 2 times),
// in multi-selection with the three ticked in the given order.
struct ThreeTicked : WindowHarness {
    ClipboardItemPtr oldest, middle, newest;
    explicit ThreeTicked(const QStringList &tickOrder = {"oldest", "newest", "middle"})
    {
        const QDateTime now = QDateTime::currentDateTime();
        oldest = add(Clip(QStringLiteral("oldest")).at(now.addSecs(-30)).copied(1));
        middle = add(Clip(QStringLiteral("middle")).at(now.addSecs(-20)).copied(3));
        newest = add(Clip(QStringLiteral("newest")).at(now.addSecs(-10)).copied(2));
        appear();
        window->merge()->setMultiSelectMode(true);
        QStringList ids;
        for (const QString &name : tickOrder)
            ids.append(idOf(name == u"oldest" ? oldest : name == u"middle" ? middle : newest));
        window->merge()->setSelectedForMerge(ids);
    }
};

} // namespace

// The merge panel's model and the three actions on the ticked clips.
class TestMergeSelection : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The list's order rules, never the order of ticking.
    void order_data()
    {
        QTest::addColumn<HistoryStates::SortEntry>("sortEntry");
        QTest::addColumn<QStringList>("tickOrder");
        QTest::addColumn<QString>("joined");
        QTest::newRow("newest first, ticked oldest newest middle")
            << HistoryStates::SortEntry::NewestFirst << QStringList{"oldest", "newest", "middle"} << "newest\nmiddle\noldest";
        QTest::newRow("oldest first") << HistoryStates::SortEntry::OldestFirst << QStringList{"newest", "oldest", "middle"}
                                      << "oldest\nmiddle\nnewest";
        QTest::newRow("most copied") << HistoryStates::SortEntry::MostCopied << QStringList{"oldest", "middle", "newest"}
                                     << "middle\nnewest\noldest";
        QTest::newRow("two of three") << HistoryStates::SortEntry::NewestFirst << QStringList{"oldest", "newest"} << "newest\noldest";
    }
    void order()
    {
        QFETCH(HistoryStates::SortEntry, sortEntry);
        QFETCH(QStringList, tickOrder);
        QFETCH(QString, joined);
        ThreeTicked h(tickOrder);
        h.window->filterBar()->chooseSort(sortEntry);
        QVERIFY(h.settle());
        const MergeSelectionModel &panel = *h.window->merge()->mergeSelection();
        QCOMPARE(column(panel, MergeSelectionModel::TitleRole).join(u'\n'), joined);
        QCOMPARE(column(panel, MergeSelectionModel::PositionRole).first(), QStringLiteral("1"));

        h.window->merge()->copySelected();
        QCOMPARE(h.clipboardText(), joined);

        h.window->merge()->mergeSelected();
        QCOMPARE(h.selected(), joined);
        QVERIFY(!h.window->merge()->multiSelectMode());
        QVERIFY(h.window->merge()->selectedForMerge().isEmpty());
    }

    // What each kind of clip gives the merge, the copy and the preview.
    void mergeTexts_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("preview");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("nonText");
        QTest::newRow("plain text") << int(ClipboardType::plainText) << QByteArray("abc") << "abc" << "abc" << false;
        QTest::newRow("a trailing line feed stays")
            << int(ClipboardType::plainText) << QByteArray("abc\n") << "abc" << "abc\n" << false;
        QTest::newRow("rich text gives its plain text")
            << int(ClipboardType::richText) << kRtf << "stored preview" << "bold text" << false;
        QTest::newRow("text that is no UTF-8 gives its preview")
            << int(ClipboardType::plainText) << QByteArray("\xff\xfe") << "fallback" << "fallback" << false;
        QTest::newRow("an image gives its preview")
            << int(ClipboardType::image) << QByteArray("\x89PNG") << "Image (8×8)" << "Image (8×8)" << true;
        QTest::newRow("a file gives its path")
            << int(ClipboardType::file) << QByteArray("/home/me/notes.txt") << "notes.txt" << "/home/me/notes.txt"
            << true;
        QTest::newRow("a colour is text") << int(ClipboardType::color) << QByteArray("#FF8800") << "#FF8800"
                                          << "#FF8800" << false;
        QTest::newRow("a link is text") << int(ClipboardType::link) << QByteArray("https://example.org")
                                        << "example.org" << "https://example.org" << false;
    }
    void mergeTexts()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, content);
        QFETCH(QString, preview);
        QFETCH(QString, text);
        QFETCH(bool, nonText);
        ClipboardItem::Values v;
        v.type = ClipboardType(type);
        v.content = content;
        v.preview = preview;
        v.size = content.size();
        const ClipboardItem item(v);
        QCOMPARE(MergeText::of(item), text);
        QCOMPARE(MergeText::isNonText(item), nonText);
    }

    // Copy joins every ticked clip, images included, with single line feeds.
    void copyIncludesImagesAndKeepsTheMode()
    {
        WindowHarness h;
        const QDateTime now = QDateTime::currentDateTime();
        const auto image = stored(h, ClipboardType::image, "\x89PNG", QStringLiteral("Image (8×8)"), now.addSecs(-5));
        const auto text = h.add(Clip(QStringLiteral("abc")).at(now));
        h.appear();
        h.window->merge()->setMultiSelectMode(true);
        h.window->merge()->setSelectedForMerge({idOf(image), idOf(text)});
        h.window->merge()->copySelected();
        QCOMPARE(h.clipboardText(), QStringLiteral("abc\nImage (8×8)"));
        QCOMPARE(h.clipboardTypes(), QStringList{PasteboardType::string});
        QVERIFY(h.window->merge()->multiSelectMode());
        QCOMPARE(h.window->merge()->selectedForMerge().size(), 2);
        QCOMPARE(h.window->rightPane(), HistoryStates::RightPane::Merge);
        // The program's own write: no new clip, and no use counted.
        QVERIFY(h.monitor->isInternalCopy());
        h.monitor->checkClipboard();
        QVERIFY(h.settle());
        QCOMPARE(h.store.clips().size(), 2);
        QVERIFY(h.signalsNamed(QStringLiteral("itemCopied")).isEmpty());
        // A copy in another program a moment later is captured as usual.
        QTRY_VERIFY_WITH_TIMEOUT(!h.monitor->isInternalCopy(), qbtest::kTryMs);
        h.copyText(QStringLiteral("from elsewhere"));
        QCOMPARE(h.store.clips().size(), 3);
        // Merge afterwards uses the same clips (the image forbids it).
        QVERIFY(!h.window->merge()->mergeSelection()->canMerge());
    }

    void theNewClip()
    {
        ThreeTicked h({"oldest", "middle"});
        const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
        h.window->merge()->mergeSelected();
        ClipboardItemPtr merged;
        for (const ClipboardItemPtr &clip : h.store.clips())
            if (clip->sourceAppName() == QStringLiteral("Quillbox (Merged)"))
                merged = clip;
        QVERIFY(merged);
        QCOMPARE(merged->type(), QStringLiteral("plainText"));
        QCOMPARE(merged->content(), QByteArray("middle\noldest"));
        QCOMPARE(merged->preview(), QStringLiteral("middle\noldest"));
        QCOMPARE(merged->size(), qint64(13));
        QVERIFY(merged->timestamp() >= before);
        QCOMPARE(merged->deviceOrigin(), QStringLiteral("mac"));
        QCOMPARE(merged->syncStatus(), QStringLiteral("pending"));
        QCOMPARE(merged->ocrStatus(), QStringLiteral("notProcessed"));
        QVERIFY(!merged->isPinned() && merged->tags().isEmpty() && merged->copyCount() == 0);
        QVERIFY(!merged->maskMode() && !merged->expiresAt());
        // The sources stay; the new clip is selected and shown.
        QCOMPARE(h.store.clips().size(), 4);
        QVERIFY(h.settle());
        QCOMPARE(h.vm->selectedItemId(), idOf(merged));
        QCOMPARE(h.window->rightPane(), HistoryStates::RightPane::Detail);
        QCOMPARE(h.signalsNamed(QStringLiteral("itemsMerged")), QStringList{"2"});
    }

    void fewerThanTwoListedStoreNothingAndEndTheMode()
    {
        ThreeTicked h({"middle"});
        QCOMPARE(h.window->merge()->mergeSelection()->headline(), QStringLiteral("Select items to merge"));
        QVERIFY(!h.window->merge()->mergeSelection()->canMerge());
        h.window->merge()->mergeSelected();
        QCOMPARE(h.store.clips().size(), 3);
        QVERIFY(!h.window->merge()->multiSelectMode());
        QVERIFY(h.window->merge()->mergeError().isEmpty());
    }

    // The search narrows the panel; the ticks stay. A kind filter of the
    // sidebar does not narrow it.
    void hiddenTicksStayTicked()
    {
        ThreeTicked h;
        const MergeSelectionModel &panel = *h.window->merge()->mergeSelection();
        h.vm->setSearchQuery(QStringLiteral("middle"));
        h.vm->filterItems();
        QVERIFY(h.settle());
        QCOMPARE(column(panel, MergeSelectionModel::TitleRole), QStringList{"middle"});
        QCOMPARE(h.window->merge()->selectedForMerge().size(), 3);
        h.vm->setSearchQuery(QString());
        h.vm->filterItems();
        QVERIFY(h.settle());
        QCOMPARE(panel.rowCount(), 3);
        h.window->selectSidebar(HistoryStates::SidebarRowCase::TypeRow, QStringLiteral("link"));
        QVERIFY(h.listed().isEmpty());
        QCOMPARE(panel.rowCount(), 3);
    }

    void deleteSkipsPinnedClips()
    {
        WindowHarness h;
        const QDateTime now = QDateTime::currentDateTime();
        const auto a = h.add(Clip(QStringLiteral("a")).at(now));
        const auto pinned = h.add(Clip(QStringLiteral("pinned")).at(now.addSecs(-1)).pin());
        const auto c = h.add(Clip(QStringLiteral("c")).at(now.addSecs(-2)));
        const auto untouched = h.add(Clip(QStringLiteral("untouched")).at(now.addSecs(-3)));
        h.appear();
        h.window->merge()->toggleMultiSelect();
        h.window->merge()->setSelectedForMerge({idOf(a), idOf(pinned), idOf(c)});
        h.window->merge()->deleteSelected();
        QCOMPARE(texts(h.store.clips()), (QStringList{"pinned", "untouched"}));
        QVERIFY(!h.window->merge()->multiSelectMode());
        QVERIFY(h.window->merge()->selectedForMerge().isEmpty());
        QCOMPARE(h.signalsNamed(QStringLiteral("itemDeleted")), (QStringList{"Text", "Text"}));
        QVERIFY(h.vm->errorMessage().isEmpty());
        QCOMPARE(h.window->rightPane(), HistoryStates::RightPane::Detail);
    }

    // A refused write leaves the history as it was, keeps the ticks and says so.
    void failuresLeaveTheHistoryAsItWas_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QByteArray>("refused");
        QTest::addColumn<int>("maxItems");
        QTest::addColumn<QString>("message");
        QTest::newRow("merge, insert refused") << "merge" << QByteArray("INSERT") << 0 << "Failed to merge items: ";
        // The trim to the item limit is part of the merge's one transaction.
        QTest::newRow("merge, trim refused") << "merge" << QByteArray("DELETE") << 3 << "Failed to merge items: ";
        QTest::newRow("delete refused") << "delete" << QByteArray("DELETE") << 0 << "Failed to delete items: ";
    }
    void failuresLeaveTheHistoryAsItWas()
    {
        QFETCH(QString, action);
        QFETCH(QByteArray, refused);
        QFETCH(int, maxItems);
        QFETCH(QString, message);
        ThreeTicked h;
        if (maxItems)
            UserDefaults::standard().set(QStringLiteral("maxItems"), maxItems);
        const QStringList before = texts(h.store.clips());
        {
            RefusedWrites refusal(*h.store.container, "ZCLIPBOARDITEM", {refused});
            if (action == u"merge")
                h.window->merge()->mergeSelected();
            else
                h.window->merge()->deleteSelected();
        }
        QCOMPARE(texts(h.store.clips()), before);
        QVERIFY(!h.context.hasChanges());
        QVERIFY(h.window->merge()->multiSelectMode());
        QCOMPARE(h.window->merge()->selectedForMerge().size(), 3);
        QVERIFY2(h.window->merge()->mergeError().startsWith(message), qPrintable(h.window->merge()->mergeError()));
        QCOMPARE(h.window->merge()->mergeSelection()->rowCount(), 3);
        // Once the store takes writes again the same action works.
        if (action == u"merge")
            h.window->merge()->mergeSelected();
        else
            h.window->merge()->deleteSelected();
        QVERIFY(!h.window->merge()->multiSelectMode());
        QVERIFY(h.window->merge()->mergeError().isEmpty());
        QCOMPARE(h.store.clips().size(), action == u"merge" ? (maxItems ? 3 : 4) : 0);
    }

    void panelTexts_data()
    {
        QTest::addColumn<QStringList>("clips");  // "text:..." or "image"
        QTest::addColumn<QString>("headline");
        QTest::addColumn<QString>("mergeTitle");
        QTest::addColumn<QString>("warning");
        QTest::addColumn<QString>("counts");
        QTest::addColumn<bool>("canMerge");
        const QString one = "1 selected item is an image or file. Only text can be merged — deselect it to merge. "
                            "You can still copy or delete the selection.";
        const QString two = "2 selected items are images or files. Only text can be merged — deselect them to merge. "
                            "You can still copy or delete the selection.";
        QTest::newRow("nothing") << QStringList{} << "Select items to merge" << "Merge 0 items" << ""
                                 << "1 line · 0 characters" << false;
        QTest::newRow("one") << QStringList{"text:abc"} << "Select items to merge" << "Merge 1 item" << ""
                             << "1 line · 3 characters" << false;
        QTest::newRow("two") << QStringList{"text:ab", "text:c"} << "Merge 2 items" << "Merge 2 items" << ""
                             << "2 lines · 4 characters" << true;
        QTest::newRow("a trailing line feed is an empty line") << QStringList{"text:a\n", "text:b"} << "Merge 2 items"
                                                               << "Merge 2 items" << "" << "3 lines · 4 characters"
                                                               << true;
        QTest::newRow("CR LF is one break") << QStringList{"text:a\r\nb", "text:c"} << "Merge 2 items"
                                            << "Merge 2 items" << "" << "3 lines · 5 characters" << true;
        QTest::newRow("characters, not code units") << QStringList{"text:e\u0301👍🏽", "text:x"} << "Merge 2 items"
                                                    << "Merge 2 items" << "" << "2 lines · 4 characters" << true;
        QTest::newRow("an image among text") << QStringList{"text:ab", "image", "text:c"} << "Merge 3 items"
                                             << "Merge 3 items" << one << "2 lines · 4 characters" << false;
        QTest::newRow("only images") << QStringList{"image", "image"} << "Merge 2 items" << "Merge 2 items" << two
                                     << "1 line · 0 characters" << false;
        QTest::newRow("an image alone") << QStringList{"image"} << "Select items to merge" << "Merge 1 item"
                                        << "1 selected item is an image or file. Only text can be merged — deselect "
                                           "it to merge. You can still copy or delete the selection."
                                        << "1 line · 0 characters" << false;
    }
    void panelTexts()
    {
        QFETCH(QStringList, clips);
        QFETCH(QString, headline);
        QFETCH(QString, mergeTitle);
        QFETCH(QString, warning);
        QFETCH(QString, counts);
        QFETCH(bool, canMerge);
        QList<ClipboardItemPtr> items;
        for (const QString &c : clips) {
            ClipboardItem::Values v;
            const bool image = c == u"image";
            v.type = image ? ClipboardType::image : ClipboardType::plainText;
            v.content = image ? QByteArray("\x89PNG") : c.mid(5).toUtf8();
            v.preview = image ? QStringLiteral("Image") : c.mid(5);
            v.size = v.content.size();
            items.append(std::make_shared<ClipboardItem>(v));
        }
        MergeSelectionModel panel;
        QAbstractItemModelTester tester(&panel, QAbstractItemModelTester::FailureReportingMode::QtTest);
        panel.setClips(items);
        QCOMPARE(panel.headline(), headline);
        QCOMPARE(panel.warning(), warning);
        QCOMPARE(panel.resultCounts(), counts);
        QCOMPARE(panel.canMerge(), canMerge);
        QCOMPARE(panel.selectedText(), QStringLiteral("%1 selected").arg(clips.size()));
        QCOMPARE(panel.mergeTitle(), mergeTitle);
        // The merged clip's content is the text whose counts the panel shows.
        const QString merged = MergeSelectionModel::mergedText(items);
        QCOMPARE(int(Text::characterCount(merged)), panel.characterCount());
        panel.setClips({});
        QCOMPARE(panel.rowCount(), 0);
    }

    // A masked clip is previewed by its masked text; its content never shows.
    void maskedClipsArePreviewedMasked()
    {
        WindowHarness h;
        const QDateTime now = QDateTime::currentDateTime();
        const auto secret = h.add(Clip(QStringLiteral("sk_live_4eC39HqLyjWDarjtT1zdp7dc")).at(now));
        const auto plain = h.add(Clip(QStringLiteral("line 1\nline 2\nline 3\nline 4\nline 5\nline 6\nline 7\nline 8"))
                                     .at(now.addSecs(-1))
                                     .from(QStringLiteral("Mail")));
        mask(h, secret);
        h.appear();
        h.window->merge()->setMultiSelectMode(true);
        h.window->merge()->setSelectedForMerge({idOf(secret), idOf(plain)});
        const MergeSelectionModel &panel = *h.window->merge()->mergeSelection();
        const QStringList previews = column(panel, MergeSelectionModel::PreviewTextRole);
        QCOMPARE(previews.size(), 2);
        QVERIFY2(!previews[0].contains(QStringLiteral("4eC39HqLyjWDarjtT1zdp7dc")), qPrintable(previews[0]));
        QCOMPARE(previews[0], column(panel, MergeSelectionModel::TitleRole)[0]);
        // Six lines at most; the counts still cover the whole text.
        QCOMPARE(previews[1], QStringLiteral("line 1\nline 2\nline 3\nline 4\nline 5\nline 6"));
        QCOMPARE(panel.lineCount(), 9);
        // Kind, application and time; without an application, two parts.
        QVERIFY(column(panel, MergeSelectionModel::MetaRole)[1].startsWith(QStringLiteral("Text · Mail · Today ")));
        QVERIFY(column(panel, MergeSelectionModel::MetaRole)[0].startsWith(QStringLiteral("Text · Today ")));
        // The merge keeps the mask on the new clip.
        h.window->merge()->mergeSelected();
        QCOMPARE(h.vm->selectedItem()->maskMode(), std::optional<QString>(QStringLiteral("listAndPreviews")));
    }

    // The panel's hinted keys act on the ticked clips; the search field
    // keeps them while it has text to copy or delete.
    void keysOfThePanel()
    {
        ThreeTicked h({"oldest", "newest"});
        QVERIFY(h.window->takesKeyFromSearchField(Qt::Key_C, Qt::ControlModifier, false, true));
        QVERIFY(!h.window->takesKeyFromSearchField(Qt::Key_C, Qt::ControlModifier, true, false));
        QVERIFY(!h.window->takesKeyFromSearchField(Qt::Key_Backspace, Qt::ControlModifier, false, false));
        QVERIFY(!h.window->takesKeyFromSearchField(Qt::Key_E, Qt::ControlModifier, false, true));
        QVERIFY(h.window->handleKey(Qt::Key_C, Qt::ControlModifier));
        QCOMPARE(h.clipboardText(), QStringLiteral("newest\noldest"));
        QVERIFY(h.window->merge()->multiSelectMode());
        QVERIFY(!h.window->handleKey(Qt::Key_P, Qt::ControlModifier));
        QVERIFY(h.window->handleKey(Qt::Key_Backspace, Qt::ControlModifier));
        QCOMPARE(texts(h.store.clips()), QStringList{"middle"});
        QVERIFY(!h.window->merge()->multiSelectMode());
    }

    void panelFollowsTheModeAndTheTicks()
    {
        ThreeTicked h({"middle"});
        MergeSelectionModel &panel = *h.window->merge()->mergeSelection();
        QAbstractItemModelTester tester(&panel, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy changed(&panel, &MergeSelectionModel::contentChanged);
        QCOMPARE(panel.rowCount(), 1);
        h.window->merge()->setSelectedForMerge({idOf(h.middle), idOf(h.oldest)});
        QCOMPARE(panel.rowCount(), 2);
        QVERIFY(!changed.isEmpty());
        h.window->merge()->exitMultiSelect();
        QCOMPARE(panel.rowCount(), 0);
    }
};

QB_TEST(TestMergeSelection)
#include "tst_merge.moc"
