#include "DemoImageText.h"
#include "DetailViewModel.h"
#include "HistoryClips.h"
#include "TargetAppTracker.h"
#include "LiveTextViewModel.h"
#include "Desktop.h"
#include "MainWindowViewModel.h"
#include "ModelContainer.h"
#include "ModelContext.h"
#include "QBDesign.h"
#include "QuickItems.h"
#include "../sheets/SheetsTestSupport.h"
#include "TestSupport.h"
#include "TextPictures.h"
#include "ViewModules.h"

#include <QQmlEngine>
#include <QQuickView>
#include <QTemporaryDir>

#include <functional>

using namespace sheetstest;

// The detail pane of an image clip in a real window on its own X display:
// the image-text sheet's Copy and the Live Text selection reach the X
// clipboard.
class ImageTextDesktopTest : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    std::unique_ptr<ModelContainer> container;
    std::unique_ptr<ModelContext> context;
    std::unique_ptr<MainWindowViewModel> history;
    std::unique_ptr<DetailViewModel> pane;
    std::unique_ptr<QQuickView> view;
    QString clipId;

    DetailViewModel *detail() const { return view->rootObject()->property("model").value<DetailViewModel *>(); }
    QQuickItem *item(const QString &name) const { return findItem(view->contentItem(), name); }
    static QQuickItem *visibleItemWithText(QQuickItem *root, const QString &text)
    {
        for (QQuickItem *child : root->childItems()) {
            if (child->isVisible() && child->property("text").toString() == text)
                return child;
            if (QQuickItem *found = visibleItemWithText(child, text))
                return found;
        }
        return nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        testsupport::registerViewModules();
        container = ModelContainer::open(dir.path() + QStringLiteral("/Quillbox.store"), ModelContainer::quillboxSchema());
        ClipboardItemPtr clip = sampleClip();
        clip->setImageTextContent(QStringLiteral("Quarterly invoice ready\nPay before Friday"));
        clip->setOcrConfidence(0.92f);
        {
            ModelContext writer(*container);
            writer.insert(clip);
            writer.save();
        }
        clipId = clip->id().toString(QUuid::WithoutBraces);
        context = std::make_unique<ModelContext>(*container);
        history = std::make_unique<MainWindowViewModel>(context.get());
        history->setup();

        view = std::make_unique<QQuickView>();
        QBDesign::registerQmlModule(*view->engine());
        view->setTitle(QStringLiteral("image text test"));
        // The pane's view model, as the history window makes it.
        pane = std::make_unique<DetailViewModel>(new HistoryClipSource(history.get(), history.get()),
                                                 history->clipActions());
        pane->setTargetAppTracker(&TargetAppTracker::shared());
        pane->setClipId(clipId);
        view->setInitialProperties({{QStringLiteral("model"), QVariant::fromValue(pane.get())}});
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->setSource(QUrl(QStringLiteral("qrc:/qt/qml/Quillbox/Detail/DetailPane.qml")));
        QVERIFY2(view->status() == QQuickView::Ready, qPrintable(view->errors().value(0).toString()));
        view->resize(700, 720);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        QTRY_VERIFY(detail() && detail()->header()->hasClip());
    }
    void cleanupTestCase()
    {
        view.reset();
        pane.reset();
        history.reset();
        context.reset();
        container.reset();
    }

    // "Extract Text…" opens the sheet over the stored text; the edited text's
    // Copy puts it on the clipboard and closes the sheet.
    void sheetCopiesTheEditedText()
    {
        desktop::xclipSet("before");
        detail()->extractText();
        QTRY_VERIFY(item(QStringLiteral("editor")) && item(QStringLiteral("editor"))->isVisible());
        QQuickItem *editor = item(QStringLiteral("editor"));
        QTRY_VERIFY(editor->hasActiveFocus());
        QCOMPARE(editor->property("text").toString(), QStringLiteral("Quarterly invoice ready\nPay before Friday"));

        // Typed at the end of the text, as the user would.
        desktop::xdotool({"key", "--clearmodifiers", "ctrl+End"});
        desktop::xdotool({"type", "--delay", "20", " now"});
        QTRY_COMPARE(editor->property("text").toString(), QStringLiteral("Quarterly invoice ready\nPay before Friday now"));

        clickOnScreen(item(QStringLiteral("copy")));
        QTRY_COMPARE_WITH_TIMEOUT(QString::fromUtf8(desktop::xclipGet()),
                                  QStringLiteral("Quarterly invoice ready\nPay before Friday now"), 10000);
        QTRY_VERIFY(detail()->openSheet() != DetailStates::Sheet::ImageText);
        QTRY_VERIFY(!item(QStringLiteral("editor")));
    }

    // Words dragged over in the picture are copied with Ctrl+C.
    void liveTextSelectionIsCopied()
    {
        auto *picture = item(QStringLiteral("image"));
        QVERIFY(picture);
        auto *live = picture->property("model").value<LiveTextViewModel *>();
        QVERIFY(live);
        QTRY_VERIFY_WITH_TIMEOUT(live->hasAnalysis(), 120000);
        const auto &words = live->words()->words();
        const auto find = [&](const QString &text) {
            return std::find_if(words.cbegin(), words.cend(), [&](const auto &w) { return w.text == text; });
        };
        const auto from = find(QStringLiteral("Pay")), to = find(QStringLiteral("Friday"));
        QVERIFY2(from != words.cend() && to != words.cend(), "the words to drag over were not recognised");

        const QRectF shown = picture->property("pictureRect").toRectF();
        const auto onScreen = [&](const QRectF &box) {
            const QPointF local(shown.x() + box.center().x() * shown.width(), shown.y() + box.center().y() * shown.height());
            return picture->mapToGlobal(local).toPoint();
        };
        const QPoint start = onScreen(from->box), end = onScreen(to->box);
        desktop::xclipSet("before");
        desktop::xdotool({"mousemove", QString::number(start.x()), QString::number(start.y())});
        desktop::xdotool({"mousedown", "1"});
        for (int step = 1; step <= 5; ++step)
            desktop::xdotool({"mousemove", QString::number(start.x() + (end.x() - start.x()) * step / 5),
                              QString::number(start.y() + (end.y() - start.y()) * step / 5)});
        desktop::xdotool({"mouseup", "1"});
        QTRY_COMPARE(live->selectedText(), QStringLiteral("Pay before Friday"));
        desktop::xdotool({"key", "--clearmodifiers", "ctrl+c"});
        QTRY_COMPARE_WITH_TIMEOUT(QString::fromUtf8(desktop::xclipGet()), QStringLiteral("Pay before Friday"), desktop::kWaitMs);
    }

    // Read anew from the picture, the sheet's colours are the codes written
    // as colours: neither the end of a number nor a word of hex letters.
    void recognisedColoursAreOnlyColourCodes()
    {
        const QStringList written{QStringLiteral("Invoice 4711"), QStringLiteral("def"),
                                  QStringLiteral("Brand #A1B2C3")};
        ClipboardItemPtr clip = imageClip(png(textPicture(written)));
        {
            ModelContext writer(*container);
            writer.insert(clip);
            writer.save();
        }
        const QString id = clip->id().toString(QUuid::WithoutBraces);
        pane->setClipId(id);
        QTRY_VERIFY(detail()->clipId() == id && detail()->header()->hasClip() && detail()->openSheet() != DetailStates::Sheet::ImageText);

        clickOnScreen(item(QStringLiteral("moreButton")));
        QQuickItem *entry = nullptr;
        QTRY_VERIFY((entry = visibleItemWithText(view->contentItem(), QStringLiteral("Extract Text…"))));
        clickOnScreen(entry);
        QTRY_VERIFY(item(QStringLiteral("editor")));
        QTRY_COMPARE_WITH_TIMEOUT(item(QStringLiteral("editor"))->property("text").toString(), written.join(u'\n'),
                                  120000);

        QQuickItem *card = item(QStringLiteral("colorsCard"));
        QVERIFY(card && card->isVisible());
        QStringList shown;
        // Each chip: its swatch over its code.
        std::function<void(QQuickItem *)> collect = [&](QQuickItem *at) {
            for (QQuickItem *child : at->childItems()) {
                if (child->objectName() == QStringLiteral("swatch")) {
                    for (QQuickItem *sibling : at->childItems())
                        if (sibling != child && sibling->isVisible())
                            shown << sibling->property("text").toString();
                    continue;
                }
                collect(child);
            }
        };
        collect(card);
        QCOMPARE(shown, QStringList{QStringLiteral("#A1B2C3")});
        desktop::xdotool({"key", "Escape"});
        QTRY_VERIFY(!item(QStringLiteral("editor")));
    }
};

QB_DESKTOP_TEST(ImageTextDesktopTest)

#include "tst_sheets_desktop.moc"
