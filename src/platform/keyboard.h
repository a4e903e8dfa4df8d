#pragma once

#include "base/types.h"

#include <map>

class QKeyEvent;

namespace vorlen {

/// The virtual-key codes that key maps are stored in. A letter's code is its capital, a digit's is its character.
enum VirtualKey : u16 {
    KeyNone = 0,
    KeyBackspace = 8,
    KeyTab = 9,
    KeyClear = 12,
    KeyEnter = 13,
    KeyShift = 16,
    KeyControl = 17,
    KeyAlt = 18,
    KeyPause = 19,
    KeyCapsLock = 20,
    KeyEscape = 27,
    KeySpace = 32,
    KeyPageUp = 33,
    KeyPageDown = 34,
    KeyEnd = 35,
    KeyHome = 36,
    KeyLeft = 37,
    KeyUp = 38,
    KeyRight = 39,
    KeyDown = 40,
    KeySelect = 41,
    KeyPrint = 42,
    KeyExecute = 43,
    KeySnapshot = 44,
    KeyInsert = 45,
    KeyDelete = 46,
    KeyHelp = 47,
    KeyLeftSuper = 91,
    KeyRightSuper = 92,
    KeyApplication = 93,
    KeyNumpad0 = 96, ///< to 105
    KeyNumpadMultiply = 106,
    KeyNumpadAdd = 107,
    KeyNumpadSeparator = 108,
    KeyNumpadSubtract = 109,
    KeyNumpadDecimal = 110,
    KeyNumpadDivide = 111,
    KeyF1 = 112, ///< to 135
    KeyF9 = 120,
    KeyF10 = 121,
    KeyF12 = 123,
    KeyNumLock = 144,
    KeyScrollLock = 145,
    KeyLeftShift = 160,
    KeyRightShift = 161,
    KeyLeftControl = 162,
    KeyRightControl = 163,
    KeyLeftAlt = 164,
    KeyRightAlt = 165,
    KeySemicolon = 186,
    KeyEquals = 187,
    KeyComma = 188,
    KeyMinus = 189,
    KeyPeriod = 190,
    KeySlash = 191,
    KeyTilde = 192,
    KeyLeftBracket = 219,
    KeyBackslash = 220,
    KeyRightBracket = 221,
    KeyApostrophe = 222,
};

/// The code of the key itself, whatever Shift makes of it, or KeyNone. Shift, Control and Alt come with their side.
u16 VirtualKeyOf(const QKeyEvent& event);

/// KeyShift, KeyControl or KeyAlt for the code of one of their sides; any other code as it is.
u16 WithoutSide(u16 code);

/// Tells the repeats of a held key from new presses. X11 sends a repeat as a release and a press of the same moment,
/// and the toolkit marks them only if the press has arrived by the time that it looks at the release.
class RepeatDetector {
public:
    /// To be shown every press and release of a window.
    bool IsRepeat(const QKeyEvent& event);

private:
    int releasedKey_ = 0;
    u64 releaseTime_ = 0;
};

/// The keys that are down, as far as the events of one window tell.
class KeyboardState {
public:
    /// Takes note of a press or a release.
    void Follow(const QKeyEvent& event);
    /// For when the window loses the focus, and with it the releases.
    void ReleaseAll() { held_.clear(); }

    bool IsHeld(u16 code) const;

private:
    // Keyed by the physical key, since a change of Num Lock or layout can give its release another code.
    std::map<u32, u16> held_;
};

} // namespace vorlen
