#include "../settings/SettingsDesktopSupport.h"
#include "QuickItems.h"
#include "TestSupport.h"

#include "AppSettings.h"

#include <QQuickWindow>
#include <QRegularExpression>

namespace {

using settingsdesktop::clickAt;

QQuickItem *findShown(QQuickItem *root, const QString &name)
{
    if (!root || !root->isVisible())
        return nullptr;
    if (root->objectName() == name)
        return root;
    for (QQuickItem *child : root->childItems())
        if (QQuickItem *found = findShown(child, name))
            return found;
    return nullptr;
}

bool key(const QString &keys)
{
    return desktop::xdotool({"key", "--clearmodifiers", keys}).exitCode == 0;
}

} // namespace

// The rule editor sheet in the running program, driven from the keyboard and
// the pointer as a user does: the sample of the live test takes clicks and
// pastes, Tab passes through it, and Tab visits every control of the sheet.
class TestRuleEditorKeys : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    std::unique_ptr<AppDelegate> delegate;

    AppWindow *settings() const { return delegate->settingsWindow(); }
    QQuickItem *item(const QString &name) const { return findShown(settings()->contentItem(), name); }
    QQuickItem *focused() const { return settings()->activeFocusItem(); }
    // The object name of the focused item, or of its nearest named ancestor,
    // after the name of the condition or action row it is in.
    QString focusedName() const
    {
        static const QRegularExpression rowName(QStringLiteral("^(condition|action)\\d+$"));
        QString name;
        for (QQuickItem *at = focused(); at; at = at->parentItem()) {
            if (name.isEmpty())
                name = at->objectName();
            else if (rowName.match(at->objectName()).hasMatch())
                return at->objectName() + u'/' + name;
        }
        return name;
    }

    // Opens a new rule from the pane's "Add rule" button.
    void openEditor()
    {
        delegate->showSettingsWindow();
        QTRY_VERIFY(settings() && settings()->isExposed());
        QTRY_COMPARE_WITH_TIMEOUT(desktop::activeWindow(), quint64(settings()->winId()), 10000);
        QQuickItem *add = nullptr;
        QTRY_VERIFY((add = item(QStringLiteral("addRule"))));
        clickAt(add);
        QTRY_VERIFY(item(QStringLiteral("sample")));
        QTRY_COMPARE(focusedName(), QStringLiteral("name"));
    }
    void closeEditor()
    {
        if (QQuickItem *cancel = item(QStringLiteral("cancel")))
            clickAt(cancel);
        QTRY_VERIFY(!item(QStringLiteral("ruleEditorSheet")) && !item(QStringLiteral("sample")));
    }
    // Adds the first entry of an add menu that matches `filter`, by keys.
    void addFromMenu(const QString &button, const QString &filter)
    {
        clickAt(item(button));
        QTRY_COMPARE(focusedName(), QStringLiteral("filter"));
        desktop::xdotool({"type", "--delay", "30", filter});
        QVERIFY(key(QStringLiteral("Return")));
        QTRY_VERIFY(!item(QStringLiteral("menuPanel")));
        QTRY_COMPARE(focusedName(), button);
    }

private Q_SLOTS:
    void initTestCase()
    {
        delegate = settingsdesktop::launch(dir, SettingsTab::rules);
        QVERIFY(delegate);
    }
    void cleanupTestCase()
    {
        AppSettings::shared().reset();
        delegate->applicationWillTerminate();
        delegate.reset();
    }
    void cleanup()
    {
        if (delegate && settings() && item(QStringLiteral("sample")))
            closeEditor();
    }

    // A click in the sample box puts the caret there, whatever had the focus
    // before; Ctrl+V then pastes the clipboard into the sample, and the
    // result box follows it.
    void clickInTheSamplePastesThere_data()
    {
        QTest::addColumn<QString>("before");
        QTest::newRow("name field") << QString();
        QTest::newRow("after the action menu") << QStringLiteral("addAction");
        QTest::newRow("after the condition menu") << QStringLiteral("addCondition");
    }
    void clickInTheSamplePastesThere()
    {
        QFETCH(QString, before);
        openEditor();
        if (before == u"addAction")
            addFromMenu(before, QStringLiteral("pin"));
        else if (before == u"addCondition")
            addFromMenu(before, QStringLiteral("text"));

        QVERIFY(desktop::xclipSet("4242 4242 4242 4242"));
        QQuickItem *sample = item(QStringLiteral("sample"));
        clickAt(sample);
        QTRY_VERIFY2(sample->hasActiveFocus(), qPrintable(focusedName()));
        QVERIFY(key(QStringLiteral("ctrl+v")));
        QTRY_COMPARE(sample->property("text").toString(), QStringLiteral("4242 4242 4242 4242"));
        QVERIFY(key(QStringLiteral("x")));
        QTRY_COMPARE(sample->property("text").toString(), QStringLiteral("4242 4242 4242 4242x"));
        QVERIFY(!item(QStringLiteral("menuPanel")));
        QTRY_VERIFY(!item(QStringLiteral("resultHint")));
        QCOMPARE(item(QStringLiteral("characterCount"))->property("text").toString(), QStringLiteral("20 chars"));
    }

    // Tab and Shift+Tab pass through the sample like any field; Ctrl+Tab
    // types a tab into it.
    void tabPassesThroughTheSample()
    {
        openEditor();
        QQuickItem *sample = item(QStringLiteral("sample"));
        clickAt(sample);
        QTRY_VERIFY(sample->hasActiveFocus());
        desktop::xdotool({"type", "--delay", "30", "a"});
        QVERIFY(key(QStringLiteral("ctrl+Tab")));
        desktop::xdotool({"type", "--delay", "30", "b"});
        QTRY_COMPARE(sample->property("text").toString(), QStringLiteral("a\tb"));

        QVERIFY(key(QStringLiteral("Tab")));
        QTRY_COMPARE(focusedName(), QStringLiteral("sampleApp"));
        QVERIFY(key(QStringLiteral("shift+Tab")));
        QTRY_VERIFY(sample->hasActiveFocus());
        QVERIFY(key(QStringLiteral("shift+Tab")));
        QTRY_VERIFY(!sample->hasActiveFocus());
        QCOMPARE(sample->property("text").toString(), QStringLiteral("a\tb"));
    }

    // From the name field Tab visits every control in reading order, each
    // with the focus shown, and comes back to the name field; Shift+Tab
    // walks the same way back.
    void tabVisitsEveryControl()
    {
        openEditor();
        addFromMenu(QStringLiteral("addCondition"), QStringLiteral("text"));
        addFromMenu(QStringLiteral("addAction"), QStringLiteral("pin"));
        clickAt(item(QStringLiteral("name")));
        QTRY_COMPARE(focusedName(), QStringLiteral("name"));

        const QStringList expected{QStringLiteral("all"),
                                   QStringLiteral("any"),
                                   QStringLiteral("condition0/field"),
                                   QStringLiteral("condition0/operator"),
                                   QStringLiteral("condition0/textValue"),
                                   QStringLiteral("condition0/remove"),
                                   QStringLiteral("addCondition"),
                                   QStringLiteral("action0/remove"),
                                   QStringLiteral("addAction"),
                                   QStringLiteral("sample"),
                                   QStringLiteral("sampleApp"),
                                   QStringLiteral("cancel"),
                                   QStringLiteral("save"),
                                   QStringLiteral("enabled"),
                                   QStringLiteral("name")};
        QStringList visited;
        for (int i = 0; i < expected.size(); ++i) {
            QVERIFY(key(QStringLiteral("Tab")));
            QTRY_VERIFY(focusedName() != (visited.isEmpty() ? QStringLiteral("name") : visited.last()));
            visited << focusedName();
            QQuickItem *ring = findShown(focused(), QStringLiteral("focusRing"));
            const bool field = focused()->inherits("QQuickTextInput") || focused()->inherits("QQuickTextEdit");
            QVERIFY2(ring || field, qPrintable(u"no focus shown on " + visited.last()));
        }
        QVERIFY2(visited == expected, qPrintable(visited.join(u", ")));

        QStringList back;
        for (int i = 0; i < expected.size(); ++i) {
            const QString from = focusedName();
            QVERIFY(key(QStringLiteral("shift+Tab")));
            QTRY_VERIFY(focusedName() != from);
            back.prepend(focusedName());
        }
        back.removeFirst();
        back << QStringLiteral("name");
        QVERIFY2(back == expected, qPrintable(back.join(u", ")));
    }
};

QB_DESKTOP_TEST(TestRuleEditorKeys)
#include "tst_ruleeditor_desktop.moc"
