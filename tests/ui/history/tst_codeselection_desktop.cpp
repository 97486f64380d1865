#include "Desktop.h"
#include "HistoryDesktopTest.h"
#include "QuickItems.h"
#include "TestSupport.h"

#include "CodeBlockViewModel.h"
#include "CodeColorCache.h"
#include "CodeDetector.h"
#include "CodeHighlighter.h"
#include "CodeText.h"
#include "MainWindowViewModel.h"
#include "ModalWindowViewModel.h"

#include <QQuickItem>

// The history window's detail pane while the user moves from one code clip
// to another: the highlighter is asked once, for the new text in its own
// language, unless the colours of that text are still cached (the first copy
// into an empty history is selected and shown at once); no text is ever sent
// with the other clip's language or none.
class CodeSelectionDesktopTest : public HistoryDesktopTest
{
    Q_OBJECT

    using Job = QPair<QString, QString>;  // text, highlight.js language
    QList<Job> m_jobs;

    CodeBlockViewModel *codeView() const
    {
        QQuickItem *view = findItem(root(), QStringLiteral("codePreview"));
        return view && view->isVisible() ? view->property("model").value<CodeBlockViewModel *>() : nullptr;
    }
    // The code view shows `code`, coloured.
    bool showsColoured(const QString &code) const
    {
        CodeBlockViewModel *model = codeView();
        return model && model->document() && model->document()->textDocument()->toPlainText() == code
               && model->highlighted();
    }

private Q_SLOTS:
    void initTestCase()
    {
        CodeHighlighter::shared().setJobObserver([this](const QString &code, const QString &language) {
            m_jobs.append({code, language});
        });
        const QString launched = launchShown();
        QVERIFY2(launched.isEmpty(), qPrintable(launched));
    }
    void cleanupTestCase()
    {
        terminate();
        CodeHighlighter::shared().setJobObserver({});
    }

    void anotherCodeClipIsHighlightedOnceInItsLanguage_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("Python, then Rust")
            << QStringLiteral("def fibonacci(n):\n    a, b = 0, 1\n    for _ in range(n):\n        a, b = b, a + b\n    return a")
            << QStringLiteral("fn main() {\n    let words = vec![\"apple\", \"banana\"];\n    for (i, w) in words.iter().enumerate() {\n"
                              "        println!(\"{}: {}\", i, w);\n    }\n}");
        QTest::newRow("SQL, then Go")
            << QStringLiteral("SELECT name, COUNT(*) AS orders\nFROM customers c\nJOIN orders o ON o.customer_id = c.id\n"
                              "GROUP BY name\nORDER BY orders DESC;")
            << QStringLiteral("package main\n\nimport \"fmt\"\n\nfunc main() {\n    ch := make(chan int)\n"
                              "    go func() { ch <- 42 }()\n    fmt.Println(<-ch)\n}");
    }

    void anotherCodeClipIsHighlightedOnceInItsLanguage()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        const std::optional<CodeLanguage> firstLanguage = CodeDetector::detectFromContent(first);
        const std::optional<CodeLanguage> secondLanguage = CodeDetector::detectFromContent(second);
        QVERIFY(firstLanguage && secondLanguage && firstLanguage != secondLanguage);

        m_jobs.clear();
        // Both copied in another X client; the first one, newest, on top.
        MainWindowViewModel *history = window()->history();
        for (const QString &code : {second, first}) {
            if (panel()->isVisible()) {
                copyToTop(code.toUtf8());
                continue;
            }
            const int before = history->allCount();
            QVERIFY(desktop::xclipSet(code.toUtf8()));
            QTRY_COMPARE_WITH_TIMEOUT(history->allCount(), before + 1, desktop::kWaitMs);
        }

        if (!panel()->isVisible() || !panel()->isActive())
            QVERIFY(pressHotkey());
        QTRY_VERIFY_WITH_TIMEOUT(panel()->isVisible() && panel()->isActive(), desktop::kWaitMs);
        // A click on the top row selects the first one.
        QQuickItem *row = nullptr;
        QTRY_VERIFY((row = findShown(root(), QStringLiteral("row0"))));
        clickOnScreen(row);
        QTRY_COMPARE(history->selectedIndex(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(showsColoured(first), 30000);

        const QString firstText = CodeText::prepare(first, 400, 1000);
        const QString secondText = CodeText::prepare(second, 400, 1000);
        const bool secondCached =
            CodeColorCache::order().contains(CodeColorCache::Key::forText(secondText, secondLanguage));
        const qsizetype jobsBefore = m_jobs.size();
        desktop::xdotool({"key", "Down"});
        QTRY_COMPARE(history->selectedIndex(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(showsColoured(second), 30000);
        const QList<Job> expected = secondCached ? QList<Job>() : QList<Job>{{secondText, secondLanguage->hljsName()}};
        QCOMPARE(m_jobs.mid(jobsBefore), expected);
        for (const Job &job : std::as_const(m_jobs)) {
            QVERIFY2(job.first == firstText || job.first == secondText, qPrintable(job.first));
            QCOMPARE(job.second, (job.first == firstText ? firstLanguage : secondLanguage)->hljsName());
        }
    }

    void codeShownAfterTheLetGoIsColoured_data()
    {
        QTest::addColumn<bool>("released");  // hidden long enough to let its history go too
        QTest::newRow("hidden") << false;
        QTest::newRow("hidden for long") << true;
    }
    // Hidden, the window lets the highlighter go (it holds megabytes);
    // opened again, the new code clip the user picks is coloured.
    void codeShownAfterTheLetGoIsColoured()
    {
        QFETCH(bool, released);
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_');
        const QString before = QStringLiteral("def before_%1(values):\n    return [v * 2 for v in values]").arg(tag);
        const QString after = QStringLiteral("def after_%1(items):\n    for item in items:\n"
                                             "        print(item)\n    return len(items)").arg(tag);
        MainWindowViewModel *history = window()->history();
        if (!panel()->isVisible() || !panel()->isActive())
            QVERIFY(pressHotkey());
        QTRY_VERIFY_WITH_TIMEOUT(panel()->isVisible() && panel()->isActive(), desktop::kWaitMs);
        copyToTop(before.toUtf8());
        QQuickItem *row = nullptr;
        QTRY_VERIFY((row = findShown(root(), QStringLiteral("row0"))));
        clickOnScreen(row);
        QTRY_COMPARE(history->selectedIndex(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(showsColoured(before), 30000);
        QVERIFY(CodeHighlighter::shared().isLoaded());

        if (released)
            window()->setReleaseDelay(100);
        desktop::xdotool({"key", "Escape"});
        QTRY_VERIFY_WITH_TIMEOUT(!panel()->isVisible(), desktop::kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!CodeHighlighter::shared().isLoaded(), desktop::kWaitMs);
        if (released)
            QTRY_VERIFY_WITH_TIMEOUT(history->isReleased(), desktop::kWaitMs);
        window()->setReleaseDelay(ModalWindowViewModel::defaultReleaseDelayMs);
        QCOMPARE(history->isReleased(), released);

        const int count = history->allCount();
        QVERIFY(desktop::xclipSet(after.toUtf8()));
        QTRY_COMPARE_WITH_TIMEOUT(history->allCount(), count + 1, desktop::kWaitMs);
        QVERIFY(pressHotkey());
        QTRY_VERIFY_WITH_TIMEOUT(panel()->isVisible() && panel()->isActive(), desktop::kWaitMs);
        QTRY_VERIFY((row = findShown(root(), QStringLiteral("row0"))));
        clickOnScreen(row);
        QTRY_COMPARE(history->selectedIndex(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(showsColoured(after), 30000);
    }
};

QB_DESKTOP_TEST(CodeSelectionDesktopTest)

#include "tst_codeselection_desktop.moc"
