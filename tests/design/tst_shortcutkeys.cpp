#include "TestSupport.h"

#include "AppSettings.h"
#include "ShortcutKeys.h"

// Keys are written one way everywhere: in hints, menus, buttons, keycaps and
// the hotkeys of the settings.
class TestShortcutKeys : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The keycaps of a hotkey's display text.
    void split_data()
    {
        QTest::addColumn<QString>("display");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("empty") << "" << QStringList{};
        QTest::newRow("no modifier") << "Space" << QStringList{"Space"};
        QTest::newRow("multi-character key stays one") << "F12" << QStringList{"F12"};
        QTest::newRow("default hotkey") << "Shift+Ctrl+Space" << QStringList{"Ctrl", "Shift", "Space"};
        QTest::newRow("all four, drawn Ctrl Alt Shift Super")
            << "Super+Alt+Shift+Ctrl+V" << QStringList{"Ctrl", "Alt", "Shift", "Super", "V"};
        QTest::newRow("glyphs are written as words") << "⌥⇧⌘V" << QStringList{"Ctrl", "Alt", "Shift", "V"};
        QTest::newRow("a modifier inside the key's label is taken apart")
            << "Alt+Left Ctrl" << QStringList{"Ctrl", "Alt", "Left "};
        QTest::newRow("glyph inside the label") << "⌥Left ⌘" << QStringList{"Ctrl", "Alt", "Left "};
        QTest::newRow("repeated modifiers repeat, in order") << "⌘⌘A" << QStringList{"Ctrl", "Ctrl", "A"};
        QTest::newRow("text around a glyph joins into one key") << "A⌘B" << QStringList{"Ctrl", "AB"};
        QTest::newRow("unknown key") << "Shift+Ctrl+?" << QStringList{"Ctrl", "Shift", "?"};
        QTest::newRow("a word that only starts like a modifier") << "Altgr" << QStringList{"Altgr"};
        QTest::newRow("combining mark stays with its letter") << "Ctrl+e\u0301" << QStringList{"Ctrl", "e\u0301"};
    }
    void split()
    {
        QFETCH(QString, display);
        QFETCH(QStringList, keys);
        QCOMPARE(ShortcutKeys::split(display), keys);
    }

    void text_data()
    {
        QTest::addColumn<QString>("shortcut");
        QTest::addColumn<QString>("text");
        QTest::newRow("backspace glyph") << "Ctrl+⌫" << "Ctrl+Backspace";
        QTest::newRow("backspace word") << "Ctrl+Backspace" << "Ctrl+Backspace";
        QTest::newRow("all glyphs") << "⌘⌫" << "Ctrl+Backspace";
        QTest::newRow("modifiers in drawing order") << "Shift+Ctrl+C" << "Ctrl+Shift+C";
        QTest::newRow("space joint") << "Ctrl Enter" << "Ctrl+Enter";
        QTest::newRow("return glyph") << "⇧↩" << "Shift+Enter";
        QTest::newRow("return word") << "Ctrl+Return" << "Ctrl+Enter";
        QTest::newRow("tab glyph") << "⇥" << "Tab";
        QTest::newRow("escape") << "Escape" << "Esc";
        QTest::newRow("escape glyph") << "⎋" << "Esc";
        QTest::newRow("forward delete") << "⌦" << "Delete";
        QTest::newRow("short escape stays") << "Esc" << "Esc";
        QTest::newRow("function key") << "F12" << "F12";
        QTest::newRow("digits") << "Ctrl+1" << "Ctrl+1";
        QTest::newRow("empty") << "" << "";
    }
    void text()
    {
        QFETCH(QString, shortcut);
        QFETCH(QString, text);
        QCOMPARE(ShortcutKeys::text(shortcut), text);
    }

    void label_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("label");
        QTest::newRow("command") << "⌘" << "Ctrl";
        QTest::newRow("control") << "⌃" << "Super";
        QTest::newRow("option") << "⌥" << "Alt";
        QTest::newRow("shift") << "⇧" << "Shift";
        QTest::newRow("return") << "↩" << "Enter";
        QTest::newRow("backspace") << "⌫" << "Backspace";
        QTest::newRow("tab") << "⇥" << "Tab";
        QTest::newRow("arrow stays") << "↑" << "↑";
        QTest::newRow("a shortcut is not one key") << "Ctrl+⌫" << "Ctrl+⌫";
    }
    void label()
    {
        QFETCH(QString, key);
        QFETCH(QString, label);
        QCOMPARE(ShortcutKeys::label(key), label);
    }

    // The hotkeys of the settings are written as the views write keys.
    void hotkeysAreWrittenTheSameWay()
    {
        for (quint32 code = 0; code < 128; ++code) {
            const QString key = AppSettings::keyCodeToString(code);
            QVERIFY2(ShortcutKeys::label(key) == key, qPrintable(QStringLiteral("%1: %2").arg(code).arg(key)));
            if (key.contains(u' '))
                continue;  // "Left Ctrl" is taken apart as a modifier
            const QString hotkey = AppSettings::hotkeyDisplayString(0x1B00, code);
            QVERIFY2(ShortcutKeys::text(hotkey) == hotkey, qPrintable(hotkey));
        }
    }
};

QB_TEST(TestShortcutKeys)
#include "tst_shortcutkeys.moc"
