#include "HistoryTestSupport.h"
#include "TestSupport.h"

#include "Dates.h"

using namespace historytest;

namespace {

using Entries = QList<Pasteboard::Entry>;


ClipboardItemPtr storedIn(HistoryHarness &h, ClipboardItem::Values v)
{
    return h.store_({std::make_shared<ClipboardItem>(v)}).first();
}

ClipboardItem::Values values(ClipboardType type, const QByteArray &content, const QString &preview)
{
    ClipboardItem::Values v;
    v.type = type;
    v.content = content;
    v.preview = preview;
    v.size = content.size();
    return v;
}

ClipboardItem::Values imageValues()
{
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(Qt::red);
    ClipboardItem::Values v = values(ClipboardType::image, encodedImage(image, "PNG"), QStringLiteral("Image (8×8)"));
    v.sourceAppName = QStringLiteral("Screenshot");
    v.sourceAppBundleID = QStringLiteral("org.example.Screenshot");
    v.sourceAppIcon = QByteArray("icon");
    return v;
}

// The stored clip as a fresh context reads it.
ClipboardItemPtr reread(HistoryHarness &h, const QUuid &id)
{
    static std::unique_ptr<ModelContext> reader;
    reader = std::make_unique<ModelContext>(*h.store.container);
    return reader->find<ClipboardItem>(id);
}

} // namespace

// Copy, delete, pin, edit, merge and recognised text as a new clip, each
// with its failure.
class TestHistoryActions : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void copyWithoutMonitor_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<Entries>("written");  // empty: nothing can be written
        QTest::addColumn<QString>("label");
        QTest::newRow("link as plain string only")
            << int(ClipboardType::link) << QByteArray("https://example.org")
            << Entries{{PasteboardType::string, "https://example.org"}} << "Link";
        QTest::newRow("rich text as RTF, HTML and plain text")
            << int(ClipboardType::richText) << kRtf
            << Entries{{PasteboardType::rtf, kRtf}, {PasteboardType::applicationRtf, kRtf},
                       {PasteboardType::html, "<meta charset=\"utf-8\"><html><body><span style=\"font-weight:bold;\">bold"
                                              "</span><span style=\"\"> text</span></body></html>"},
                       {PasteboardType::string, "bold text"}}
            << "Rich Text";
        QTest::newRow("file without a path") << int(ClipboardType::file) << QByteArray("/x") << Entries{} << "";
        QTest::newRow("text that is no UTF-8") << int(ClipboardType::plainText) << QByteArray("\xff\xfe") << Entries{}
                                               << "";
        QTest::newRow("empty text") << int(ClipboardType::plainText) << QByteArray() << Entries{} << "";
    }
    void copyWithoutMonitor()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, content);
        QFETCH(Entries, written);
        QFETCH(QString, label);
        HistoryHarness h;
        h.pasteboard.setText(QStringLiteral("before"));
        const Entries before = h.pasteboard.contents();
        const auto clip = storedIn(h, values(ClipboardType(type), content, QStringLiteral("preview")));
        h.setup();
        h.vm->clipActions()->copyToClipboard(clip->id().toString());
        const auto stored = reread(h, clip->id());
        if (written.isEmpty()) {
            // Nothing written, nothing counted.
            QCOMPARE(h.pasteboard.contents(), before);
            QCOMPARE(stored->copyCount(), qint64(0));
            QVERIFY(h.signalsNamed(QStringLiteral("itemCopied")).isEmpty());
            QCOMPARE(h.vm->errorMessage(),
                     QStringLiteral("Failed to copy item: it holds nothing that can be put on the clipboard"));
            return;
        }
        QCOMPARE(h.pasteboard.contents(), written);
        QCOMPARE(stored->copyCount(), qint64(1));
        QVERIFY(stored->lastCopyDate().has_value());
        QCOMPARE(h.signalsNamed(QStringLiteral("itemCopied")), QStringList{label});
        QVERIFY(h.vm->errorMessage().isEmpty());
    }

    void copyThroughTheMonitorIsNotCapturedAgain()
    {
        HistoryHarness h(true);
        const auto clip = h.add(Clip(QStringLiteral("again")));
        h.setup();
        h.vm->clipActions()->copyToClipboard(h.mine(clip));
        QVERIFY(h.monitor->isInternalCopy());
        QCOMPARE(h.pasteboard.contents(), (Entries{{PasteboardType::string, "again"}}));
        h.monitor->checkClipboard();
        QCOMPARE(h.store.clips().size(), 1);
        QCOMPARE(reread(h, clip->id())->copyCount(), qint64(1));
        QVERIFY(!h.context.hasChanges());
    }

    void copyFailures()
    {
        HistoryHarness h;
        const auto clip = h.add(Clip(QStringLiteral("count me")));
        h.setup();
        h.pasteboard.refuseWrites = true;
        h.vm->clipActions()->copyToClipboard(h.mine(clip));
        QCOMPARE(h.vm->errorMessage(), QStringLiteral("Failed to copy item: the clipboard did not take it"));
        QCOMPARE(h.mine(clip)->copyCount(), qint64(0));

        // The clipboard takes it, the count cannot be saved: rolled back.
        h.pasteboard.refuseWrites = false;
        {
            const auto refusal = h.refuseWrites();
            h.vm->clipActions()->copyToClipboard(h.mine(clip));
        }
        QVERIFY(h.vm->errorMessage().startsWith(QStringLiteral("Failed to record copy: ")));
        QCOMPARE(h.pasteboard.contents(), (Entries{{PasteboardType::string, "count me"}}));
        QCOMPARE(h.mine(clip)->copyCount(), qint64(0));
        QVERIFY(!h.context.hasChanges());
    }

    void copyBeforeSetupStillWrites()
    {
        HistoryHarness h;
        h.vm->clipActions()->copyToClipboard(textClip(QStringLiteral("loose")));
        QCOMPARE(h.pasteboard.contents(), (Entries{{PasteboardType::string, "loose"}}));
        QCOMPARE(h.vm->items()->count(), 0);
    }

    void deleteItem()
    {
        HistoryHarness h;
        const auto pinned = h.add(Clip(QStringLiteral("pinned")).at(march(1)).pin());
        const auto first = h.add(Clip(QStringLiteral("first")).at(march(3)));
        const auto selected = h.add(Clip(QStringLiteral("selected")).at(march(2)));
        h.setup();

        h.vm->clipActions()->deleteItem(pinned->id().toString());
        QCOMPARE(h.vm->errorMessage(), QStringLiteral("Cannot delete pinned items. Unpin the item first."));
        QVERIFY(h.listed().contains(QStringLiteral("pinned")));
        QVERIFY(h.signalsNamed(QStringLiteral("itemDeleted")).isEmpty());

        h.vm->setSelectedItem(h.mine(selected));
        h.vm->clipActions()->deleteItem(h.mine(selected));
        QCOMPARE(h.listed(), (QStringList{"first", "pinned"}));
        QCOMPARE(h.selectedText(), QStringLiteral("first"));
        QVERIFY(!reread(h, selected->id()));
        QCOMPARE(h.signalsNamed(QStringLiteral("itemDeleted")), QStringList{"Text"});

        // A refused delete puts the clip back and says why.
        {
            const auto refusal = h.refuseWrites();
            h.vm->clipActions()->deleteItem(h.mine(first));
        }
        QVERIFY(h.vm->errorMessage().startsWith(QStringLiteral("Failed to delete item: ")));
        QVERIFY(h.vm->errorMessage().contains(QStringLiteral("disk full")));
        QVERIFY(reread(h, first->id()));
        QVERIFY(!h.context.hasChanges());
        h.vm->loadAllItems();
        QCOMPARE(h.listed(), (QStringList{"first", "pinned"}));
        QCOMPARE(h.signalsNamed(QStringLiteral("itemDeleted")).size(), 1);
    }

    void togglePin()
    {
        HistoryHarness h;
        const auto clip = h.add(Clip(QStringLiteral("pin me")));
        h.setup();
        h.vm->clipActions()->togglePin(clip->id().toString());
        QVERIFY(reread(h, clip->id())->isPinned());
        QCOMPARE(h.vm->pinnedCount(), 1);
        {
            const auto refusal = h.refuseWrites();
            h.vm->clipActions()->togglePin(h.mine(clip));
        }
        QVERIFY2(h.vm->errorMessage().startsWith(QStringLiteral("Failed to toggle pin: ")), qPrintable(h.vm->errorMessage()));
        QVERIFY(h.mine(clip)->isPinned());
        QVERIFY(reread(h, clip->id())->isPinned());
    }

    // The row menu's expiry is kept in the store, not only on the clip in memory.
    void setExpiry_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("signal");
        QTest::newRow("30 seconds") << 30 << "30s";
        QTest::newRow("1 minute") << 60 << "1m";
        QTest::newRow("5 minutes") << 300 << "5m";
        QTest::newRow("30 minutes") << 1800 << "30m";
    }
    void setExpiry()
    {
        QFETCH(int, seconds);
        QFETCH(QString, signal);
        HistoryHarness h;
        const auto clip = h.add(Clip(QStringLiteral("short-lived")));
        h.setup();
        const QDateTime before = QDateTime::currentDateTimeUtc();
        h.vm->clipActions()->setExpiry(clip->id().toString(), seconds);
        const auto stored = reread(h, clip->id())->expiresAt();
        QVERIFY(stored.has_value());
        QVERIFY(*stored >= before.addSecs(seconds).addSecs(-1) && *stored <= QDateTime::currentDateTimeUtc().addSecs(seconds + 1));
        QVERIFY(!h.context.hasChanges());
        QCOMPARE(h.signalsNamed(QStringLiteral("expirySet")), QStringList{signal});
        // Removed again, also stored, and no signal.
        h.vm->clipActions()->setExpiry(clip->id().toString(), 0);
        QVERIFY(!reread(h, clip->id())->expiresAt().has_value());
        QCOMPARE(h.signalsNamed(QStringLiteral("expirySet")).size(), 1);
    }

    void aFailedExpirySaveLeavesNothingPending()
    {
        HistoryHarness h;
        const auto clip = h.add(Clip(QStringLiteral("kept")));
        h.setup();
        {
            const auto refusal = h.refuseWrites();
            h.vm->clipActions()->setExpiry(clip->id().toString(), 30);
        }
        QVERIFY2(h.vm->errorMessage().startsWith(QStringLiteral("Failed to set expiry: ")), qPrintable(h.vm->errorMessage()));
        QVERIFY(!h.context.hasChanges());
        QVERIFY(!reread(h, clip->id())->expiresAt().has_value());
        QVERIFY(h.signalsNamed(QStringLiteral("expirySet")).isEmpty());
    }

    void editItem()
    {
        HistoryHarness h;
        ClipboardItem::Values rich = values(ClipboardType::richText, kRtf, QStringLiteral("bold text"));
        rich.timestamp = march(1);
        rich.isTruncated = true;
        rich.originalSize = 900000;
        const auto clip = storedIn(h, rich);
        h.add(Clip(QStringLiteral("newer")).at(march(2)));
        h.setup();
        h.vm->setSelectedItem(h.mine(clip));

        const QString text = QStringLiteral("  edited\nsecond line é");
        h.vm->clipActions()->editItem(clip->id().toString(), text);
        const auto stored = reread(h, clip->id());
        QCOMPARE(stored->type(), QStringLiteral("plainText"));
        QCOMPARE(stored->content(), text.toUtf8());
        QCOMPARE(stored->size(), qint64(text.toUtf8().size()));
        QCOMPARE(stored->preview(), QStringLiteral("edited\nsecond line é"));
        QVERIFY(!stored->isTruncated());
        QCOMPARE(h.listed().first(), stored->preview());
        QCOMPARE(h.vm->selectedItem()->id(), clip->id());
        QCOMPARE(h.vm->items()->data(h.vm->items()->index(0), HistoryListModel::TitleRole).toString(),
                 QStringLiteral("edited"));

        QCOMPARE(h.vm->selectedIndex(), 0);
        {
            const auto refusal = h.refuseWrites();
            h.vm->clipActions()->editItem(h.mine(clip), QStringLiteral("lost"));
        }
        QVERIFY(h.vm->errorMessage().startsWith(QStringLiteral("Failed to edit item: ")));
        QCOMPARE(h.mine(clip)->content(), text.toUtf8());

        h.vm->clipActions()->editItem(h.mine(clip), QString(QChar(0xD800)));
        QCOMPARE(h.vm->errorMessage(), QStringLiteral("Failed to convert content to data"));
        QCOMPARE(reread(h, clip->id())->content(), text.toUtf8());
    }

    void editingAHiddenSelectionSelectsTheFirstListed()
    {
        HistoryHarness h;
        const auto rich = storedIn(h, values(ClipboardType::richText, kRtf, QStringLiteral("bold text")));
        h.setup();
        h.vm->setSelectedTypeName(QStringLiteral("richText"));
        h.vm->setSelectedItem(h.mine(rich));
        h.vm->clipActions()->editItem(h.mine(rich), QStringLiteral("now plain"));
        QVERIFY(h.listed().isEmpty());
        QVERIFY(!h.vm->selectedItem());
    }

    void mergeItems()
    {
        HistoryHarness h;
        const auto a = h.add(Clip(QStringLiteral("alpha")).at(march(1)));
        const auto b = storedIn(h, values(ClipboardType::richText, kRtf, QStringLiteral("bold text")));
        const QString long600 = QString(600, u'x');
        const auto c = h.add(Clip(long600).at(march(2)));
        h.setup();
        h.vm->clipActions()->mergeItems(QStringList{a->id().toString(), b->id().toString(), c->id().toString()});

        QVERIFY(h.settle());
        const ClipboardItemPtr merged = h.vm->selectedItem();
        QVERIFY(merged);
        QCOMPARE(merged->sourceAppName(), std::optional<QString>(QStringLiteral("Quillbox (Merged)")));
        QCOMPARE(merged->content(), (QStringLiteral("alpha\nbold text\n") + long600).toUtf8());
        QCOMPARE(merged->preview().size(), 500);
        QCOMPARE(merged->size(), qint64(merged->content().size()));
        QCOMPARE(merged->type(), QStringLiteral("plainText"));
        QVERIFY(!merged->maskMode() && !merged->expiresAt());
        QCOMPARE(h.vm->allCount(), 4);  // the sources stay
        QCOMPARE(h.signalsNamed(QStringLiteral("itemsMerged")), QStringList{"3"});
    }

    void mergeDoesNothing_data()
    {
        QTest::addColumn<QString>("case_");
        QTest::newRow("one id") << "one";
        QTest::newRow("one of two ids is gone") << "gone";
        QTest::newRow("an image among them") << "image";
        QTest::newRow("a file among them") << "file";
    }
    void mergeDoesNothing()
    {
        QFETCH(QString, case_);
        HistoryHarness h;
        const auto a = h.add(Clip(QStringLiteral("a")));
        const auto image = storedIn(h, imageValues());
        const auto file = storedIn(h, values(ClipboardType::file, "/tmp/x", QStringLiteral("x")));
        h.setup();
        QList<QUuid> ids{a->id()};
        if (case_ == u"gone")
            ids.append(QUuid::createUuid());
        else if (case_ == u"image")
            ids.append(image->id());
        else if (case_ == u"file")
            ids.append(file->id());
        h.vm->clipActions()->mergeItems(ids);
        QCOMPARE(h.store.clips().size(), 3);
        QVERIFY(h.signalsNamed(QStringLiteral("itemsMerged")).isEmpty());
        QVERIFY(h.vm->errorMessage().isEmpty());
    }

    // A clip made from a secret stays as protected as its sources.
    void madeClipsInheritMaskAndExpiry()
    {
        HistoryHarness h;
        const QDateTime soon = QDateTime::currentDateTimeUtc().addSecs(300);
        const QDateTime later = soon.addSecs(3600);
        ClipboardItem::Values secret = values(ClipboardType::plainText, "hunter2", QStringLiteral("hunter2"));
        secret.expiresAt = later;
        const auto masked = storedIn(h, secret);
        h.mine(masked);  // not loaded yet
        {
            ModelContext other(*h.store.container);
            const auto s = other.find<ClipboardItem>(masked->id());
            s->setMaskMode(QStringLiteral("listAndPreviews"));
            other.save();
        }
        ClipboardItem::Values listOnly = values(ClipboardType::plainText, "card", QStringLiteral("card"));
        listOnly.expiresAt = soon;
        const auto other = storedIn(h, listOnly);
        {
            ModelContext c(*h.store.container);
            c.find<ClipboardItem>(other->id())->setMaskMode(QStringLiteral("listOnly"));
            c.save();
        }
        ClipboardItem::Values image = imageValues();
        image.expiresAt = soon;
        const auto picture = storedIn(h, image);
        {
            ModelContext c(*h.store.container);
            c.find<ClipboardItem>(picture->id())->setMaskMode(QStringLiteral("listOnly"));
            c.save();
        }
        h.setup();

        h.vm->clipActions()->mergeItems(QList<QUuid>{other->id(), masked->id()});
        QVERIFY(h.settle());
        const ClipboardItemPtr merged = reread(h, h.vm->selectedItem()->id());
        QCOMPARE(merged->maskMode(), std::optional<QString>(QStringLiteral("listAndPreviews")));
        QCOMPARE(merged->expiresAt(), std::optional<QDateTime>(soon));

        h.vm->clipActions()->saveOCRTextAsNewItem(QStringLiteral("text in the picture"), picture->id().toString());
        ClipboardItemPtr fromImage;
        for (const auto &clip : h.store.clips())
            if (clip->preview() == u"text in the picture")
                fromImage = clip;
        QVERIFY(fromImage);
        QCOMPARE(fromImage->maskMode(), std::optional<QString>(QStringLiteral("listOnly")));
        QCOMPARE(fromImage->expiresAt(), std::optional<QDateTime>(soon));
    }

    void saveRecognisedText()
    {
        HistoryHarness h;
        const auto picture = storedIn(h, imageValues());
        h.add(Clip(QStringLiteral("selected")).at(QDateTime::currentDateTimeUtc().addSecs(60)));
        h.setup();
        const QString before = h.selectedText();
        h.vm->clipActions()->saveOCRTextAsNewItem(QStringLiteral("Total: 42 €"), h.mine(picture));
        ClipboardItemPtr made;
        for (const auto &clip : h.store.clips())
            if (clip->preview() == u"Total: 42 €")
                made = clip;
        QVERIFY(made);
        QCOMPARE(made->type(), QStringLiteral("plainText"));
        QCOMPARE(made->content(), QStringLiteral("Total: 42 €").toUtf8());
        QCOMPARE(made->sourceAppName(), std::optional<QString>(QStringLiteral("Screenshot")));
        QCOMPARE(made->sourceAppBundleID(), std::optional<QString>(QStringLiteral("org.example.Screenshot")));
        QCOMPARE(made->sourceAppIcon(), std::optional<QByteArray>("icon"));
        QVERIFY(reread(h, picture->id()));
        QCOMPARE(h.selectedText(), before);

        h.vm->clipActions()->saveOCRTextAsNewItem(QString(QChar(0xDC00)), h.mine(picture));
        QCOMPARE(h.vm->errorMessage(), QStringLiteral("Failed to convert text to data"));
    }

    void failedNewClipsAreNotStored()
    {
        HistoryHarness h;
        const auto a = h.add(Clip(QStringLiteral("a")));
        const auto b = h.add(Clip(QStringLiteral("b")));
        const auto picture = storedIn(h, imageValues());
        h.setup();
        {
            const auto refusal = h.refuseWrites();
            h.vm->clipActions()->mergeItems(QList<QUuid>{a->id(), b->id()});
            QVERIFY(h.vm->errorMessage().startsWith(QStringLiteral("Failed to merge items: ")));
            h.vm->clipActions()->saveOCRTextAsNewItem(QStringLiteral("words"), h.mine(picture));
            QVERIFY(h.vm->errorMessage().startsWith(QStringLiteral("Failed to save text as new item: ")));
        }
        QVERIFY(!h.context.hasChanges());
        QCOMPARE(h.store.clips().size(), 3);
        QCOMPARE(h.listed().size(), 3);
    }

    void mergedClipKeepsTheItemLimit()
    {
        HistoryHarness h;
        UserDefaults::standard().set(QStringLiteral("maxItems"), 2);
        const auto a = h.add(Clip(QStringLiteral("a")).at(march(1)));
        const auto b = h.add(Clip(QStringLiteral("b")).at(march(2)));
        h.setup();
        h.vm->clipActions()->mergeItems(QList<QUuid>{b->id(), a->id()});
        QCOMPARE(h.listed(), (QStringList{"b\na", "b"}));
        QCOMPARE(h.selectedText(), QStringLiteral("b\na"));
    }
};

QB_TEST(TestHistoryActions)
#include "tst_actions.moc"
