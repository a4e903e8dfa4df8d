/*
 * Checks how Qt key events become the program's key codes, and how KeyboardState tracks which keys
 * are held. The events are built by hand with X11 scan codes and key symbols, so no keyboard is
 * needed.
 */
#include "platform/keyboard.h"

#include <QKeyEvent>
#include <gtest/gtest.h>

namespace vorlen {
namespace {

TEST(Keyboard, KeysGetTheirStoredCodes) {
    // Neither the key nor the scan code decides alone: scan code 40 gives 68 for D and for the
    // Russian letter, while the German Z gives 90 although its scan code, 29, is Y in the US.
    const struct {
        const char* What;
        int Key;
        Qt::KeyboardModifiers Modifiers;
        u32 ScanCode;
        u32 Symbol;
        int Code;
    } cases[] = {
        {"a letter", Qt::Key_D, {}, 40, 'd', 68},
        {"a German Z, where Y is in the US", Qt::Key_Z, {}, 29, 'z', 90},
        {"a Russian letter, on the D key", 0x412, {}, 40, 0x6D7, 68},
        {"Shift+9", Qt::Key_ParenLeft, Qt::ShiftModifier, 18, '(', 57},
        {"the same without a scan code", Qt::Key_ParenLeft, Qt::ShiftModifier, 0, 0, 57},
        {"a French 1", Qt::Key_Ampersand, {}, 10, '&', 49},
        {"tilde", Qt::Key_AsciiTilde, Qt::ShiftModifier, 49, '~', 192},
        {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier, 23, 0xFE20, 9},
        {"keypad 4", Qt::Key_4, Qt::KeypadModifier, 83, 0xFFB4, 100},
        {"keypad 4 without Num Lock", Qt::Key_Left, Qt::KeypadModifier, 83, 0xFF96, 37},
        {"keypad *", Qt::Key_Asterisk, Qt::KeypadModifier, 63, 0xFFAA, 106},
        {"the right Shift", Qt::Key_Shift, {}, 62, 0xFFE2, 161},
        {"F12", Qt::Key_F12, {}, 96, 0xFFC9, 123},
        {"a media key", Qt::Key_VolumeUp, {}, 123, 0x1008FF13, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VirtualKeyOf(QKeyEvent(QEvent::KeyPress, c.Key, c.Modifiers, c.ScanCode, c.Symbol, 0)), c.Code)
            << c.What;
}

TEST(Keyboard, AKeyIsHeldFromItsPressToItsTrueRelease) {
    KeyboardState keyboard;
    keyboard.Follow(QKeyEvent(QEvent::KeyPress, Qt::Key_4, Qt::KeypadModifier, 83, 0, 0));
    keyboard.Follow(QKeyEvent(QEvent::KeyPress, Qt::Key_Shift, {}, 50, 0xFFE1, 0));
    // The last argument marks this release as auto-repeat, so the key must still count as held.
    keyboard.Follow(QKeyEvent(QEvent::KeyRelease, Qt::Key_4, Qt::KeypadModifier, 83, 0, 0, {}, true));
    EXPECT_TRUE(keyboard.IsHeld(KeyNumpad0 + 4));
    EXPECT_TRUE(keyboard.IsHeld(KeyShift));
    // Symbol 0xFFE1 is the left Shift, so the right one stays up.
    EXPECT_FALSE(keyboard.IsHeld(KeyRightShift));
    EXPECT_FALSE(keyboard.IsHeld(KeyNone));

    // With Shift down the same key now calls itself Left.
    keyboard.Follow(QKeyEvent(QEvent::KeyRelease, Qt::Key_Left, Qt::KeypadModifier, 83, 0, 0));
    // Press and release share scan code 83 but not the Qt key, so comparing keys alone would leave
    // the 4 held.
    EXPECT_FALSE(keyboard.IsHeld(KeyNumpad0 + 4));
}

} // namespace
} // namespace vorlen
