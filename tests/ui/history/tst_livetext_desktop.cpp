#include "Atspi.h"
#include "Desktop.h"
#include "Fakes.h"
#include "HistoryDesktopTest.h"
#include "QuickItems.h"
#include "TestSupport.h"
#include "TextPictures.h"

#include "ClipboardMonitor.h"
#include "LiveTextViewModel.h"
#include "MainWindowViewModel.h"
#include "ModalWindowViewModel.h"

#include <QQuickItem>

#include <functional>

// Live Text in the history window's detail pane, used as a user does: words
// dragged over with the mouse are selected and Ctrl+C copies them (not the
// picture); the web address, the e-mail address and the phone number in the
// picture are marked and offer their actions to a click, to the keys and to
// a screen reader. Opening an address goes to a stand-in for the desktop's
// handler, never out of the machine.
class TestLiveTextDesktop : public HistoryDesktopTest
{
    Q_OBJECT

    FakeUrlOpener urls;
    std::unique_ptr<ScopedService<UrlOpener>> opener;

    const QStringList written{QStringLiteral("Quarterly invoice ready"), QStringLiteral("Pay https://127.0.0.1:8080/pay"),
                              QStringLiteral("Mail billing@example.org"), QStringLiteral("Call +1 555 123 4567")};

    QQuickItem *picture() const
    {
        QQuickItem *preview = shown(QStringLiteral("imagePreview"));
        return preview ? findItem(preview, QStringLiteral("image")) : nullptr;
    }
    LiveTextViewModel *live() const
    {
        QQuickItem *view = picture();
        return view ? view->property("model").value<LiveTextViewModel *>() : nullptr;
    }
    // Where a box of the overlay (0…1 of the picture, from the top left) is
    // on the screen; `at` picks the point in it (0…1 across and down).
    QPoint onScreen(const QRectF &box, QPointF at = {0.5, 0.5}) const
    {
        QQuickItem *view = picture();
        const QRectF drawn = view->property("pictureRect").toRectF();
        const QPointF local(drawn.x() + (box.x() + box.width() * at.x()) * drawn.width(),
                            drawn.y() + (box.y() + box.height() * at.y()) * drawn.height());
        return view->mapToGlobal(local).toPoint();
    }
    QRectF wordBox(const QString &text) const
    {
        for (const LiveTextWordModel::Word &word : live()->words()->words())
            if (word.text == text)
                return word.box;
        return {};
    }
    // The marked data as the view draws them: their accessible names.
    QStringList markedData() const
    {
        QStringList names;
        std::function<void(QQuickItem *)> collect = [&](QQuickItem *at) {
            for (QQuickItem *child : at->childItems()) {
                if (child->objectName() == QStringLiteral("detectedBox") && child->isVisible()
                    && findItem(child, QStringLiteral("underline"))->isVisible())
                    names << child->property("name").toString() + QStringLiteral(": ")
                                 + child->property("text").toString();
                collect(child);
            }
        };
        collect(picture());
        return names;
    }
    // The menu named `name` while it is open.
    QObject *openMenu(const QString &name) const
    {
        QObject *menu = root()->findChild<QObject *>(name);
        return menu && menu->property("opened").toBool() ? menu : nullptr;
    }
    // Its entries, as shown.
    QList<QQuickItem *> menuItems(const QString &name) const
    {
        QList<QQuickItem *> shownItems;
        QObject *menu = openMenu(name);
        for (int i = 0; menu && i < menu->property("count").toInt(); ++i) {
            QQuickItem *item = nullptr;
            QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem *, item), Q_ARG(int, i));
            if (item && item->isVisible())
                shownItems << item;
        }
        return shownItems;
    }
    QStringList menuEntries(const QString &name) const
    {
        QStringList entries;
        for (QQuickItem *item : menuItems(name))
            entries << item->property("text").toString();
        return entries;
    }
    // The entry the keys are on.
    QString menuCurrent(const QString &name) const
    {
        QObject *menu = openMenu(name);
        const QList<QQuickItem *> items = menuItems(name);
        for (QQuickItem *item : items)
            if (item->property("highlighted").toBool())
                return item->property("text").toString();
        return menu ? QStringLiteral("(none)") : QStringLiteral("(closed)");
    }
    // Keys down the open menu until its entry `text` is current, then Return.
    bool chooseByKeys(const QString &name, const QString &text)
    {
        for (int i = 0; i < 6 && menuCurrent(name) != text; ++i) {
            const QString before = menuCurrent(name);
            desktop::xdotool({"key", "Down"});
            desktop::waitUntil([&] { return menuCurrent(name) != before; }, 2000);
        }
        if (menuCurrent(name) != text) {
            qWarning("the keys did not reach \"%s\" (on %s)", qPrintable(text), qPrintable(menuCurrent(name)));
            return false;
        }
        desktop::xdotool({"key", "Return"});
        return desktop::waitUntil([&] { return !openMenu(name); });
    }
    // The detected datum whose text is `text`, as the overlay places it.
    QRectF datumBox(const QString &text) const
    {
        for (const LiveTextBoxModel::Box &box : live()->detected()->boxes())
            if (box.text == text)
                return box.box;
        return {};
    }
    QQuickItem *datumButton(const QString &text) const
    {
        QQuickItem *found = nullptr;
        std::function<void(QQuickItem *)> look = [&](QQuickItem *at) {
            for (QQuickItem *child : at->childItems()) {
                if (child->objectName() == QStringLiteral("detectedBox") && child->property("text").toString() == text)
                    found = child;
                look(child);
            }
        };
        look(picture());
        return found;
    }
    QList<ClipboardItemPtr> stored() const
    {
        return delegate->clipboardMonitor()->persistenceService().fetchAllItems();
    }
    void drag(QPoint from, QPoint to)
    {
        desktop::xdotool({"mousemove", QString::number(from.x()), QString::number(from.y())});
        desktop::xdotool({"mousedown", "1"});
        for (int step = 1; step <= 6; ++step)
            desktop::xdotool({"mousemove", QString::number(from.x() + (to.x() - from.x()) * step / 6),
                              QString::number(from.y() + (to.y() - from.y()) * step / 6)});
        desktop::xdotool({"mouseup", "1"});
    }

private Q_SLOTS:
    void initTestCase()
    {
        opener = std::make_unique<ScopedService<UrlOpener>>(&urls);
        // The window the launch shows is on screen first: shown later, it
        // would be open when the hotkey below comes, which then closes it.
        const QString why = launchFocused();
        QVERIFY2(why.isEmpty(), qPrintable(why));
        // The picture copied in another program, then the window by its hotkey.
        const QImage image = textPicture(written, 760);
        QVERIFY(desktop::xclipSet(textpictures::png(image), QStringLiteral("image/png")));
        QTRY_COMPARE_WITH_TIMEOUT(window()->history()->allCount(), 1, desktop::kWaitMs);
        if (panel()->isVisible()) {
            delegate->closeModalWindow();
            QTRY_VERIFY(!panel()->isVisible());
        }
        QVERIFY(pressHotkey());
        QTRY_VERIFY_WITH_TIMEOUT(panel()->isVisible() && panel()->isActive(), desktop::kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(live(), desktop::kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(live()->hasAnalysis(), 120000);
        QVERIFY2(!wordBox(QStringLiteral("Quarterly")).isNull(), "the words to drag over were not recognised");
    }
    void cleanupTestCase()
    {
        terminate();
        opener.reset();
    }

    // Begun just before the first word, as a user starts a selection, the
    // first drag selects the words; Ctrl+C copies them, not the picture.
    void firstDragSelectsTheWordsAndCtrlCCopiesThem()
    {
        QVERIFY(!live()->hasSelection());
        const QRectF first = wordBox(QStringLiteral("Quarterly")), last = wordBox(QStringLiteral("ready"));
        const QPoint start = onScreen(first, {-0.08, 0.5}), end = onScreen(last, {0.7, 0.5});
        drag(start, end);
        QTRY_COMPARE(live()->selectedText(), QStringLiteral("Quarterly invoice ready"));

        const qsizetype before = stored().size();
        desktop::xdotool({"key", "--clearmodifiers", "ctrl+c"});
        QTRY_COMPARE_WITH_TIMEOUT(QString::fromUtf8(desktop::xclipGet()), QStringLiteral("Quarterly invoice ready"),
                                  10000);
        // The store holds the words as a new text clip; the picture is not copied again.
        QTRY_COMPARE_WITH_TIMEOUT(stored().size(), before + 1, desktop::kWaitMs);
        QCOMPARE(stored().first()->clipboardType(), ClipboardType::plainText);
        QCOMPARE(stored().first()->getContentAsString(), QStringLiteral("Quarterly invoice ready"));
    }

    // The web address, the e-mail address and the phone number are underlined.
    void theDataInThePictureAreMarked()
    {
        QTRY_COMPARE(markedData(), (QStringList{QStringLiteral("Link: https://127.0.0.1:8080/pay"),
                                                QStringLiteral("Email Address: billing@example.org"),
                                                QStringLiteral("Phone Number: +1 555 123 4567")}));
    }

    // A click on the address offers to open it: the desktop's handler is
    // asked for it.
    void aClickOnTheAddressOpensIt()
    {
        const QRectF link = datumBox(QStringLiteral("https://127.0.0.1:8080/pay"));
        QVERIFY(!link.isNull());
        const QPoint at = onScreen(link);
        desktop::xdotool({"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
        QTRY_COMPARE(menuEntries(QStringLiteral("detectedMenu")),
                     (QStringList{QStringLiteral("Open Link"), QStringLiteral("Copy Link")}));
        QQuickItem *open = menuItems(QStringLiteral("detectedMenu")).first();
        clickOnScreen(open);
        QTRY_COMPARE(urls.opened, QList<QUrl>{QUrl(QStringLiteral("https://127.0.0.1:8080/pay"))});
        QTRY_VERIFY(!openMenu(QStringLiteral("detectedMenu")));
    }

    // By the keys alone: Tab reaches the e-mail address, Return opens its
    // actions on the first, lit; Up goes round to the last, and Return
    // copies it.
    void theKeysReachADatumAndCopyIt()
    {
        QQuickItem *mail = datumButton(QStringLiteral("billing@example.org"));
        QVERIFY(mail);
        for (int i = 0; i < 80 && !mail->hasActiveFocus(); ++i) {
            QQuickItem *before = root()->window()->activeFocusItem();
            desktop::xdotool({"key", "Tab"});
            desktop::waitUntil([&] { return root()->window()->activeFocusItem() != before; }, 2000);
        }
        QVERIFY2(mail->hasActiveFocus(), "Tab does not reach the e-mail address");
        QVERIFY(findItem(mail, QStringLiteral("focusRing"))->isVisible());
        desktop::xdotool({"key", "Return"});
        QTRY_COMPARE(menuEntries(QStringLiteral("detectedMenu")),
                     (QStringList{QStringLiteral("New Email"), QStringLiteral("Copy Email Address")}));
        QTRY_COMPARE(menuCurrent(QStringLiteral("detectedMenu")), QStringLiteral("New Email"));
        desktop::xdotool({"key", "Up"});
        QTRY_COMPARE(menuCurrent(QStringLiteral("detectedMenu")), QStringLiteral("Copy Email Address"));
        desktop::xdotool({"key", "Return"});
        QTRY_VERIFY(!openMenu(QStringLiteral("detectedMenu")));
        QTRY_COMPARE_WITH_TIMEOUT(QString::fromUtf8(desktop::xclipGet()), QStringLiteral("billing@example.org"), desktop::kWaitMs);
        QVERIFY(urls.opened.size() == 1);
    }

    // A screen reader presses the phone number and its menu's entry.
    void aScreenReaderCopiesThePhoneNumber()
    {
        atspi::Query number;
        number.role = QStringLiteral("push button");
        number.name = QStringLiteral("Phone Number: +1 555 123 4567");
        QCOMPARE(atspi::doAction(number, QStringLiteral("Press")), QString());
        QTRY_COMPARE(menuEntries(QStringLiteral("detectedMenu")), QStringList{QStringLiteral("Copy Phone Number")});
        atspi::Query copy;
        copy.role = QStringLiteral("menu item");
        copy.name = QStringLiteral("Copy Phone Number");
        QCOMPARE(atspi::doAction(copy, QStringLiteral("Press")), QString());
        QTRY_COMPARE_WITH_TIMEOUT(QString::fromUtf8(desktop::xclipGet()), QStringLiteral("+1 555 123 4567"), desktop::kWaitMs);
    }

    // "Select Line" from the menu of a right-click, and from the Menu key
    // after a drag over part of a line.
    void aWholeLineIsSelectedFromTheMenu()
    {
        desktop::xdotool({"key", "Escape"});
        const QPoint onInvoice = onScreen(wordBox(QStringLiteral("invoice")));
        desktop::xdotool({"mousemove", QString::number(onInvoice.x()), QString::number(onInvoice.y()), "click", "3"});
        QTRY_COMPARE(menuEntries(QStringLiteral("textMenu")),
                     (QStringList{QStringLiteral("Copy"), QStringLiteral("Select Line"), QStringLiteral("Select All")}));
        clickOnScreen(menuItems(QStringLiteral("textMenu")).at(1));
        QTRY_COMPARE(live()->selectedText(), QStringLiteral("Quarterly invoice ready"));

        drag(onScreen(wordBox(QStringLiteral("555"))), onScreen(wordBox(QStringLiteral("123"))));
        QTRY_COMPARE(live()->selectedText(), QStringLiteral("555 123"));
        QVERIFY(!openMenu(QStringLiteral("detectedMenu")));
        desktop::xdotool({"key", "Menu"});
        QTRY_VERIFY(openMenu(QStringLiteral("textMenu")));
        QVERIFY(chooseByKeys(QStringLiteral("textMenu"), QStringLiteral("Select Line")));
        QTRY_COMPARE(live()->selectedText(), QStringLiteral("Call +1 555 123 4567"));
    }
};

QB_ATSPI_DESKTOP_TEST(TestLiveTextDesktop)
#include "tst_livetext_desktop.moc"
