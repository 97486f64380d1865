#include "KeySynthesizer.h"
#include "PasteCapability.h"
#include "XConnection.h"

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>

namespace {

constexpr quint32 kControlL = 0xffe3;
constexpr quint32 kShiftL = 0xffe1;
constexpr quint32 kInsert = 0xff63;
constexpr quint32 kLetterV = 0x76;
constexpr quint32 kLetterC = 0x63;

bool xtestPresent(XConnection *x)
{
    if (!x)
        return false;
    const xcb_query_extension_reply_t *ext = xcb_get_extension_data(x->connection(), &xcb_test_id);
    return ext && ext->present;
}

// Paste and copy chords through the XTest extension, into whichever window
// has the keyboard focus.
class XTestKeySynthesizer final : public KeySynthesizer
{
public:
    bool sendPaste(PasteKeys keys) override
    {
        switch (keys) {
        case PasteKeys::controlShiftV:
            return sendChord({kControlL, kShiftL}, kLetterV);
        case PasteKeys::shiftInsert:
            return sendChord({kShiftL}, kInsert);
        case PasteKeys::controlV:
            break;
        }
        return sendChord({kControlL}, kLetterV);
    }
    bool sendCopy() override { return sendChord({kControlL}, kLetterC); }

private:
    bool sendChord(std::initializer_list<quint32> modifierKeysyms, quint32 keysym)
    {
        XConnection *x = XConnection::shared();
        if (!xtestPresent(x))
            return false;
        QList<xcb_keycode_t> modifiers;
        for (quint32 modifier : modifierKeysyms) {
            const auto codes = x->keycodesForKeysym(modifier);
            if (codes.isEmpty())
                return false;
            modifiers.append(codes.first());
        }
        const auto key = x->keycodesForKeysym(keysym);
        if (key.isEmpty())
            return false;
        xcb_connection_t *c = x->connection();

        // Keys still held from the hotkey would change the chord (Shift, Alt,
        // Super) and keep the hotkey's own grab active, which would take the
        // keystroke; release them first. Modifiers go first.
        QList<xcb_keycode_t> held = x->keysDown();
        std::stable_partition(held.begin(), held.end(),
                              [x](xcb_keycode_t code) { return x->modifierKeycodes().contains(code); });
        for (xcb_keycode_t code : std::as_const(held))
            fake(c, x->root(), XCB_KEY_RELEASE, code);

        for (xcb_keycode_t code : std::as_const(modifiers))
            fake(c, x->root(), XCB_KEY_PRESS, code);
        fake(c, x->root(), XCB_KEY_PRESS, key.first());
        fake(c, x->root(), XCB_KEY_RELEASE, key.first());
        for (auto it = modifiers.crbegin(); it != modifiers.crend(); ++it)
            fake(c, x->root(), XCB_KEY_RELEASE, *it);
        // Wait until the server has taken the events, so they precede whatever
        // the program does next.
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        x->flush();
        return true;
    }

    static void fake(xcb_connection_t *c, xcb_window_t root, quint8 type, xcb_keycode_t code)
    {
        xcb_test_fake_input(c, type, code, XCB_CURRENT_TIME, root, 0, 0, 0);
    }
};

// Synthetic keystrokes work on an X11 (or XWayland) display with XTest.
class XTestPasteCapability final : public PasteCapability
{
public:
    bool isTrusted() const override { return xtestPresent(XConnection::shared()); }
};

} // namespace

std::unique_ptr<KeySynthesizer> KeySynthesizer::createDefault() { return std::make_unique<XTestKeySynthesizer>(); }
std::unique_ptr<PasteCapability> PasteCapability::createDefault() { return std::make_unique<XTestPasteCapability>(); }
