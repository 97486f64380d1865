#include "Desktop.h"
#include "HistoryDesktopTest.h"
#include "QuickItems.h"
#include "TestSupport.h"

#include "MainWindowViewModel.h"
#include "ModalWindowViewModel.h"
#include "ModelContext.h"
#include "Snippet.h"

#include <QQuickItem>

// The running program on a real desktop: a snippet with {{date}} and
// {{clipboard}} is pasted, filled in, into the window that had the focus,
// by Return in the snippets pane and by its quick-paste key.
class TestSnippetsDesktop : public HistoryDesktopTest
{
    Q_OBJECT

    // Opens the window over the snippets pane, from the target window.
    void openSnippetsFrom(desktop::Fixture &target)
    {
        QVERIFY(desktop::waitUntil([&] { return target.activate(); }, desktop::kWaitMs));
        QTRY_VERIFY_WITH_TIMEOUT(!panel() || !panel()->isVisible(), desktop::kWaitMs);
        QVERIFY(pressHotkey());
        QTRY_VERIFY_WITH_TIMEOUT(panel()->isVisible() && panel()->isActive(), desktop::kWaitMs);
        window()->selectSidebar(HistoryStates::SidebarRowCase::SnippetsRow);
        QQuickItem *pane = nullptr;
        QTRY_VERIFY((pane = findItem(root(), QStringLiteral("snippets"))) && pane->isVisible());
    }

    QString snippetId(const QString &title) const
    {
        ModelContext reader(*delegate->modelContainer());
        for (const SnippetPtr &s : reader.fetch<Snippet>())
            if (s->title() == title)
                return s->id().toString(QUuid::WithoutBraces);
        return {};
    }

    // The texts drawn inside an item, in the order of the item tree, joined.
    static QString drawnText(QQuickItem *item)
    {
        QString out;
        for (QQuickItem *child : item->childItems()) {
            if (!child->isVisible())
                continue;
            if (child->inherits("QQuickText"))
                out += child->property("text").toString();
            out += drawnText(child);
        }
        return out;
    }

private Q_SLOTS:
    void initTestCase()
    {
        const QString launched = launchShown();
        QVERIFY2(launched.isEmpty(), qPrintable(launched));
        QVERIFY(delegate->isHotkeyRegistered(AppDelegate::mainHotkeyId));

        ModelContext writer(*delegate->modelContainer());
        writer.insert(std::make_shared<Snippet>(QStringLiteral("Greeting"),
                                                QStringLiteral("Dear {{clipboard}}, today is {{date}}."), QString(),
                                                std::nullopt));
        writer.insert(std::make_shared<Snippet>(QStringLiteral("Quick"), QStringLiteral("[{{clipboard}}|{{date}}]"),
                                                QStringLiteral("Keys"), 0));
        writer.save();
    }
    void cleanupTestCase()
    {
        terminate();
    }

    void returnPastesTheSelectedSnippetFilledIn()
    {
        // Another application copied a name.
        QVERIFY(desktop::xclipSet("Ada"));
        desktop::Fixture target({"Snippet Target", "qbsnippet", {}});
        QVERIFY(target.started());
        openSnippetsFrom(target);

        // Groups by name: "Keys" before "Uncategorized"; choose the greeting.
        MainWindowViewModel *history = window()->history();
        QVERIFY(history);
        QString greeting;
        {
            ModelContext reader(*delegate->modelContainer());
            for (const SnippetPtr &s : reader.fetch<Snippet>())
                if (s->title() == u"Greeting")
                    greeting = s->id().toString(QUuid::WithoutBraces);
        }
        window()->panes()->snippets()->select(greeting);
        desktop::xdotool({"key", "Return"});

        QTRY_VERIFY_WITH_TIMEOUT(!panel()->isVisible(), desktop::kWaitMs);
        const QString expected = QStringLiteral("Dear Ada, today is %1.").arg(Snippet::dateText(QDateTime::currentDateTime()));
        QVERIFY2(target.waitForText(expected, 10000), qPrintable(target.text()));
        // The clipboard now holds the pasted text, written by the program.
        QCOMPARE(QString::fromUtf8(desktop::xclipGet()), expected);
    }

    void quickPasteKeyPastesTheSnippetInItsSlot()
    {
        QVERIFY(desktop::xclipSet("Grace"));
        desktop::Fixture target({"Quick Target", "qbquick", {}});
        QVERIFY(target.started());
        openSnippetsFrom(target);

        desktop::xdotool({"key", "--clearmodifiers", "ctrl+shift+1"});
        QTRY_VERIFY_WITH_TIMEOUT(!panel()->isVisible(), desktop::kWaitMs);
        const QString expected = QStringLiteral("[Grace|%1]").arg(Snippet::dateText(QDateTime::currentDateTime()));
        QVERIFY2(target.waitForText(expected, 10000), qPrintable(target.text()));
    }

    // Text the detectors take for a secret shows in "Pastes as" as it is
    // pasted, not masked.
    void thePreviewShowsWhatThePasteInserts()
    {
        QVERIFY(desktop::xclipSet("CLIPVALUE-42"));
        desktop::Fixture target({"Preview Target", "qbpreview", {}});
        QVERIFY(target.started());
        openSnippetsFrom(target);
        window()->panes()->snippets()->select(snippetId(QStringLiteral("Greeting")));

        const QString expected =
            QStringLiteral("Dear CLIPVALUE-42, today is %1.").arg(Snippet::dateText(QDateTime::currentDateTime()));
        QQuickItem *card = nullptr;
        QTRY_VERIFY((card = findItem(root(), QStringLiteral("previewCard"))) && card->isVisible());
        QTRY_COMPARE(drawnText(card), QStringLiteral("Pastes as") + QStringLiteral("Clipboard now: CLIPVALUE-42") + expected);

        desktop::xdotool({"key", "Return"});
        QTRY_VERIFY_WITH_TIMEOUT(!panel()->isVisible(), desktop::kWaitMs);
        QVERIFY2(target.waitForText(expected, 10000), qPrintable(target.text()));
    }

    // The Copy button shows Ctrl+C: the key copies the selected snippet,
    // filled in, wherever the focus is in the window, and the window stays.
    void ctrlCCopiesTheSelectedSnippet_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::newRow("window search field") << QString();
        QTest::newRow("snippet search field") << QStringLiteral("snippetSearch");
    }
    void ctrlCCopiesTheSelectedSnippet()
    {
        QFETCH(QString, focus);
        QVERIFY(desktop::xclipSet("Lin"));
        desktop::Fixture target({"Copy Target", "qbsnippetcopy", {}});
        QVERIFY(target.started());
        openSnippetsFrom(target);

        // A click on the snippet's row selects it; another on a field focuses that.
        QQuickItem *pane = findItem(root(), QStringLiteral("snippets"));
        QQuickItem *title = nullptr;
        QTRY_VERIFY(title = shownText(pane, QStringLiteral("Greeting")));
        clickOnScreen(title);
        QTRY_COMPARE(window()->panes()->snippets()->selectedId(), snippetId(QStringLiteral("Greeting")));
        if (!focus.isEmpty()) {
            QQuickItem *field = findItem(pane, focus);
            QVERIFY(field && field->isVisible());
            clickOnScreen(field);
            QTRY_VERIFY(field->hasActiveFocus());
        }

        desktop::xdotool({"key", "ctrl+c"});
        const QString expected = QStringLiteral("Dear Lin, today is %1.").arg(Snippet::dateText(QDateTime::currentDateTime()));
        QTRY_COMPARE_WITH_TIMEOUT(QString::fromUtf8(desktop::xclipGet()), expected, desktop::kWaitMs);
        QVERIFY(panel()->isVisible());
        QCOMPARE(desktop::activeWindow(), quint64(panel()->winId()));
        desktop::xdotool({"key", "Escape"});
        QTRY_VERIFY(!panel()->isVisible());
    }

private:
    static QQuickItem *shownText(QQuickItem *item, const QString &text)
    {
        for (QQuickItem *child : item->childItems()) {
            if (!child->isVisible())
                continue;
            if (child->inherits("QQuickText") && child->property("text").toString() == text)
                return child;
            if (QQuickItem *found = shownText(child, text))
                return found;
        }
        return nullptr;
    }
};

QB_DESKTOP_TEST(TestSnippetsDesktop)
#include "tst_snippets_desktop.moc"
