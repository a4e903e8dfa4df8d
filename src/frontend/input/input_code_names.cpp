/*
 * Gives the codes of the key maps a text and a warning colour. InputCodeName splits off joystick
 * codes first, then tries the ranges that can be computed, and last the table of key names.
 * InputCodeColour compares a code with the reserved keys and with what joypadMaps holds at that
 * moment, so a colour can be out of date once a map has changed.
 */
#include "frontend/input/input_code_names.h"

#include "frontend/input/joypad_map.h"
#include "frontend/input/joystick_controls.h"

#include <algorithm>
#include <fmt/core.h>
#include <span>

namespace vorlen {
namespace {

struct CodeName {
    int Code;
    const char* Name;
};

// clang-format off
constexpr CodeName KeyNames[] = {
    {KeyNone, "Disabled"},         {KeyEscape, "Disabled"},         {KeyBackspace, "Backspace"},
    {KeyTab, "Tab"},               {KeyClear, "Delete"},            {KeyDelete, "Delete"},
    {KeyEnter, "Enter"},           {KeyPause, "Pause"},             {KeyCapsLock, "Capslock"},
    {KeySpace, "Space"},           {KeyPageUp, "PgUp"},             {KeyPageDown, "PgDn"},
    {KeyEnd, "End"},               {KeyHome, "Home"},               {KeyLeft, "Left"},
    {KeyUp, "Up"},                 {KeyRight, "Right"},             {KeyDown, "Down"},
    {KeySelect, "Select"},         {KeyPrint, "Print"},             {KeyExecute, "Execute"},
    {KeySnapshot, "SnapShot"},     {KeyInsert, "Insert"},           {KeyHelp, "Help"},
    {KeyLeftSuper, "LWinKey"},     {KeyRightSuper, "RWinKey"},      {KeyApplication, "AppKey"},
    {KeyNumpadAdd, "Numpad +"},    {KeyNumpadMultiply, "Numpad *"}, {KeyNumpadSubtract, "Numpad -"},
    {KeyNumpadDivide, "Numpad /"}, {KeyNumpadDecimal, "Numpad ."},  {KeyNumpadSeparator, "\\"},
    {KeyNumLock, "Num-lock"},      {KeyScrollLock, "Scroll-lock"},  {KeyLeftShift, "LShift"},
    {KeyRightShift, "RShift"},     {KeyLeftControl, "LCTRL"},       {KeyRightControl, "RCTRL"},
    {KeyLeftAlt, "LAlt"},          {KeyRightAlt, "RAlt"},           {KeySemicolon, "Semi-Colon"},
    {KeyComma, "Comma"},           {KeyPeriod, "Period"},           {KeyApostrophe, "Apostrophe"},
};

// An axis takes two rows, its number for the low end and the next number for the high end.
constexpr CodeName ControlNames[] = {
    {JoyAxisX, "Left"},              {JoyAxisX + 1, "Right"},
    {JoyAxisY, "Up"},                {JoyAxisY + 1, "Down"},
    {JoyAxisZ, "Z Up"},              {JoyAxisZ + 1, "Z Down"},
    {JoyAxisR, "R Up"},              {JoyAxisR + 1, "R Down"},
    {JoyAxisU, "U Up"},              {JoyAxisU + 1, "U Down"},
    {JoyAxisV, "V Up"},              {JoyAxisV + 1, "V Down"},
    {JoyHatLeft, "POV Left"},        {JoyHatRight, "POV Right"},
    {JoyHatUp, "POV Up"},            {JoyHatDown, "POV Down"},
    {JoyHatDownLeft, "POV Dn Left"}, {JoyHatDownRight, "POV Dn Right"},
    {JoyHatUpLeft, "POV Up Left"},   {JoyHatUpRight, "POV Up Right"},
};
// clang-format on

constexpr u16 ReservedKeys[] = {KeyTab,         KeyAlt, KeyCapsLock, KeyLeftSuper, KeyRightSuper,
                                KeyApplication, KeyF12, KeyEquals,   KeyMinus,     KeyTilde};

constexpr bool IsBetween(int code, int first, int last) { return code >= first && code <= last; }

// Null if no row has the code, which lets the callers make up a text from the number.
const char* FindName(std::span<const CodeName> names, int code) {
    const auto row = std::ranges::find(names, code, &CodeName::Code);
    return row == names.end() ? nullptr : row->Name;
}

std::string ControlName(int control) {
    if (const char* const name = FindName(ControlNames, control))
        return name;
    // The table covers 0 to 7, so what is left below JoyAxisZ counts from JoyFirstButton: control
    // 11 is "Button 3". A number above the known controls, such as 60, is shown as "#[60]".
    return control < JoyAxisZ ? fmt::format("Button {}", control - JoyFirstButton) : fmt::format("#[{}]", control);
}

// The list has KeyAlt but neither the left nor the right Alt key, so a code goes through
// WithoutSide before it is looked up.
bool IsReservedKey(u16 code) {
    return IsBetween(code, '0', '9') || IsBetween(code, KeyF1, KeyF9) ||
           std::ranges::count(ReservedKeys, WithoutSide(code)) > 0;
}

} // namespace

std::string InputCodeName(u16 code) {
    // Must come first, as the other tests are meant for keys. For example, 0x800B has joystick 0
    // and control 11, and becomes "(J0)Button 3".
    if (IsJoystickCode(code))
        return fmt::format("(J{}){}", JoystickOf(code), ControlName(ControlOf(code)));
    // The codes of digits and letters are their own characters.
    if (IsBetween(code, '0', '9') || IsBetween(code, 'A', 'Z'))
        return {static_cast<char>(code)};
    if (IsBetween(code, KeyNumpad0, KeyNumpad0 + 9))
        return fmt::format("Numpad-{}", code - KeyNumpad0);
    const char* const name = FindName(KeyNames, code);
    return name ? name : fmt::format("#{}", code);
}

u32 InputCodeColour(u16 code) {
    // Being reserved outweighs being shared, so a reserved key that is also mapped twice still
    // gets ReservedKeyColour.
    if (IsReservedKey(code))
        return ReservedKeyColour;
    std::ptrdiff_t uses = 0;
    for (const JoypadMap& map : joypadMaps)
        uses += std::ranges::count(map.Codes, code);
    // A code on show from a map is found there once itself, so sharing starts at two. Two buttons
    // of one pad count like buttons of two pads, and maps that are not enabled count too.
    return uses >= 2 ? SharedCodeColour : FreeCodeColour;
}

} // namespace vorlen
