// The detail pane's state for each kind of clip, masked and revealed, its
// header actions, which links it opens and how it decodes pictures.

#include "../clips/ClipsTestSupport.h"

#include "DetailDisplay.h"
#include "DetailTestSupport.h"
#include "DetailViewModel.h"
#include "PreviewImageCache.h"
#include "TestSupport.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

using namespace clipstest;
using detailtest::stateName;

namespace {

// One clip of each sort the pane tells apart.
ClipboardItemPtr sampleClip(const QString &sort)
{
    auto text = [](const QString &t, ClipboardType type = ClipboardType::plainText) {
        return makeClip(Clip(t).of(type).from(QStringLiteral("Firefox")));
    };
    if (sort == QLatin1String("text"))
        return text(QStringLiteral("Meeting moved to Thursday\nRoom 4"));
    if (sort == QLatin1String("rich")) {
        auto clip = text(QStringLiteral("{\\rtf1\\ansi {\\b Bold} words\\par}"), ClipboardType::richText);
        return clip;
    }
    if (sort == QLatin1String("long"))
        return text(QString(10001, u'a'));
    if (sort == QLatin1String("code"))
        return text(QStringLiteral("def compute(x):\n    return x * 2\n\nprint(compute(4))\n"));
    if (sort == QLatin1String("link")) {
        auto clip = text(QStringLiteral("https://www.example.org/page"), ClipboardType::link);
        clip->setLinkTitle(QStringLiteral("Example page"));
        clip->setLinkDescription(QStringLiteral("A page."));
        clip->setLinkImageData(png({40, 20}));
        return clip;
    }
    if (sort == QLatin1String("bareLink"))
        return text(QStringLiteral("https://example.org/"), ClipboardType::link);
    if (sort.startsWith(QLatin1String("file"))) {
        const QString extension = sort == QLatin1String("fileVideo") ? QStringLiteral("MOV") : QStringLiteral("pdf");
        const QString path = QStringLiteral("/home/user/report.") + extension;
        auto clip = text(path, ClipboardType::file);
        if (sort != QLatin1String("fileNoPath"))
            clip->setSourceFilePath(path);
        clip->setFileExtension(extension);
        clip->setSourceFileName(QStringLiteral("report.") + extension);
        return clip;
    }
    if (sort == QLatin1String("color"))
        return text(QStringLiteral("#FFF"), ClipboardType::color);
    if (sort == QLatin1String("image")) {
        ClipboardItem::Values v;
        v.type = ClipboardType::image;
        v.content = png({64, 32});
        v.size = v.content.size();
        v.preview = QStringLiteral("Image");
        return std::make_shared<ClipboardItem>(v);
    }
    if (sort == QLatin1String("secret") || sort == QLatin1String("listOnly") || sort == QLatin1String("oddMask")) {
        auto clip = text(QStringLiteral("ghp_R2x9QwErTy7UiOpAsDfGhJkLzXcVbNm12345"));
        clip->setMaskMode(sort == QLatin1String("secret")     ? QStringLiteral("listAndPreviews")
                          : sort == QLatin1String("listOnly") ? QStringLiteral("listOnly")
                                                              : QStringLiteral("somethingElse"));
        return clip;
    }
    if (sort == QLatin1String("card")) {
        auto clip = text(QStringLiteral("  4111 1111 1111 1111\n"));
        clip->setMaskMode(QStringLiteral("listAndPreviews"));
        return clip;
    }
    return {};
}

struct DetailHarness : PaneClipsHarness {
    FakeUrlOpener urls;
    FakeFileManager files;
    ScopedService<UrlOpener> uo{&urls};
    ScopedService<FileManager> fm{&files};
    std::unique_ptr<DetailViewModel> detail;

    explicit DetailHarness(bool withMonitor = false) : PaneClipsHarness(withMonitor)
    {
        detail = std::make_unique<DetailViewModel>(source.get(), &source->actions);
    }

    // Stores the clips, reads them and shows the first of them.
    ClipboardItemPtr show(const QList<ClipboardItemPtr> &clips)
    {
        store_(clips);
        source->read();
        detail->setClipId(clips.first()->id().toString(QUuid::WithoutBraces));
        return mine(clips.first());
    }
    ClipboardItemPtr show(const QString &sort) { return show(QList<ClipboardItemPtr>{sampleClip(sort)}); }
};

} // namespace

class TestDetailDisplay : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void codeTitle_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("isCode");
        QTest::addColumn<QString>("expected");
        QTest::newRow("def with arguments") << "def compute(x):" << true << "compute()";
        QTest::newRow("class without parenthesis") << "class Point:" << true << "Point";
        QTest::newRow("class with a base") << "class Foo(Base):" << true << "Foo()";
        QTest::newRow("keyword inside a word") << "undef x" << true << "x";
        QTest::newRow("no declaration") << "let total = 3" << true << "let total = 3";
        QTest::newRow("text keeps its title") << "def compute(x):" << false << "def compute(x):";
    }
    void codeTitle()
    {
        QFETCH(QString, title);
        QFETCH(bool, isCode);
        QFETCH(QString, expected);
        QCOMPARE(DetailDisplay::codeTitle(title, isCode), expected);
    }

    void languageColours()
    {
        QCOMPARE(DetailDisplay::languageColor(CodeLanguage::python), QColor(0x3572A5));
        QCOMPARE(DetailDisplay::languageColor(CodeLanguage::scss), QColor(0x663399));
        for (auto green : {CodeLanguage::markdown, CodeLanguage::dart, CodeLanguage::objectivec, CodeLanguage::java})
            QVERIFY(!DetailDisplay::languageColor(green).has_value());
    }

    void linkHost_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("www dropped") << "https://www.example.org/a" << "example.org";
        QTest::newRow("www and a digit kept") << "https://www3.example.org/" << "www3.example.org";
        QTest::newRow("bare host") << "example.org/path" << "example.org";
        QTest::newRow("no address") << "two words" << "Link";
    }
    void linkHost()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(DetailDisplay::linkHost(text), expected);
        QCOMPARE(DetailDisplay::linkHost(std::nullopt), QStringLiteral("Link"));
    }

    void onlyWebAndMailAddressesOpen_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("opens");
        QTest::newRow("https") << "https://example.org/x" << true;
        QTest::newRow("http") << "http://example.org" << true;
        QTest::newRow("upper-case scheme") << "HTTPS://example.org" << true;
        QTest::newRow("mailto") << "mailto:someone@example.org" << true;
        QTest::newRow("empty mailto") << "mailto:" << false;
        QTest::newRow("http without host") << "http:///etc/passwd" << false;
        QTest::newRow("file") << "file:///home/user/.ssh/id_rsa" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("data") << "data:text/html,<b>x</b>" << false;
        QTest::newRow("custom handler") << "steam://run/10" << false;
        QTest::newRow("relative") << "/tmp/x" << false;
    }
    void onlyWebAndMailAddressesOpen()
    {
        QFETCH(QString, url);
        QFETCH(bool, opens);
        QCOMPARE(DetailDisplay::isOpenable(QUrl(url)), opens);

        FakeUrlOpener urls;
        ScopedService<UrlOpener> installed(&urls);
        DetailViewModel detail;
        QCOMPARE(detail.openLink(url), opens);
        QCOMPARE(urls.opened.size(), opens ? 1 : 0);
    }

    // Characters are grapheme clusters: 10,000 of them stay in the short
    // view even when they take twice as many UTF-16 units.
    void longTextIsCountedInCharacters()
    {
        QVERIFY(!DetailDisplay::hasMoreCharactersThan(QString(10000, u'a'), 10000));
        QVERIFY(DetailDisplay::hasMoreCharactersThan(QString(10001, u'a'), 10000));
        QString accented;
        for (int i = 0; i < 10000; ++i)
            accented += QStringLiteral("e\u0301");
        QVERIFY(!DetailDisplay::hasMoreCharactersThan(accented, 10000));
        QVERIFY(DetailDisplay::hasMoreCharactersThan(accented + u'x', 10000));
    }
};

class TestDetailViewModel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // What the pane shows for each kind of clip, concealed and after Reveal.
    void stateByKind_data()
    {
        QTest::addColumn<QString>("sort");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("preview");         // before Reveal
        QTest::addColumn<QString>("previewRevealed"); // after Reveal
        QTest::addColumn<QString>("banner");          // after Reveal
        QTest::addColumn<QString>("title");           // after Reveal
        QTest::addColumn<bool>("canEdit");
        QTest::addColumn<QStringList>("menu");        // more-menu entries beyond Copy

        const QString revealed = QStringLiteral("Revealed. Masked again when you leave this item.");
        const QString listOnly = QStringLiteral("Masked in the list by a rule.");
        QTest::newRow("text") << "text" << "text" << "PlainText" << "PlainText" << "" << "Meeting moved to Thursday" << true
                              << QStringList{"snippet"};
        QTest::newRow("rich text") << "rich" << "text" << "RichText" << "RichText" << "" << "Bold words" << true
                                   << QStringList{"plain", "snippet"};
        QTest::newRow("10,001 characters") << "long" << "text" << "LongText" << "LongText" << ""
                                           << QString(200, u'a') << true << QStringList{"snippet"};
        QTest::newRow("code") << "code" << "code" << "Code" << "Code" << "" << "compute()" << true
                              << QStringList{"snippet"};
        QTest::newRow("link with preview") << "link" << "link" << "Link" << "Link" << "" << "Example page" << true
                                           << QStringList{"plain", "browser", "snippet"};
        QTest::newRow("link without preview") << "bareLink" << "link" << "NoPreview" << "NoPreview" << "" << "example.org"
                                              << true << QStringList{"plain", "browser", "snippet"};
        QTest::newRow("file") << "file" << "file" << "File" << "File" << "" << "report.pdf" << false
                              << QStringList{"files"};
        QTest::newRow("video file") << "fileVideo" << "file" << "Video" << "Video" << "" << "report.MOV" << false
                                    << QStringList{"files"};
        QTest::newRow("file without path") << "fileNoPath" << "file" << "FileIcon" << "FileIcon" << ""
                                           << "report.pdf" << false << QStringList{};
        QTest::newRow("colour") << "color" << "color" << "Color" << "Color" << "" << "#FFF" << true
                                << QStringList{"snippet"};
        QTest::newRow("image") << "image" << "image" << "Image" << "Image" << "" << "" << false
                               << QStringList{"extract"};
        QTest::newRow("secret, list and previews") << "secret" << "text" << "NoPreview" << "PlainText" << revealed
                                                   << "ghp_R2x9QwErTy7UiOpAsDfGhJkLzXcVbNm12345" << true
                                                   << QStringList{"snippet"};
        QTest::newRow("secret, list only") << "listOnly" << "text" << "PlainText" << "PlainText" << listOnly
                                           << "ghp_R2x9QwErTy7UiOpAsDfGhJkLzXcVbNm12345" << true
                                           << QStringList{"snippet"};
        QTest::newRow("unknown mask mode acts as list only") << "oddMask" << "text" << "PlainText" << "PlainText" << listOnly
                                                             << "ghp_R2x9QwErTy7UiOpAsDfGhJkLzXcVbNm12345" << true
                                                             << QStringList{"snippet"};
        QTest::newRow("card number") << "card" << "text" << "NoPreview" << "Card" << revealed << "4111 1111 1111 1111"
                                     << true << QStringList{"snippet"};
    }
    void stateByKind()
    {
        QFETCH(QString, sort);
        QFETCH(QString, kind);
        QFETCH(QString, preview);
        QFETCH(QString, previewRevealed);
        QFETCH(QString, banner);
        QFETCH(QString, title);
        QFETCH(bool, canEdit);
        QFETCH(QStringList, menu);

        DetailHarness h;
        const ClipboardItemPtr clip = h.show(sort);
        DetailViewModel &d = *h.detail;
        QVERIFY(d.header()->hasClip());
        QCOMPARE(d.header()->kind(), kind);
        QCOMPARE(stateName(d.preview()->previewKind()), preview);

        const bool masksPreviews = clip->masksPreviews();
        QCOMPARE(d.concealed(), masksPreviews);
        if (masksPreviews) {
            // Nothing of the clear text while concealed.
            QVERIFY(!d.header()->showBanner());
            QVERIFY(!d.header()->canEdit());
            QVERIFY(!d.header()->canSaveAsSnippet());
            QVERIFY(!d.header()->maskedTitle().contains(QStringLiteral("R2x9QwErTy7UiOpAsDfGhJkLzXcVbNm")));
            QVERIFY(!d.header()->maskedTitle().contains(QStringLiteral("1111 1111 1111")));
        }
        if (sort == QLatin1String("card"))
            QVERIFY(d.preview()->showCard());

        d.reveal();
        QVERIFY(!d.concealed());
        QCOMPARE(stateName(d.preview()->previewKind()), previewRevealed);
        QCOMPARE(d.header()->showBanner(), !banner.isEmpty());
        QCOMPARE(d.header()->bannerText(), banner);
        QCOMPARE(d.header()->bannerCanHide(), masksPreviews);
        if (kind != QLatin1String("image"))
            QCOMPARE(d.header()->title().left(200), title);
        QCOMPARE(d.header()->canEdit(), canEdit);
        QCOMPARE(d.header()->canSaveAsSnippet(), canEdit);
        QCOMPARE(d.header()->canCopyAsPlainText(), menu.contains(QStringLiteral("plain")));
        QCOMPARE(d.header()->canOpenInBrowser(), menu.contains(QStringLiteral("browser")));
        QCOMPARE(d.header()->canViewInFiles(), menu.contains(QStringLiteral("files")));
        QCOMPARE(d.header()->canExtractText(), menu.contains(QStringLiteral("extract")));
        QVERIFY(!d.header()->hasCollections());

        d.hide();
        QCOMPARE(d.concealed(), masksPreviews);
    }

    // Reveal lasts while the clip stays selected; every view state starts
    // again for the next clip and when coming back.
    void viewStateEndsWithTheSelection()
    {
        DetailHarness h;
        const auto secret = sampleClip(QStringLiteral("secret"));
        const auto code = sampleClip(QStringLiteral("code"));
        h.show({secret, code});
        DetailViewModel &d = *h.detail;
        const QString secretId = secret->id().toString(QUuid::WithoutBraces);
        const QString codeId = code->id().toString(QUuid::WithoutBraces);

        d.reveal();
        QVERIFY(!d.concealed());
        d.setClipId(codeId);
        d.setWrapCode(true);
        d.requestDelete();
        QCOMPARE(d.openSheet(), DetailStates::Sheet::DeleteConfirmation);
        QVERIFY(!d.concealed());

        d.setClipId(secretId);
        QVERIFY(d.concealed());
        QVERIFY(!d.wrapCode());
        QVERIFY(d.openSheet() != DetailStates::Sheet::DeleteConfirmation);
        d.setClipId(codeId);
        QVERIFY(!d.wrapCode());
    }

    // The pane follows changes of its clip made anywhere in the window's context.
    void followsChangesOfTheClip()
    {
        DetailHarness h;
        const ClipboardItemPtr clip = h.show(QStringLiteral("text"));
        QSignalSpy changed(h.detail->header(), &DetailHeaderModel::changed);
        h.source->actions.togglePin(clip);
        QVERIFY(h.detail->header()->isPinned());
        QVERIFY(changed.count() >= 1);
        clip->setMaskMode(QStringLiteral("listAndPreviews"));
        QVERIFY(h.detail->concealed());
    }

    void headerTexts()
    {
        DetailHarness h;
        auto withApp = makeClip(Clip(QStringLiteral("a")).from(QStringLiteral("Mail")).at(march(3, 14, 5)));
        auto withoutApp = makeClip(Clip(QStringLiteral("b")).at(march(3, 14, 5)));
        h.show({withApp, withoutApp});
        QCOMPARE(h.detail->header()->copiedFromSource(), QStringLiteral("Copied from Mail"));
        QCOMPARE(h.detail->header()->copiedFromTime(), QStringLiteral(" · 3 Mar 2024 at 14:05"));
        h.detail->setClipId(withoutApp->id().toString(QUuid::WithoutBraces));
        QCOMPARE(h.detail->header()->copiedFromSource(), QStringLiteral("Copied"));
        QCOMPARE(h.detail->header()->copiedFromTime(), QStringLiteral(" 3 Mar 2024 at 14:05"));
    }

    // A pinned clip cannot be deleted from the pane; an unpinned one only
    // after the alert's Delete.
    void deleteGoesThroughTheAlert()
    {
        DetailHarness h;
        auto pinned = makeClip(Clip(QStringLiteral("pinned")).pin());
        auto loose = makeClip(Clip(QStringLiteral("loose")));
        h.show({pinned, loose});
        h.detail->requestDelete();
        QVERIFY(h.detail->openSheet() != DetailStates::Sheet::DeleteConfirmation);
        h.detail->confirmDelete();
        QCOMPARE(h.store.clips().size(), 2);

        h.detail->setClipId(loose->id().toString(QUuid::WithoutBraces));
        h.detail->requestDelete();
        QCOMPARE(h.detail->openSheet(), DetailStates::Sheet::DeleteConfirmation);
        h.detail->closeSheet(DetailStates::Sheet::DeleteConfirmation);  // Cancel
        QCOMPARE(h.store.clips().size(), 2);
        h.detail->requestDelete();
        h.detail->confirmDelete();
        QVERIFY(h.detail->openSheet() != DetailStates::Sheet::DeleteConfirmation);
        QCOMPARE(texts(h.store.clips()), QStringList{QStringLiteral("pinned")});
    }

    // The expiry is stored at once, so the sweep (which reads the store) sees it.
    void expiryIsStored()
    {
        DetailHarness h;
        const ClipboardItemPtr clip = h.show(QStringLiteral("text"));
        const QDateTime before = QDateTime::currentDateTimeUtc();
        h.detail->setExpiry(30);
        QVERIFY(h.detail->header()->hasExpiry());
        const auto stored = h.store.clips().first()->expiresAt();
        QVERIFY(stored.has_value());
        QVERIFY(qAbs(before.secsTo(*stored) - 30) <= 1);
        QCOMPARE(h.signalsNamed(QStringLiteral("expirySet")), QStringList{QStringLiteral("30s")});

        h.detail->removeExpiry();
        QVERIFY(!h.detail->header()->hasExpiry());
        QVERIFY(!h.store.clips().first()->expiresAt().has_value());
        QCOMPARE(h.signalsNamed(QStringLiteral("expirySet")).size(), 1);
    }

    // A write the store refuses is rolled back: the pane shows the clip as
    // stored, nothing is counted as done, and an error message says why.
    void aRefusedWriteLeavesThePaneAsStored_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("message");
        QTest::newRow("expiry") << "expiry" << "Failed to set expiry: ";
        QTest::newRow("pin") << "pin" << "Failed to toggle pin: ";
        QTest::newRow("tag") << "tag" << "Failed to add tag: ";
        QTest::newRow("edit") << "edit" << "Failed to edit item: ";
    }
    void aRefusedWriteLeavesThePaneAsStored()
    {
        QFETCH(QString, action);
        QFETCH(QString, message);
        DetailHarness h;
        h.show(QStringLiteral("text"));
        const QString title = h.detail->header()->title();
        const std::optional<QString> text = h.store.clips().first()->getContentAsString();
        const auto refusal = h.refuseWrites();
        if (action == u"expiry")
            h.detail->setExpiry(30);
        else if (action == u"pin")
            h.detail->togglePin();
        else if (action == u"edit")
            h.detail->saveEdit(QStringLiteral("changed"));
        else
            QVERIFY(!h.detail->addTag(QStringLiteral("work"), QStringLiteral("blue")));
        QVERIFY(!h.detail->header()->hasExpiry());
        QVERIFY(!h.detail->header()->isPinned());
        QCOMPARE(h.detail->preview()->tags(), QStringList());
        QCOMPARE(h.detail->header()->title(), title);
        const ClipboardItemPtr stored = h.store.clips().first();
        QVERIFY(!stored->expiresAt().has_value());
        QVERIFY(!stored->isPinned());
        QCOMPARE(stored->tags(), QStringList());
        QCOMPARE(stored->getContentAsString(), text);
        QVERIFY(h.signalsNamed(QStringLiteral("expirySet")).isEmpty());
        // The pane's own writes say it in the pane, the clip actions' in the window.
        const QString said = action == u"tag" ? h.detail->errorMessage() : h.source->errorMessage;
        QVERIFY2(said.startsWith(message), qPrintable(said));
    }

    // The same failure twice is one change of the error message.
    void aRepeatedFailureChangesTheMessageOnce()
    {
        DetailHarness h;
        h.show(QStringLiteral("text"));
        QSignalSpy changed(h.detail.get(), &DetailViewModel::errorMessageChanged);
        const auto refusal = h.refuseWrites();
        QVERIFY(!h.detail->addTag(QStringLiteral("work"), QStringLiteral("blue")));
        const QString first = h.detail->errorMessage();
        QVERIFY2(first.startsWith(QStringLiteral("Failed to add tag: ")), qPrintable(first));
        QVERIFY(!h.detail->addTag(QStringLiteral("work"), QStringLiteral("blue")));
        QCOMPARE(h.detail->errorMessage(), first);
        QCOMPARE(changed.size(), 1);
    }

    void moreMenuActions()
    {
        DetailHarness h;
        h.show(QStringLiteral("link"));
        h.detail->openInBrowser();
        QCOMPARE(h.urls.opened, QList<QUrl>{QUrl(QStringLiteral("https://www.example.org/page"))});
        QCOMPARE(h.detail->header()->linkAddress(), QStringLiteral("example.org/page"));

        h.detail->copyAsPlainText();
        QCOMPARE(h.pasteboard.textData().value_or(QByteArray()), QByteArray("https://www.example.org/page"));

        QSignalSpy copied(h.detail.get(), &DetailViewModel::copied);
        h.detail->copy();
        QCOMPARE(copied.count(), 1);

        DetailHarness files;
        files.show(QStringLiteral("file"));
        files.detail->viewInFiles();
        QCOMPARE(files.files.revealed, QStringList{QStringLiteral("/home/user/report.pdf")});
    }

    // The link card's titles and its picture, decoded once off the main
    // thread at no more than its box; bytes that do not decode give the
    // placeholder.
    void linkCard_data()
    {
        QTest::addColumn<bool>("hasTitle");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QByteArray>("image");
        QTest::addColumn<QString>("description");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("cardTitle");
        QTest::addColumn<QString>("imageState");
        QTest::newRow("picture") << true << "Page" << png({2400, 1200}) << "d" << true << "Page" << "PictureReady";
        QTest::newRow("no picture, title") << true << "Page" << QByteArray() << "" << true << "Page" << "NoPicture";
        QTest::newRow("description only") << false << "" << QByteArray() << "d" << true << "example.org" << "NoPicture";
        QTest::newRow("empty title and description") << true << "" << QByteArray() << "d" << true << "" << "NoPicture";
        QTest::newRow("nothing") << true << "" << QByteArray() << "" << false << "" << "NoPicture";
        QTest::newRow("bytes that do not decode") << true << "Page" << QByteArray("not an image") << "" << true
                                                  << "Page" << "PictureFailed";
    }
    void linkCard()
    {
        QFETCH(bool, hasTitle);
        QFETCH(QString, title);
        QFETCH(QByteArray, image);
        QFETCH(QString, description);
        QFETCH(bool, shown);
        QFETCH(QString, cardTitle);
        QFETCH(QString, imageState);

        DetailHarness h;
        auto clip = sampleClip(QStringLiteral("bareLink"));
        clip->setLinkTitle(hasTitle ? std::optional<QString>(title) : std::nullopt);
        clip->setLinkDescription(description.isEmpty() ? std::nullopt : std::optional<QString>(description));
        clip->setLinkImageData(image.isEmpty() ? std::nullopt : std::optional<QByteArray>(image));
        const int decodesBefore = PreviewImageCache::shared().decodeCount();
        h.show({clip});
        DetailViewModel &d = *h.detail;
        QCOMPARE(d.preview()->previewKind(), shown ? DetailStates::PreviewKind::Link : DetailStates::PreviewKind::NoPreview);
        if (!shown)
            return;
        QCOMPARE(d.preview()->linkTitle(), cardTitle);
        QCOMPARE(d.preview()->linkHost(), QStringLiteral("example.org"));
        QTRY_COMPARE(stateName(d.preview()->linkImageState()), imageState);
        QCOMPARE(PreviewImageCache::shared().decodeCount() - decodesBefore, image.isEmpty() ? 0 : 1);
        if (imageState == QLatin1String("PictureReady")) {
            const QImage decoded = PreviewImageCache::shared().peek(d.preview()->linkImageSource().section(u'/', -1));
            // Covers the box, no larger: 2400 × 1200 → 1200 × 600.
            QCOMPARE(decoded.size(), QSize(1200, 600));
        }
        // Pinned (a redraw), then shown again (another pane): no second decode.
        h.source->actions.togglePin(h.mine(clip));
        QVERIFY(h.detail->header()->isPinned());
        h.detail->setClipId(QString());
        h.detail->setClipId(clip->id().toString(QUuid::WithoutBraces));
        QCOMPARE(PreviewImageCache::shared().decodeCount() - decodesBefore, image.isEmpty() ? 0 : 1);
    }

    void pictureDecodeFitsItsBox_data()
    {
        QTest::addColumn<QSize>("source");
        QTest::addColumn<int>("fit");
        QTest::addColumn<QSize>("expected");
        QTest::newRow("cover, larger") << QSize(4000, 1000) << int(PreviewImageCache::Fit::cover) << QSize(1440, 360);
        QTest::newRow("fit, larger") << QSize(4000, 1000) << int(PreviewImageCache::Fit::fit) << QSize(1200, 300);
        QTest::newRow("smaller is not enlarged") << QSize(240, 126) << int(PreviewImageCache::Fit::cover)
                                                 << QSize(240, 126);
    }
    void pictureDecodeFitsItsBox()
    {
        QFETCH(QSize, source);
        QFETCH(int, fit);
        QFETCH(QSize, expected);
        const QImage image = PreviewImageCache::decode(png(source), {1200, 360}, PreviewImageCache::Fit(fit));
        QCOMPARE(image.size(), expected);
    }

    // A silent copy is the program's own write: the capture does not take it.
    void silentCopyIsNotCaptured()
    {
        DetailHarness h(true);
        h.show(QStringLiteral("text"));
        const int before = h.store.clips().size();
        h.detail->copySilently(QStringLiteral("transformed"));
        QCOMPARE(h.pasteboard.textData().value_or(QByteArray()), QByteArray("transformed"));
        h.monitor->checkClipboard();
        h.settle();
        QCOMPARE(h.store.clips().size(), before);
    }
};

QB_TEST(TestDetailDisplay)
QB_TEST(TestDetailViewModel)
#include "tst_detailpane.moc"
