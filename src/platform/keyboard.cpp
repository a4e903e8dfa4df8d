/*
 * Turns Qt key events into virtual-key codes and tracks which keys are down. VirtualKeyOf goes
 * from the special cases to the general: keypad, function keys, right-hand modifiers, named keys,
 * and last the character keys by their place on the keyboard. KeyboardState files each code under
 * its physical key. RepeatDetector works apart from it, comparing a press with the last release,
 * so it depends on seeing events in order.
 */
#include "platform/keyboard.h"

#include <QKeyEvent>
#include <algorithm>
#include <span>
#include <string_view>

namespace vorlen {
namespace {

// A table row: From is a Qt key, a character or a native key symbol, depending on the table.
struct Translation {
    u32 From;
    u16 Code;
};

// clang-format off
constexpr Translation NamedKeys[] = {
    {Qt::Key_Backspace, KeyBackspace}, {Qt::Key_Tab, KeyTab},               {Qt::Key_Backtab, KeyTab},
    {Qt::Key_Clear, KeyClear},         {Qt::Key_Return, KeyEnter},          {Qt::Key_Enter, KeyEnter},
    {Qt::Key_Pause, KeyPause},         {Qt::Key_CapsLock, KeyCapsLock},     {Qt::Key_Escape, KeyEscape},
    {Qt::Key_Space, KeySpace},         {Qt::Key_PageUp, KeyPageUp},         {Qt::Key_PageDown, KeyPageDown},
    {Qt::Key_End, KeyEnd},             {Qt::Key_Home, KeyHome},             {Qt::Key_Left, KeyLeft},
    {Qt::Key_Up, KeyUp},               {Qt::Key_Right, KeyRight},           {Qt::Key_Down, KeyDown},
    {Qt::Key_Select, KeySelect},       {Qt::Key_Printer, KeyPrint},         {Qt::Key_Execute, KeyExecute},
    {Qt::Key_Print, KeySnapshot},      {Qt::Key_Insert, KeyInsert},         {Qt::Key_Delete, KeyDelete},
    {Qt::Key_Help, KeyHelp},           {Qt::Key_Super_L, KeyLeftSuper},     {Qt::Key_Super_R, KeyRightSuper},
    {Qt::Key_Meta, KeyLeftSuper},      {Qt::Key_Menu, KeyApplication},      {Qt::Key_NumLock, KeyNumLock},
    {Qt::Key_Shift, KeyLeftShift},     {Qt::Key_Control, KeyLeftControl},   {Qt::Key_Alt, KeyLeftAlt},
    {Qt::Key_AltGr, KeyRightAlt},      {Qt::Key_ScrollLock, KeyScrollLock},
};

// Used only for events with the keypad modifier, as the same characters elsewhere have other
// codes. The decimal key may type a point or a comma.
constexpr Translation NumpadKeys[] = {
    {'*', KeyNumpadMultiply}, {'+', KeyNumpadAdd},     {'-', KeyNumpadSubtract},
    {'.', KeyNumpadDecimal},  {',', KeyNumpadDecimal}, {'/', KeyNumpadDivide},
};

constexpr Translation PunctuationKeys[] = {
    {';', KeySemicolon}, {'=', KeyEquals},      {',', KeyComma},      {'-', KeyMinus},        {'.', KeyPeriod},
    {'/', KeySlash},     {'`', KeyTilde},       {'[', KeyLeftBracket}, {']', KeyRightBracket}, {'\\', KeyBackslash},
    {'\'', KeyApostrophe},
};

// The toolkit does not tell the two sides apart, but the key symbols of X11 and Wayland do.
constexpr Translation RightHandKeySymbols[] = {
    {0xFFE2, KeyRightShift}, {0xFFE4, KeyRightControl}, {0xFFEA, KeyRightAlt}, {0xFFEC, KeyRightSuper},
};
// clang-format on

// The character keys of a US keyboard, by scan code.
constexpr u32 FirstScanCode = 10;
// The index is the scan code less 10: '1' is at 0, and Q, scan code 24, at 14. Spaces fill the
// places of other keys and translate to KeyNone. Both strings must match place for place, since a
// place found in the second is looked up in the first.
constexpr std::string_view PlainCharacters = "1234567890-=  QWERTYUIOP[]  ASDFGHJKL;'` \\ZXCVBNM,./";
constexpr std::string_view ShiftedCharacters = "!@#$%^&*()_+  QWERTYUIOP{}  ASDFGHJKL:\"~ |ZXCVBNM<>?";

// KeyNone is 0, so callers can test the result directly to see whether a row was found.
u16 Translate(std::span<const Translation> table, u32 from) {
    const auto row = std::ranges::find(table, from, &Translation::From);
    return row == table.end() ? u16{KeyNone} : row->Code;
}

bool IsDigit(int key) { return key >= '0' && key <= '9'; }

u16 CodeOfCharacter(int key) {
    return IsDigit(key) || (key >= 'A' && key <= 'Z') ? static_cast<u16>(key) : Translate(PunctuationKeys, key);
}

/// Letters go by the user's layout. What else a key types depends on Shift, so the others go by their place.
u16 CodeOfCharacterKey(const QKeyEvent& event) {
    const int key = event.key();
    if (key >= 'A' && key <= 'Z')
        return static_cast<u16>(key);
    // A scan code below 10 wraps round to a huge place and fails the range test. The typed
    // character is then looked up instead: '!' is at place 0 and gives '1'. If that finds nothing
    // too, the key itself is translated.
    size_t place = event.nativeScanCode() - FirstScanCode;
    if (place >= PlainCharacters.size() && key < 0x80)
        place = ShiftedCharacters.find(static_cast<char>(key));
    return CodeOfCharacter(place < PlainCharacters.size() ? PlainCharacters[place] : key);
}

} // namespace

u16 VirtualKeyOf(const QKeyEvent& event) {
    const int key = event.key();
    // Keypad keys not matched here go on to the tables below, so one that sends Home because Num
    // Lock is off gives KeyHome.
    if (event.modifiers() & Qt::KeypadModifier) {
        if (IsDigit(key))
            return KeyNumpad0 + (key - '0');
        if (const u16 code = Translate(NumpadKeys, key))
            return code;
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return KeyF1 + (key - Qt::Key_F1);
    // This must come before NamedKeys, which gives the left side for Shift, Control and Super.
    if (const u16 code = Translate(RightHandKeySymbols, event.nativeVirtualKey()))
        return code;
    if (const u16 code = Translate(NamedKeys, key))
        return code;
    return CodeOfCharacterKey(event);
}

u16 WithoutSide(u16 code) {
    // The codes run in left and right pairs from 160: KeyRightControl is 163, (163 - 160) / 2 is
    // 1, and 16 + 1 is KeyControl.
    return code >= KeyLeftShift && code <= KeyRightAlt ? KeyShift + (code - KeyLeftShift) / 2 : code;
}

bool RepeatDetector::IsRepeat(const QKeyEvent& event) {
    if (event.type() == QEvent::KeyRelease) {
        // Remembered for the next press: the same key at the same moment is a repeat even if Qt
        // has not marked it.
        releasedKey_ = event.key();
        releaseTime_ = event.timestamp();
        return event.isAutoRepeat();
    }
    // Events that a program makes up have no time.
    return event.isAutoRepeat() ||
           (event.key() == releasedKey_ && event.timestamp() == releaseTime_ && releaseTime_ != 0);
}

void KeyboardState::Follow(const QKeyEvent& event) {
    // A held key repeats as pairs of a release and a press, and a frame may fall between the two.
    if (event.isAutoRepeat() && event.type() == QEvent::KeyRelease)
        return;

    // Without a usable scan code the key is filed under its code moved up 16 bits, which keeps it
    // apart from scan codes below 65536.
    const u16 code = VirtualKeyOf(event);
    // Events that a program makes up have no scan code.
    const u32 physicalKey = event.nativeScanCode() >= FirstScanCode ? event.nativeScanCode() : u32{code} << 16;
    // Erasing goes by the physical key alone, so the release works even if its code has changed
    // since the press.
    if (event.type() == QEvent::KeyRelease)
        held_.erase(physicalKey);
    else if (code != KeyNone)
        held_[physicalKey] = code;
}

bool KeyboardState::IsHeld(u16 code) const {
    // KeyShift matches either side, while KeyLeftShift matches the left one only.
    return std::ranges::any_of(
        held_, [code](const auto& key) { return key.second == code || WithoutSide(key.second) == code; });
}

} // namespace vorlen
