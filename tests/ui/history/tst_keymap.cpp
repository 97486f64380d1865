#include "TestSupport.h"

#include "HistoryKeyMap.h"

#include <QTest>

using HistoryKeyMap::Action;
using HistoryKeyMap::Command;
using HistoryKeyMap::State;

Q_DECLARE_METATYPE(HistoryKeyMap::State)
Q_DECLARE_METATYPE(HistoryKeyMap::Action)

namespace {

constexpr int ctrl = Qt::ControlModifier;
constexpr int shift = Qt::ShiftModifier;
constexpr int ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;

// The list and detail columns with a page of five clips, the second selected.
State list()
{
    State s;
    s.columns = true;
    s.shownCount = 5;
    s.hasSelection = true;
    return s;
}

State snippets(bool selected)
{
    State s = list();
    s.columns = false;
    s.snippets = true;
    s.hasSelection = false;
    s.snippetSelected = selected;
    s.itemShortcutsEnabled = false;
    return s;
}

State merging(bool tickedListed)
{
    State s = list();
    s.multiSelect = true;
    s.tickedListed = tickedListed;
    s.itemShortcutsEnabled = false;
    return s;
}

template <typename Change>
State with(State s, Change change)
{
    change(s);
    return s;
}

} // namespace

// The window's key table: a key press and the window's state in, a command out.
class TestHistoryKeyMap : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void forKey_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("scanCode");
        QTest::addColumn<State>("state");
        QTest::addColumn<Action>("action");
        const auto does = [](Command c, int argument = -1) { return Action{c, argument}; };
        const Action none = does(Command::notHandled);

        QTest::newRow("down") << int(Qt::Key_Down) << 0 << 0 << list() << does(Command::moveDown);
        QTest::newRow("up, keypad") << int(Qt::Key_Up) << int(Qt::KeypadModifier) << 0 << list()
                                    << does(Command::moveUp);
        QTest::newRow("ctrl+down is not the list's") << int(Qt::Key_Down) << ctrl << 0 << list() << none;
        QTest::newRow("return pastes") << int(Qt::Key_Return) << 0 << 0 << list() << does(Command::paste);
        QTest::newRow("shift+return pastes plain") << int(Qt::Key_Return) << shift << 0 << list()
                                                   << does(Command::pastePlain);
        QTest::newRow("return without a selection is taken")
            << int(Qt::Key_Return) << 0 << 0 << with(list(), [](State &s) { s.hasSelection = false; })
            << does(Command::handled);
        QTest::newRow("return in multi-selection is taken") << int(Qt::Key_Return) << 0 << 0 << merging(true)
                                                             << does(Command::handled);
        QTest::newRow("return pastes the snippet") << int(Qt::Key_Return) << 0 << 0 << snippets(true)
                                                   << does(Command::pasteSnippet);
        QTest::newRow("return without a snippet is taken") << int(Qt::Key_Return) << 0 << 0 << snippets(false)
                                                           << does(Command::handled);
        QTest::newRow("space opens quick look") << int(Qt::Key_Space) << 0 << 0 << list()
                                                << does(Command::toggleQuickLook);
        QTest::newRow("space in the search field is typed")
            << int(Qt::Key_Space) << 0 << 0 << with(list(), [](State &s) { s.searchFocused = true; }) << none;
        QTest::newRow("space on the snippets pane") << int(Qt::Key_Space) << 0 << 0 << snippets(true) << none;
        QTest::newRow("space ticks the selected row in multi-selection")
            << int(Qt::Key_Space) << 0 << 0 << merging(false) << does(Command::tickSelected);
        QTest::newRow("shift+space ticks the range")
            << int(Qt::Key_Space) << int(Qt::ShiftModifier) << 0 << merging(false) << does(Command::tickRange);
        QTest::newRow("space in the search field is typed in multi-selection")
            << int(Qt::Key_Space) << 0 << 0 << with(merging(false), [](State &s) { s.searchFocused = true; }) << none;
        QTest::newRow("escape closes quick look first")
            << int(Qt::Key_Escape) << 0 << 0
            << with(merging(true), [](State &s) { s.quickLookShown = true; }) << does(Command::closeQuickLook);
        QTest::newRow("escape ends multi-selection") << int(Qt::Key_Escape) << 0 << 0 << merging(false)
                                                     << does(Command::exitMultiSelect);
        QTest::newRow("escape closes the window") << int(Qt::Key_Escape) << 0 << 0 << list()
                                                  << does(Command::closeWindow);
        QTest::newRow("ctrl+1 pastes the first shown") << int(Qt::Key_1) << ctrl << 0 << list()
                                                       << does(Command::pasteAt, 0);
        QTest::newRow("ctrl+5 pastes the fifth") << int(Qt::Key_5) << ctrl << 0 << list()
                                                 << does(Command::pasteAt, 4);
        QTest::newRow("ctrl+6 beyond the page") << int(Qt::Key_6) << ctrl << 0 << list() << none;
        QTest::newRow("ctrl+1 off the columns")
            << int(Qt::Key_1) << ctrl << 0 << with(list(), [](State &s) { s.columns = false; }) << none;
        QTest::newRow("plain 1 is typed") << int(Qt::Key_1) << 0 << 0 << list() << none;
        QTest::newRow("ctrl+f") << int(Qt::Key_F) << ctrl << 0 << list() << does(Command::focusSearch);
        QTest::newRow("ctrl+comma") << int(Qt::Key_Comma) << ctrl << 0 << list() << does(Command::openSettings);
        QTest::newRow("ctrl+c copies the clip") << int(Qt::Key_C) << ctrl << 0 << list()
                                                << does(Command::copyItem);
        QTest::newRow("ctrl+shift+c copies plain") << int(Qt::Key_C) << ctrlShift << 0 << list()
                                                   << does(Command::copyItemAsPlainText);
        QTest::newRow("ctrl+e") << int(Qt::Key_E) << ctrl << 0 << list() << does(Command::editItem);
        QTest::newRow("ctrl+p") << int(Qt::Key_P) << ctrl << 0 << list() << does(Command::togglePin);
        QTest::newRow("ctrl+backspace") << int(Qt::Key_Backspace) << ctrl << 0 << list()
                                        << does(Command::deleteItem);
        QTest::newRow("alt+c is nothing") << int(Qt::Key_C) << int(Qt::AltModifier) << 0 << list() << none;
        QTest::newRow("ctrl+c copies quick look's selection")
            << int(Qt::Key_C) << ctrl << 0
            << with(list(), [](State &s) { s.quickLookShown = s.quickLookHasSelection = true; })
            << does(Command::copyQuickLookSelection);
        QTest::newRow("ctrl+c in quick look without a selection copies the clip")
            << int(Qt::Key_C) << ctrl << 0 << with(list(), [](State &s) { s.quickLookShown = true; })
            << does(Command::copyItem);
        QTest::newRow("ctrl+c copies the ticked") << int(Qt::Key_C) << ctrl << 0 << merging(true)
                                                  << does(Command::copyTicked);
        QTest::newRow("ctrl+backspace deletes the ticked") << int(Qt::Key_Backspace) << ctrl << 0 << merging(true)
                                                           << does(Command::deleteTicked);
        QTest::newRow("ctrl+c with nothing ticked listed") << int(Qt::Key_C) << ctrl << 0 << merging(false)
                                                           << none;
        QTest::newRow("ctrl+e in multi-selection") << int(Qt::Key_E) << ctrl << 0 << merging(true) << none;
        QTest::newRow("ctrl+c copies the snippet") << int(Qt::Key_C) << ctrl << 0 << snippets(true)
                                                   << does(Command::copySnippet);
        QTest::newRow("ctrl+c without a snippet") << int(Qt::Key_C) << ctrl << 0 << snippets(false) << none;
        QTest::newRow("ctrl+shift+3 pastes slot 2") << int(Qt::Key_3) << ctrlShift << 0 << snippets(false)
                                                    << does(Command::pasteSnippetSlot, 2);
        QTest::newRow("ctrl+shift+# (US) pastes slot 2") << int(Qt::Key_NumberSign) << ctrlShift << 0
                                                         << snippets(false) << does(Command::pasteSnippetSlot, 2);
        QTest::newRow("ctrl+shift by the digit row's key code")
            << int(Qt::Key_section) << ctrlShift << 18 << snippets(false) << does(Command::pasteSnippetSlot, 8);
        QTest::newRow("ctrl+shift+3 off the snippets pane") << int(Qt::Key_3) << ctrlShift << 0 << list() << none;
        QTest::newRow("a sheet takes every key")
            << int(Qt::Key_Escape) << 0 << 0 << with(list(), [](State &s) { s.sheetOpen = true; }) << none;
    }
    void forKey()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, scanCode);
        QFETCH(State, state);
        QFETCH(Action, action);
        const Action got = HistoryKeyMap::forKey(key, modifiers, quint32(scanCode), state);
        QCOMPARE(int(got.command), int(action.command));
        QCOMPARE(got.argument, action.argument);
    }

    void takenFromSearchField_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("hasSelectedText");
        QTest::addColumn<bool>("isEmpty");
        QTest::addColumn<State>("state");
        QTest::addColumn<bool>("taken");
        QTest::newRow("down") << int(Qt::Key_Down) << 0 << false << false << list() << true;
        QTest::newRow("left stays") << int(Qt::Key_Left) << 0 << false << false << list() << false;
        QTest::newRow("ctrl+f") << int(Qt::Key_F) << ctrl << false << false << list() << true;
        QTest::newRow("ctrl+3") << int(Qt::Key_3) << ctrl << false << false << list() << true;
        QTest::newRow("ctrl+c with no text selected") << int(Qt::Key_C) << ctrl << false << false << list() << true;
        QTest::newRow("ctrl+c copies the field's text") << int(Qt::Key_C) << ctrl << true << false << list()
                                                         << false;
        QTest::newRow("ctrl+backspace in an empty field") << int(Qt::Key_Backspace) << ctrl << false << true
                                                          << list() << true;
        QTest::newRow("ctrl+backspace deletes a word") << int(Qt::Key_Backspace) << ctrl << false << false
                                                       << list() << false;
        QTest::newRow("ctrl+e") << int(Qt::Key_E) << ctrl << true << false << list() << true;
        QTest::newRow("ctrl+shift+c") << int(Qt::Key_C) << ctrlShift << true << false << list() << true;
        QTest::newRow("ctrl+a stays") << int(Qt::Key_A) << ctrl << false << false << list() << false;
        QTest::newRow("ctrl+c of the snippet") << int(Qt::Key_C) << ctrl << false << false << snippets(true)
                                               << true;
        QTest::newRow("ctrl+c without a snippet") << int(Qt::Key_C) << ctrl << false << false << snippets(false)
                                                  << false;
        QTest::newRow("ctrl+e on the snippets pane") << int(Qt::Key_E) << ctrl << false << false << snippets(true)
                                                     << false;
        QTest::newRow("ctrl+c of the ticked") << int(Qt::Key_C) << ctrl << false << false << merging(true) << true;
        QTest::newRow("ctrl+backspace of the ticked, text typed")
            << int(Qt::Key_Backspace) << ctrl << false << false << merging(true) << false;
        QTest::newRow("a sheet is open") << int(Qt::Key_Down) << 0 << false << false
                                         << with(list(), [](State &s) { s.sheetOpen = true; }) << false;
    }
    void takenFromSearchField()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, hasSelectedText);
        QFETCH(bool, isEmpty);
        QFETCH(State, state);
        QFETCH(bool, taken);
        QCOMPARE(HistoryKeyMap::takenFromSearchField(key, modifiers, hasSelectedText, isEmpty, state), taken);
    }

    // The quick-paste slot of a key: Ctrl+Shift with a digit, by the digit
    // row's key code on other layouts.
    void quickPasteKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<quint32>("scanCode");
        QTest::addColumn<int>("slot");
        const int cs = int(Qt::ControlModifier | Qt::ShiftModifier);
        QTest::newRow("digit") << int(Qt::Key_1) << cs << 0u << 0;
        QTest::newRow("US shifted 1") << int(Qt::Key_Exclam) << cs << 10u << 0;
        QTest::newRow("US shifted 9") << int(Qt::Key_ParenLeft) << cs << 18u << 8;
        QTest::newRow("other layout: key code") << int(Qt::Key_section) << cs << 12u << 2;
        QTest::newRow("keypad digit") << int(Qt::Key_5) << (cs | int(Qt::KeypadModifier)) << 0u << 4;
        QTest::newRow("zero is no slot") << int(Qt::Key_0) << cs << 19u << -1;
        QTest::newRow("without Shift") << int(Qt::Key_1) << int(Qt::ControlModifier) << 10u << -1;
        QTest::newRow("with Alt too") << int(Qt::Key_Exclam) << (cs | int(Qt::AltModifier)) << 10u << -1;
        QTest::newRow("letter") << int(Qt::Key_A) << cs << 38u << -1;
    }
    void quickPasteKeys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(quint32, scanCode);
        QFETCH(int, slot);
        QCOMPARE(HistoryKeyMap::quickPasteSlot(key, modifiers, scanCode), slot);
    }
};

QB_TEST(TestHistoryKeyMap)
#include "tst_keymap.moc"
