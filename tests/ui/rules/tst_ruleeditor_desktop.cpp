#include "SettingsDesktopSupport.h"
#include "KeyboardDesktop.h"
#include "QuickItems.h"
#include "TestSupport.h"

#include "AppSettings.h"
#include "ClipboardMonitor.h"

#include <QQmlEngine>

using keyboard::findShown;
using keyboard::press;
using settingsdesktop::clickAt;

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
    // The rows of conditions and actions, which name their controls.
    static QRegularExpression rows() { return QRegularExpression(QStringLiteral("^(condition|action)\\d+$")); }
    // The focused control's name, after its row's ("condition0/remove").
    QString focusedName() const { return keyboard::focusedName(settings(), rows()); }

    // Opens a new rule from the pane's "Add rule" button.
    void openEditor()
    {
        delegate->showSettingsWindow();
        QTRY_VERIFY(settings() && settings()->isExposed());
        QTRY_COMPARE_WITH_TIMEOUT(desktop::activeWindow(), quint64(settings()->winId()), desktop::kWaitMs);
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
        QVERIFY(press(QStringLiteral("Return")));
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
        QVERIFY(press(QStringLiteral("ctrl+v")));
        QTRY_COMPARE(sample->property("text").toString(), QStringLiteral("4242 4242 4242 4242"));
        QVERIFY(press(QStringLiteral("x")));
        QTRY_COMPARE(sample->property("text").toString(), QStringLiteral("4242 4242 4242 4242x"));
        QVERIFY(!item(QStringLiteral("menuPanel")));
        QTRY_VERIFY(!item(QStringLiteral("resultHint")));
        QCOMPARE(item(QStringLiteral("characterCount"))->property("text").toString(), QStringLiteral("20 chars"));
    }

    // Each add menu opens beside the button that asked for it (the condition
    // menu below it, the action menu above it where there is room), inside
    // the sheet, tall enough to show every entry of its columns.
    void theAddMenusShowTheirEntries_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("action") << QStringLiteral("addAction");
        QTest::newRow("condition") << QStringLiteral("addCondition");
    }
    void theAddMenusShowTheirEntries()
    {
        QFETCH(QString, button);
        openEditor();
        QQuickItem *add = item(button);
        clickAt(add);
        QQuickItem *panel = nullptr;
        QTRY_VERIFY((panel = item(QStringLiteral("menuPanel"))));
        QTRY_COMPARE(focusedName(), QStringLiteral("filter"));
        const auto frame = [](QQuickItem *i) { return i->mapRectToScene(QRectF(0, 0, i->width(), i->height())); };
        const QRectF buttonFrame = frame(add);
        const QRectF panelFrame = frame(panel);
        const QString where = QStringLiteral("button %1–%2, menu %3–%4")
                                  .arg(buttonFrame.top()).arg(buttonFrame.bottom())
                                  .arg(panelFrame.top()).arg(panelFrame.bottom());
        QVERIFY2(frame(settings()->contentItem()).contains(panelFrame), qPrintable(where));
        if (button == u"addCondition")
            QVERIFY2(panelFrame.top() >= buttonFrame.bottom() - 1 && panelFrame.top() <= buttonFrame.bottom() + 12,
                     qPrintable(where));
        else
            QVERIFY2(panelFrame.top() < buttonFrame.top() && panelFrame.bottom() >= buttonFrame.top() - 12,
                     qPrintable(where));
        for (const QString &name : {QStringLiteral("column0"), QStringLiteral("column1")}) {
            QQuickItem *column = findShown(panel, name);
            if (!column && name == u"column1")
                break;
            QVERIFY2(column, qPrintable(name));
            const QRectF columnFrame = frame(column);
            QVERIFY2(columnFrame.height() > 100 && panelFrame.contains(columnFrame),
                     qPrintable(QStringLiteral("%1: entries %2–%3 in a menu %4–%5")
                                    .arg(name).arg(columnFrame.top()).arg(columnFrame.bottom())
                                    .arg(panelFrame.top()).arg(panelFrame.bottom())));
        }
        QVERIFY(press(QStringLiteral("Escape")));
        QTRY_VERIFY(!item(QStringLiteral("menuPanel")));
        QTRY_COMPARE(focusedName(), button);
        // The next key reaches the button: Space opens its menu again.
        QVERIFY(press(QStringLiteral("space")));
        QTRY_VERIFY(item(QStringLiteral("menuPanel")));
        QTRY_COMPARE(focusedName(), QStringLiteral("filter"));
        QVERIFY(press(QStringLiteral("Escape")));
        QTRY_VERIFY(!item(QStringLiteral("menuPanel")));
        QTRY_COMPARE(focusedName(), button);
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
        QVERIFY(press(QStringLiteral("ctrl+Tab")));
        desktop::xdotool({"type", "--delay", "30", "b"});
        QTRY_COMPARE(sample->property("text").toString(), QStringLiteral("a\tb"));

        QVERIFY(press(QStringLiteral("Tab")));
        QTRY_COMPARE(focusedName(), QStringLiteral("sampleApp"));
        QVERIFY(press(QStringLiteral("shift+Tab")));
        QTRY_VERIFY(sample->hasActiveFocus());
        QVERIFY(press(QStringLiteral("shift+Tab")));
        QTRY_VERIFY(!sample->hasActiveFocus());
        QCOMPARE(sample->property("text").toString(), QStringLiteral("a\tb"));
    }

    // A tag action added by keys takes them in its new tag field, where a
    // comma ends a tag; an action without a value (Pin) leaves them on "Add
    // action". Space on a grip opens its row's menu, Move up dimmed on the
    // first row.
    void anAddedTagActionTakesTheKeys()
    {
        openEditor();
        addFromMenu(QStringLiteral("addAction"), QStringLiteral("pin"));
        clickAt(item(QStringLiteral("addAction")));
        QTRY_COMPARE(focusedName(), QStringLiteral("filter"));
        desktop::xdotool({"type", "--delay", "30", "tag"});
        QVERIFY(press(QStringLiteral("Return")));
        QTRY_VERIFY(!item(QStringLiteral("menuPanel")));
        QTRY_COMPARE(focusedName(), QStringLiteral("action1/tagInput"));
        desktop::xdotool({"type", "--delay", "30", "work,"});
        QTRY_VERIFY(findShownWithText(item(QStringLiteral("action1")), QStringLiteral("work")));
        QCOMPARE(focusedName(), QStringLiteral("action1/tagInput"));

        QVERIFY(tabTo(QStringLiteral("action0/grip")));
        QVERIFY(press(QStringLiteral("space")));
        QQuickItem *moveUp = nullptr;
        QTRY_VERIFY((moveUp = findShownWithText(settings()->contentItem(), QStringLiteral("Move up"))));
        while (moveUp && !moveUp->inherits("QQuickMenuItem"))
            moveUp = moveUp->parentItem();
        QVERIFY(moveUp && !moveUp->isEnabled());
        QVERIFY(press(QStringLiteral("Escape")));
        QTRY_VERIFY(!findShownWithText(settings()->contentItem(), QStringLiteral("Move up")));
        QTRY_COMPARE(focusedName(), QStringLiteral("action0/grip"));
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
                                   QStringLiteral("action0/grip"),
                                   QStringLiteral("action0/remove"),
                                   QStringLiteral("addAction"),
                                   QStringLiteral("sample"),
                                   QStringLiteral("sampleApp"),
                                   QStringLiteral("cancel"),
                                   QStringLiteral("save"),
                                   QStringLiteral("enabled"),
                                   QStringLiteral("name")};
        keyboard::tabCycle(settings(), expected, rows());
    }

    // A condition's pop-up opens with the keys on the entry in force, so
    // that Down moves on from it; the entry chosen is the condition's.
    void aSelectOpensOnItsValue_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("select");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("next");
        // The detector's entry reads longer than the select's title.
        QTest::newRow("detector") << "jwt" << "condition0/detector" << "JSON Web Token (JWT)" << "Credit card";
        QTest::newRow("field") << "length" << "condition0/field" << QString() << QString();
    }
    void aSelectOpensOnItsValue()
    {
        QFETCH(QString, filter);
        QFETCH(QString, select);
        QFETCH(QString, entry);
        QFETCH(QString, next);
        openEditor();
        addFromMenu(QStringLiteral("addCondition"), filter);
        QVERIFY(tabTo(select));
        const auto title = [&] {
            QQuickItem *control = item(select.section(u'/', 0, 0));
            control = control ? findShown(control, select.section(u'/', 1)) : nullptr;
            return control ? control->property("title").toString() : QString();
        };
        const QString before = title();
        QVERIFY(!before.isEmpty());
        if (entry.isEmpty())
            entry = before;
        const auto focusedText = [&] {
            QQuickItem *focused = settings()->activeFocusItem();
            return focused ? focused->property("text").toString() : QString();
        };
        // The pointer is left on "Add condition": out of the way of the
        // menu, whose entry under it would take the keys.
        QVERIFY(desktop::xdotool({"mousemove", "0", "0"}).exitCode == 0);
        QVERIFY(press(QStringLiteral("space")));
        QTRY_COMPARE(focusedText(), entry);
        QVERIFY(settings()->activeFocusItem()->property("highlighted").toBool());
        QVERIFY(press(QStringLiteral("Down")));
        QTRY_VERIFY(focusedText() != entry);
        const QString below = focusedText();
        QVERIFY(press(QStringLiteral("Return")));
        QTRY_COMPARE(focusedName(), select);
        if (next.isEmpty())
            QTRY_COMPARE(title(), below);
        else
            QTRY_COMPARE(title(), next);
    }

    // Presses Tab until the control named `name` has the focus.
    // Tab, each press once the one before has moved the focus (a Tab sent
    // while the last one is still on its way goes one stop too far).
    bool tabTo(const QString &name)
    {
        for (int i = 0; i < 40; ++i) {
            if (focusedName() == name)
                return true;
            if (!focuskeys::press(settings(), QStringLiteral("Tab")))
                return false;
        }
        return focusedName() == name;
    }
    // A popup of the window by object name, or one showing `text` (a tooltip:
    // its words drawn in the window's overlay).
    bool popupShown(const QString &name, const QString &text = {}) const
    {
        if (name.isEmpty())
            return textShown(settings()->contentItem(), text);
        QList<QObject *> objects = settings()->findChildren<QObject *>();
        if (QQmlEngine *engine = qmlEngine(settings()->contentItem()->childItems().value(0)))
            objects += engine->findChildren<QObject *>();
        return std::any_of(objects.cbegin(), objects.cend(), [&](QObject *o) {
            return o->inherits("QQuickPopup") && o->property("visible").toBool() && o->objectName() == name;
        });
    }
    static bool textShown(QQuickItem *item, const QString &text)
    {
        for (QQuickItem *child : item->childItems()) {
            if (!child->isVisible() || child->opacity() == 0)
                continue;
            if (child->inherits("QQuickText") && child->property("text").toString() == text)
                return true;
            if (textShown(child, text))
                return true;
        }
        return false;
    }
    QString actionTitle(int row) const
    {
        QQuickItem *action = item(QStringLiteral("action") + QString::number(row));
        return action ? action->property("title").toString() : QString();
    }

    // The grip of an action takes the focus: Alt+Up and Alt+Down move its
    // row, as its tooltip says, and the focus stays on it. The app chooser
    // and the matches popup give the focus back to what opened them.
    void gripsMoveByKeysAndPopupsGiveTheFocusBack()
    {
        // A clip in the history, for the matches.
        QVERIFY(desktop::xclipSet("rule editor sample clip"));
        const auto stored = [&] {
            for (const ClipboardItemPtr &clip : delegate->clipboardMonitor()->persistenceService().fetchAllItems())
                if (clip->getContentAsString() == QLatin1String("rule editor sample clip"))
                    return true;
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(stored(), desktop::kWaitMs);
        openEditor();
        addFromMenu(QStringLiteral("addAction"), QStringLiteral("pin"));
        addFromMenu(QStringLiteral("addAction"), QStringLiteral("trim"));
        const QString first = actionTitle(0);
        const QString second = actionTitle(1);
        QVERIFY(!first.isEmpty() && !second.isEmpty() && first != second);

        clickAt(item(QStringLiteral("name")));
        QTRY_COMPARE(focusedName(), QStringLiteral("name"));
        QVERIFY(tabTo(QStringLiteral("action1/grip")));
        QVERIFY(findShown(settings()->activeFocusItem(), QStringLiteral("focusRing")));
        QTRY_VERIFY(popupShown({}, QStringLiteral("Drag to reorder (Alt+Up, Alt+Down)")));
        QVERIFY(press(QStringLiteral("alt+Up")));
        QTRY_COMPARE(actionTitle(0), second);
        QCOMPARE(actionTitle(1), first);
        QTRY_COMPARE(focusedName(), QStringLiteral("action0/grip"));
        // Nothing above the first.
        QVERIFY(press(QStringLiteral("alt+Up")));
        QTest::qWait(300);
        QCOMPARE(actionTitle(0), second);
        QVERIFY(press(QStringLiteral("alt+Down")));
        QTRY_COMPARE(actionTitle(0), first);
        QCOMPARE(actionTitle(1), second);
        QTRY_COMPARE(focusedName(), QStringLiteral("action1/grip"));

        // "Choose app…" from the sample's menu, the chooser closed by Escape:
        // the keys are back on the menu's button, which opens it again.
        QVERIFY(tabTo(QStringLiteral("sampleApp")));
        QVERIFY(press(QStringLiteral("space")));
        // It opens on the app in force, lit; Down to the last entry.
        const auto lit = [&] {
            QQuickItem *entry = settings()->activeFocusItem();
            return entry && entry->property("highlighted").toBool() ? entry->property("text").toString() : QString();
        };
        QTRY_VERIFY(!lit().isEmpty());
        for (int i = 0; i < 12 && lit() != u"Choose app…"; ++i) {
            const QString before = lit();
            QVERIFY(press(QStringLiteral("Down")));
            QTRY_VERIFY(lit() != before);
        }
        QCOMPARE(lit(), QStringLiteral("Choose app…"));
        QVERIFY(press(QStringLiteral("Return")));
        QTRY_VERIFY(popupShown(QStringLiteral("appChooser")));
        QVERIFY(press(QStringLiteral("Escape")));
        QTRY_VERIFY(!popupShown(QStringLiteral("appChooser")));
        QVERIFY(item(QStringLiteral("sample")));
        QTRY_COMPARE(focusedName(), QStringLiteral("sampleApp"));
        QVERIFY(press(QStringLiteral("Tab")));
        QTRY_VERIFY(focusedName() != QStringLiteral("sampleApp"));
        QVERIFY(press(QStringLiteral("shift+Tab")));
        QTRY_COMPARE(focusedName(), QStringLiteral("sampleApp"));

        // "Show matches": Escape closes the list only, the button keeps the keys.
        QTRY_VERIFY_WITH_TIMEOUT(item(QStringLiteral("showMatches")), desktop::kWaitMs);
        QVERIFY(tabTo(QStringLiteral("showMatches")));
        QVERIFY(press(QStringLiteral("space")));
        QTRY_VERIFY(popupShown(QStringLiteral("matchesPopup")));
        QVERIFY(press(QStringLiteral("Escape")));
        QTRY_VERIFY(!popupShown(QStringLiteral("matchesPopup")));
        QVERIFY(item(QStringLiteral("sample")));
        QTRY_COMPARE(focusedName(), QStringLiteral("showMatches"));
        QVERIFY(press(QStringLiteral("space")));
        QTRY_VERIFY(popupShown(QStringLiteral("matchesPopup")));
        QVERIFY(press(QStringLiteral("Escape")));
        QTRY_VERIFY(!popupShown(QStringLiteral("matchesPopup")));
        QTRY_COMPARE(focusedName(), QStringLiteral("showMatches"));
    }
};

QB_DESKTOP_TEST(TestRuleEditorKeys)
#include "tst_ruleeditor_desktop.moc"
