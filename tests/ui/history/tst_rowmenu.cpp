#include "WindowTestSupport.h"
#include "TestSupport.h"

#include "EditItemSheetModel.h"
#include "RowMenuModel.h"
#include "SmartCollection.h"
#include "TargetAppTracker.h"
#include "UrlOpener.h"

using namespace historytest;

namespace {

// A window with a row menu whose paste target is "Text Editor" (or none).
struct MenuHarness : WindowHarness {
    FakeUrlOpener urls;
    FakeFileManager files;
    ScopedService<UrlOpener> uo{&urls};
    ScopedService<FileManager> fm{&files};
    std::unique_ptr<TargetAppTracker> tracker;
    RowMenuModel *menu = nullptr;

    explicit MenuHarness(bool withTarget = true)
    {
        workspace.running = withTarget ? QList<RunningApp>{editor()} : QList<RunningApp>{};
        tracker = std::make_unique<TargetAppTracker>(QStringLiteral("quillbox"), 1);
        menu = window->rowMenu();
        menu->setTargetAppTracker(tracker.get());
    }

    // Stores a clip, shows the window and opens the menu on it.
    ClipboardItemPtr openOn(const ClipboardItem::Values &v)
    {
        const ClipboardItemPtr clip = store_({std::make_shared<ClipboardItem>(v)}).first();
        window->appeared();
        menu->open(clip->id().toString(QUuid::WithoutBraces));
        return clip;
    }
    ClipboardItemPtr openOn(ClipboardType type, const QByteArray &content, const QString &preview = {})
    {
        ClipboardItem::Values v;
        v.type = type;
        v.content = content;
        v.preview = preview.isEmpty() ? QString::fromUtf8(content) : preview;
        v.size = content.size();
        return openOn(v);
    }
    ClipboardItemPtr stored(const QUuid &id)
    {
        reader = std::make_unique<ModelContext>(*store.container);
        return reader->find<ClipboardItem>(id);
    }
    std::unique_ptr<ModelContext> reader;
};

} // namespace

// The row context menu: which entries a clip gets, and what each entry does.
class TestRowMenu : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void entriesFollowTheClip_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("path");
        // Shown: plain copy, edit and snippet, transform, open in browser, files, extract text.
        QTest::addColumn<QList<bool>>("shown");
        QTest::newRow("plain text") << int(ClipboardType::plainText) << QByteArray("hello") << QString()
                                    << QList<bool>{false, true, true, false, false, false};
        QTest::newRow("rich text") << int(ClipboardType::richText) << kRtf << QString()
                                   << QList<bool>{true, true, true, false, false, false};
        QTest::newRow("link") << int(ClipboardType::link) << QByteArray("https://example.org") << QString()
                              << QList<bool>{true, true, true, true, false, false};
        QTest::newRow("colour: no transform") << int(ClipboardType::color) << QByteArray("#FF5733") << QString()
                                              << QList<bool>{false, true, false, false, false, false};
        QTest::newRow("image") << int(ClipboardType::image) << QByteArray("png") << QString()
                               << QList<bool>{false, false, false, false, false, true};
        QTest::newRow("file with its path") << int(ClipboardType::file) << QByteArray("/home/u/a.pdf")
                                            << "/home/u/a.pdf" << QList<bool>{false, false, false, false, true, false};
        QTest::newRow("file without a path") << int(ClipboardType::file) << QByteArray("/home/u/a.pdf") << QString()
                                             << QList<bool>{false, false, false, false, false, false};
        QTest::newRow("text that is no UTF-8: nothing to transform")
            << int(ClipboardType::plainText) << QByteArray("\xff\xfe") << QString()
            << QList<bool>{false, true, false, false, false, false};
    }
    void entriesFollowTheClip()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, content);
        QFETCH(QString, path);
        QFETCH(QList<bool>, shown);
        MenuHarness h;
        ClipboardItem::Values v;
        v.type = ClipboardType(type);
        v.content = content;
        v.preview = QStringLiteral("preview");
        v.size = content.size();
        if (!path.isEmpty())
            v.sourceFilePath = path;
        h.openOn(v);
        QVERIFY(h.menu->hasClip());
        const QList<bool> actual{h.menu->canCopyUnformatted(), h.menu->isTextual(), h.menu->canTransform(),
                                 h.menu->isLink(),            h.menu->canViewInFiles(), h.menu->isImage()};
        QCOMPARE(actual, shown);
        QCOMPARE(h.menu->targetAppName(), QStringLiteral("Text Editor"));
        QVERIFY(!h.menu->hasCollections());
    }

    void withoutATargetThereIsNothingToPasteTo()
    {
        MenuHarness h(false);
        h.openOn(ClipboardType::plainText, "hello");
        QVERIFY(h.menu->hasClip());
        QCOMPARE(h.menu->targetAppName(), QString());
    }

    void anUnknownClipGivesAnEmptyMenuThatDoesNothing()
    {
        MenuHarness h;
        h.openOn(ClipboardType::plainText, "kept");
        h.menu->open(QUuid::createUuid().toString());
        QVERIFY(!h.menu->hasClip());
        const int writes = h.pasteboard.writeCount;
        h.menu->copy();
        h.menu->copyAsPlainText();
        h.menu->paste();
        h.menu->deleteClip();
        h.menu->applyTransform(QStringLiteral("uppercase"));
        QCOMPARE(h.pasteboard.writeCount, writes);
        QCOMPARE(h.store.clips().size(), 1);
    }

    void snippetAndImageTextEntriesOpenTheWindowsSheets_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("snippet");   // "Save as Snippet" opens the snippet editor
        QTest::addColumn<QString>("prefill");
        QTest::addColumn<bool>("imageText"); // "Extract Text from Image" opens the image-text sheet
        QTest::newRow("plain text") << int(ClipboardType::plainText) << QByteArray("hello") << true << "hello" << false;
        QTest::newRow("rich text: its plain text") << int(ClipboardType::richText) << kRtf << true << "bold text"
                                                   << false;
        QTest::newRow("colour") << int(ClipboardType::color) << QByteArray("#FF5733") << true << "#FF5733" << false;
        QTest::newRow("link") << int(ClipboardType::link) << QByteArray("https://a.b") << true << "https://a.b"
                              << false;
        QTest::newRow("text that is no UTF-8: an empty editor") << int(ClipboardType::plainText)
                                                                << QByteArray("\xff\xfe") << true << "" << false;
        QTest::newRow("image") << int(ClipboardType::image) << QByteArray("png") << false << "" << true;
        QTest::newRow("file") << int(ClipboardType::file) << QByteArray("/home/u/a.pdf") << false << "" << false;
    }
    void snippetAndImageTextEntriesOpenTheWindowsSheets()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, content);
        QFETCH(bool, snippet);
        QFETCH(QString, prefill);
        QFETCH(bool, imageText);
        MenuHarness h;
        h.show(2);
        const QString selected = h.vm->selectedItemId();
        const ClipboardItemPtr clip = h.openOn(ClipboardType(type), content, QStringLiteral("preview"));
        QSignalSpy sheets(h.window.get(), &ModalWindowViewModel::sheetOpenChanged);

        h.menu->saveAsSnippet();
        QCOMPARE((h.window->sheets()->openSheet() == HistoryStates::Sheet::SnippetEditor), snippet);
        QCOMPARE(h.window->sheets()->snippetPrefillContent(), prefill);
        h.window->sheets()->closeSheet(HistoryStates::Sheet::SnippetEditor);

        h.menu->extractText();
        QCOMPARE(h.window->sheets()->ocrItemId(), imageText ? clip->id().toString(QUuid::WithoutBraces) : QString());
        QCOMPARE(h.window->sheetOpen(), imageText);
        QCOMPARE(sheets.size(), (snippet ? 2 : 0) + (imageText ? 1 : 0));
        // The window's keys wait while a sheet stands over it.
        QCOMPARE(h.window->handleKey(Qt::Key_Down, Qt::NoModifier, 0), !imageText);
        QCOMPARE(h.vm->selectedItemId() == selected, imageText);
    }

    void theImageTextSheetSavesItsTextAsANewClip()
    {
        MenuHarness h;
        h.show(1);
        ClipboardItem::Values v;
        v.type = ClipboardType::image;
        v.content = "png";
        v.size = 3;
        v.preview = QStringLiteral("Image");
        v.sourceAppName = QStringLiteral("Viewer");
        h.openOn(v);
        h.menu->extractText();
        QVERIFY(h.window->sheetOpen());
        h.window->sheets()->saveRecognisedText(QStringLiteral("Invoice 42"));
        QVERIFY(!h.window->sheetOpen());
        QCOMPARE(h.window->sheets()->ocrItemId(), QString());
        const QList<ClipboardItemPtr> clips = h.store.clips();
        QCOMPARE(clips.size(), 3);
        const auto made = std::find_if(clips.begin(), clips.end(), [](const ClipboardItemPtr &c) {
            return c->getContentAsString() == QStringLiteral("Invoice 42");
        });
        QVERIFY(made != clips.end());
        QCOMPARE((*made)->sourceAppName(), std::optional<QString>(QStringLiteral("Viewer")));

        // Copy writes the text as a copy of another application's.
        h.window->sheets()->copyRecognisedText(QStringLiteral("Invoice 43"));
        QCOMPARE(h.clipboardText(), QStringLiteral("Invoice 43"));
    }

    void plainCopyAndTransformsAreCapturedAsNewCopies_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("transform");  // empty: Copy as Plain Text
        QTest::addColumn<QString>("written");    // empty: nothing
        QTest::newRow("rich text as plain text") << int(ClipboardType::richText) << kRtf << QString() << "bold text";
        QTest::newRow("upper case") << int(ClipboardType::plainText) << QByteArray("hello world") << "uppercase"
                                    << "HELLO WORLD";
        QTest::newRow("base64 of a link") << int(ClipboardType::link) << QByteArray("https://a.b") << "base64Encode"
                                          << "aHR0cHM6Ly9hLmI=";
        QTest::newRow("unknown transform") << int(ClipboardType::plainText) << QByteArray("hello") << "shout"
                                           << QString();
    }
    void plainCopyAndTransformsAreCapturedAsNewCopies()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, content);
        QFETCH(QString, transform);
        QFETCH(QString, written);
        MenuHarness h;
        const ClipboardItemPtr clip = h.openOn(ClipboardType(type), content, QStringLiteral("preview"));
        const int writes = h.pasteboard.writeCount;
        if (transform.isEmpty())
            h.menu->copyAsPlainText();
        else
            h.menu->applyTransform(transform);
        if (written.isEmpty()) {
            QCOMPARE(h.pasteboard.writeCount, writes);
            return;
        }
        QCOMPARE(h.pasteboard.types(), QStringList{PasteboardType::string});
        QCOMPARE(h.clipboardText(), written);
        // Not the program's own write: the next tick stores it.
        h.monitor->checkClipboard();
        QVERIFY(h.settle());
        QCOMPARE(h.store.clips().first()->preview(), written);
        QCOMPARE(h.stored(clip->id())->content(), content);
    }

    void pastingLeavesTheWindowOpen_data()
    {
        QTest::addColumn<bool>("unformatted");
        QTest::addColumn<QStringList>("types");
        QTest::newRow("paste") << false
                               << QStringList{PasteboardType::rtf, PasteboardType::applicationRtf, PasteboardType::html,
                                              PasteboardType::string};
        QTest::newRow("unformatted") << true << QStringList{PasteboardType::string};
    }
    void pastingLeavesTheWindowOpen()
    {
        QFETCH(bool, unformatted);
        QFETCH(QStringList, types);
        MenuHarness h;
        h.show(3);
        h.select(1);
        h.openOn(ClipboardType::richText, kRtf, QStringLiteral("bold text"));
        const QString selected = h.vm->selectedItemId();
        if (unformatted)
            h.menu->pasteUnformatted();
        else
            h.menu->paste();
        QCOMPARE(h.pasteboard.types(), types);
        QCOMPARE(h.clipboardText(), QStringLiteral("bold text"));
        QTRY_COMPARE(h.keys.pasteCount, 1);
        QCOMPARE(h.closes, 0);
        QCOMPARE(h.vm->selectedItemId(), selected);
        // A paste is the program's own write: nothing new is stored; the
        // plain text of an unformatted paste is recorded like a copy.
        h.monitor->checkClipboard();
        QVERIFY(h.settle());
        QCOMPARE(h.store.clips().size(), unformatted ? 5 : 4);
    }

    void openInBrowserOpensOnlyWebAddresses_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("opened");
        QTest::newRow("address") << QByteArray("https://example.org/a?b=c") << "https://example.org/a?b=c";
        QTest::newRow("bare host") << QByteArray("example.org/path") << "https://example.org/path";
        QTest::newRow("no web address") << QByteArray("file:///etc/passwd") << QString();
        QTest::newRow("words") << QByteArray("not a link at all") << QString();
    }
    void openInBrowserOpensOnlyWebAddresses()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, opened);
        MenuHarness h;
        h.openOn(ClipboardType::link, content);
        h.menu->openInBrowser();
        QCOMPARE(h.urls.opened.isEmpty() ? QString() : h.urls.opened.first().toString(), opened);
    }

    void viewInFilesRevealsTheFile()
    {
        MenuHarness h;
        ClipboardItem::Values v;
        v.type = ClipboardType::file;
        v.content = "/home/u/report.pdf";
        v.preview = QStringLiteral("report.pdf");
        v.sourceFilePath = QStringLiteral("/home/u/report.pdf");
        h.openOn(v);
        h.menu->viewInFiles();
        QCOMPARE(h.files.revealed, QStringList{QStringLiteral("/home/u/report.pdf")});
    }

    void editOpensTheWindowsEditSheet()
    {
        MenuHarness h;
        const ClipboardItemPtr clip = h.openOn(ClipboardType::color, "#FF5733");
        h.menu->edit();
        QCOMPARE(h.window->sheets()->editingItemId(), clip->id().toString(QUuid::WithoutBraces));
        QCOMPARE(h.window->sheets()->editSheet()->text(), QStringLiteral("#FF5733"));
    }

    void pinExpiryAndDeleteAreStored()
    {
        MenuHarness h;
        const ClipboardItemPtr clip = h.openOn(ClipboardType::plainText, "keep me");
        QVERIFY(!h.menu->isPinned());
        h.menu->togglePin();
        QVERIFY(h.menu->isPinned());
        QVERIFY(h.stored(clip->id())->isPinned());
        // A pinned clip is not deleted.
        h.menu->deleteClip();
        QVERIFY(h.stored(clip->id()));

        h.menu->setExpiry(300);
        const auto expiry = h.stored(clip->id())->expiresAt();
        QVERIFY(expiry && *expiry > QDateTime::currentDateTimeUtc().addSecs(290));
        QCOMPARE(h.signalsNamed(QStringLiteral("expirySet")), QStringList{QStringLiteral("5m")});
        h.menu->setExpiry(0);
        QVERIFY(!h.stored(clip->id())->expiresAt());

        h.menu->togglePin();
        h.menu->deleteClip();
        QVERIFY(!h.stored(clip->id()));
    }

    void collectionsAddAndRemoveTheClip()
    {
        MenuHarness h;
        const QString work = h.storeCollection(QStringLiteral("Work"));
        h.storeCollection(QStringLiteral("Home"));
        const ClipboardItemPtr clip = h.openOn(ClipboardType::plainText, "filed");
        QVERIFY(h.menu->hasCollections());
        QCOMPARE(h.menu->collectionAddEntries().size(), 2);
        QCOMPARE(h.menu->collectionRemoveStyle(), HistoryStates::CollectionRemove::NoRemove);
        QSignalSpy changed(h.menu, &RowMenuModel::changed);
        h.menu->addToCollection(0);
        QVERIFY(!changed.isEmpty());
        QCOMPARE(h.menu->collectionRemoveStyle(), HistoryStates::CollectionRemove::RemoveButton);
        QCOMPARE(h.menu->collectionRemoveTitle(), QStringLiteral("Remove from “Work”"));
        ModelContext reader(*h.store.container);
        const auto stored = reader.find<SmartCollection>(QUuid::fromString(work));
        QCOMPARE(stored->manualItemIDs().value_or(QList<QUuid>{}), QList<QUuid>{clip->id()});
        h.menu->removeFromCollection(0);
        QCOMPARE(h.menu->collectionRemoveStyle(), HistoryStates::CollectionRemove::NoRemove);
    }

    void theTransformSubmenusAreTheFourCategories()
    {
        MenuHarness h;
        QStringList titles;
        int transforms = 0;
        for (const QVariant &category : h.menu->transformCategories()) {
            titles.append(category.toMap().value(QStringLiteral("title")).toString());
            transforms += category.toMap().value(QStringLiteral("transforms")).toList().size();
        }
        QCOMPARE(titles, (QStringList{QStringLiteral("Case"), QStringLiteral("Format"), QStringLiteral("Encode"),
                                      QStringLiteral("Code")}));
        QCOMPARE(transforms, 24);
    }
};

QB_TEST(TestRowMenu)
#include "tst_rowmenu.moc"
