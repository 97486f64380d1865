#include "Desktop.h"
#include "QuillboxProcess.h"
#include "TestSupport.h"

#include "ClipboardItem.h"
#include "ModelContainer.h"
#include "ModelContainerProvider.h"
#include "ModelContext.h"

#include <xcb/xcb.h>

#include <cstdlib>

namespace {

constexpr quint16 ctrlShift = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT;
constexpr quint16 ctrlAlt = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;
constexpr quint16 shiftSuper = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_4;
constexpr quint16 ctrlSuper = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_4;
constexpr quint32 space = 0x20, c = 0x63, v = 0x76;

// Whether another program can take <modifiers>+<keysym> now.
bool combinationIsFree(quint16 modifiers, quint32 keysym)
{
    int screen = 0;
    xcb_connection_t *connection = xcb_connect(nullptr, &screen);
    const xcb_setup_t *setup = xcb_get_setup(connection);
    const xcb_window_t root = xcb_setup_roots_iterator(setup).data->root;
    xcb_get_keyboard_mapping_reply_t *map = xcb_get_keyboard_mapping_reply(
        connection, xcb_get_keyboard_mapping(connection, setup->min_keycode, setup->max_keycode - setup->min_keycode + 1), nullptr);
    const xcb_keysym_t *syms = xcb_get_keyboard_mapping_keysyms(map);
    xcb_keycode_t code = 0;
    for (int k = setup->min_keycode; k <= setup->max_keycode && !code; ++k)
        if (syms[(k - setup->min_keycode) * map->keysyms_per_keycode] == keysym)
            code = xcb_keycode_t(k);
    std::free(map);
    xcb_generic_error_t *error = xcb_request_check(
        connection, xcb_grab_key_checked(connection, 0, root, modifiers, code, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    const bool free = code && !error;
    std::free(error);
    xcb_disconnect(connection);
    return free;
}

} // namespace

// Quillbox on a real desktop: it starts, captures a copy, pastes it with the
// plain-paste hotkey into another window, and quits on SIGTERM.
class TestEndToEnd : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void copyCaptureAndPlainPaste()
    {
        QVERIFY(desktop::xclipSet("copied before launch"));

        Quillbox app;
        QVERIFY2(app.waitForLine("✅ Global hotkey registered successfully"), qPrintable(app.lines().join('\n')));
        // The first window (onboarding) comes 0.2 s after launch and takes the focus.
        QCOMPARE(desktop::xdotool({"search", "--sync", "--onlyvisible", "--name", "^Quillbox$"}).exitCode, 0);
        // The four hotkeys are Quillbox's now (all are grabbed before its
        // first window; a check before could take one first); the keys that
        // LibreOffice, GIMP, browsers and terminals bind are left to them.
        QVERIFY(!combinationIsFree(ctrlAlt, space));
        QVERIFY(!combinationIsFree(shiftSuper, v));
        QVERIFY(!combinationIsFree(ctrlSuper, c));
        QVERIFY(!combinationIsFree(ctrlSuper, v));
        QVERIFY(combinationIsFree(ctrlShift, space));
        QVERIFY(combinationIsFree(ctrlShift, v));

        // A copy in one window is stored.
        desktop::Fixture source({"Copy Source", "qbsource", {}});
        QVERIFY(source.started());
        QVERIFY(source.activate());
        desktop::xdotool({"type", "--delay", "10", "text to keep"});
        QVERIFY(source.waitForText("text to keep"));
        desktop::xdotool({"key", "ctrl+a", "ctrl+c"});
        QVERIFY2(desktop::waitUntil([&] { return app.countStartingWith("📋 Captured from") == 1; }, 10000),
                 qPrintable(app.lines().join('\n')));

        // The plain-paste hotkey pastes it into another window.
        desktop::Fixture target({"Paste Target", "qbtarget", {}});
        QVERIFY(target.started());
        QVERIFY(target.activate());
        desktop::xdotool({"type", ">"});
        QVERIFY(target.waitForText(">"));
        desktop::xdotool({"key", "shift+super+v"});
        QVERIFY2(target.waitForText(">text to keep"), qPrintable(target.text()));

        // Rich text from another program: pasted as its plain text, and the
        // rewrite made for that is no new clip.
        desktop::Fixture richOwner({{}, {}, {{"text/rtf", "{\\rtf1\\ansi {\\b rich} words}"}, {"text/plain", "rich words"}}});
        QVERIFY(richOwner.started());
        QVERIFY(desktop::waitUntil([&] { return app.countStartingWith("📋 Captured from") == 2; }, desktop::kWaitMs));
        QVERIFY(target.activate());
        desktop::xdotool({"key", "shift+super+v"});
        QVERIFY2(target.waitForText(">text to keeprich words"), qPrintable(target.text()));
        QCOMPARE(desktop::xclipGet("text/rtf"), QByteArray());  // only the plain string is left
        desktop::waitUntil([] { return false; }, 1500);
        QCOMPARE(app.countStartingWith("📋 Captured from"), 2);

        // SIGTERM quits cleanly and lets go of the hotkeys.
        int exitCode = -1;
        QVERIFY(app.terminate(&exitCode));
        QCOMPARE(exitCode, 0);
        QCOMPARE(app.lines().last(), QStringLiteral("✅ Quillbox stopped"));
        for (const auto &[modifiers, keysym] : {std::pair{ctrlAlt, space}, {shiftSuper, v}, {ctrlSuper, c}, {ctrlSuper, v}})
            QVERIFY(combinationIsFree(modifiers, keysym));

        // What the store kept.
        const auto container =
            ModelContainer::open(ModelContainerProvider::storeURL(), ModelContainer::quillboxSchema());
        ModelContext context(*container);
        QStringList stored;
        for (const auto &clip : context.fetch<ClipboardItem>())
            stored.append(clip->type() + u':' + clip->getContentAsString().value_or(QString()));
        stored.sort();
        // The source window's editor offers HTML beside its text, as Qt's editors do, so
        // its copy is kept as rich text.
        QCOMPARE(stored, (QStringList{"richText:rich words", "richText:text to keep"}));
    }
};

QB_DESKTOP_TEST(TestEndToEnd)
#include "tst_end_to_end.moc"
