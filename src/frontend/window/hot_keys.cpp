/*
 * Turns key events of the main window into commands and pad input. A press is tried as an
 * accelerator first, and only if none matches does it reach the emulated keyboard, the typed
 * characters and the hot keys. Characters are matched by the text they produce, hot keys by their
 * virtual key. Auto-repeat is worked out once in HandleKey and passed down, since stepping
 * commands go on while a key is held and switches must not. ReleaseAllKeys covers the releases
 * that never arrive.
 */
#include "frontend/window/hot_keys.h"

#include "base/overlay_message.h"
#include "cart/saves/movie.h"
#include "core/ports/controllers.h"
#include "core/ports/picture_unit_state.h"
#include "debugger/cpu_trace.h"
#include "debugger/ui/console_settings.h"
#include "debugger/ui/debug_console.h"
#include "frontend/current_game.h"
#include "frontend/front_end_state.h"
#include "frontend/input/host_input.h"
#include "frontend/video/display.h"
#include "frontend/window/commands.h"
#include "frontend/window/main_window.h"
#include "frontend/window/menu_tables.h"
#include "frontend/window/pointer.h"
#include "frontend/window/speed_keys.h"

#include <QKeyEvent>
#include <fmt/core.h>

namespace vorlen {
namespace {

EmulatorSettings& settings = emulatorSettings;
RepeatDetector repeatDetector;

/// For an option that is stored as the lack of what it names.
void ToggleDisabled(bool& disabled, std::string_view name) {
    disabled = !disabled;
    ShowToggleMessage(!disabled, name);
}

/// The key takes over from the command line's overrides.
void ToggleTransparency() {
    if (settings.ForceTransparency || settings.ForceNoTransparency)
        settings.Transparency = settings.ForceTransparency;
    // The option first took on the state the override had forced, so the key reverses what was in
    // effect. With ForceNoTransparency set, Transparency becomes false above and is then switched
    // on.
    settings.ForceTransparency = settings.ForceNoTransparency = false;
    ToggleAndTell(settings.Transparency, "Transparency effects");
}

void ToggleLayer(int layer) {
    constexpr std::string_view Names[] = {"BG#1", "BG#2", "BG#3", "BG#4", "Sprites"};
    u8& hidden = pictureUnitState.LayerHideMask;
    // A set bit hides the layer, so the message uses the inverse. Key 5 gives layer 4, the
    // sprites: bit 0x10 is flipped, and "off" is shown if it is now set.
    hidden ^= 1 << layer;
    ShowToggleMessage(!(hidden & 1 << layer), Names[layer]);
}

void ToggleTurboButton(PadButton button, std::string_view name) {
    hostInput.TurboButtons ^= button;
    SetOverlayMessage(fmt::format("Turbo {} {}", name, hostInput.TurboButtons & button ? "Activated" : "Deactivated"));
}

void CycleControllers() {
    constexpr const char* Names[] = {"Multiplayer 5 on #0", "Joypad on #0",      "Mouse on #1",      "Mouse on #0",
                                     "Superscope on #1",    "Justifier 1 on #1", "Justifier 2 on #1"};
    CycleControllerConfiguration();
    const Controllers chosen = controllerState.ControllerConfiguration;
    // The cycling changes only the controller state, so the choice is copied back into the
    // settings.
    settings.ControllerConfiguration = chosen;
    SetOverlayMessage(Names[static_cast<int>(chosen)]);
    ShowCursor();
    if (chosen == Controllers::MouseInFirstPort || chosen == Controllers::MouseInSecondPort)
        CentreCursor();
}

void PressEscape() {
    if (consoleSettings.AltMenuBehavior)
        mainWindow->OpenMenuBar();
    else
        ToggleMenuBar();
}

/// The accelerators of the commands that are in no menu.
MenuItems UnlistedCommands() {
    const auto turbo = [](u16 key, PadButton button, std::string_view name) {
        return MenuItem{.Run = [=] { ToggleTurboButton(button, name); }, .Key = {Modifier::Shift, key}};
    };
    return {
        {.Run = [] { settings.TakeScreenshot = true; }, .Key = {Modifier::None, KeyF12}},
        turbo(KeyInsert, PadL, "L"),
        turbo(KeyDelete, PadR, "R"),
        turbo(KeyHome, PadY, "Y"),
        turbo(KeyPageUp, PadX, "X"),
        turbo(KeyEnd, PadB, "B"),
        turbo(KeyPageDown, PadA, "A"),
    };
}

// Masking first drops other modifiers, such as the one Qt sets for keys of the numeric keypad,
// which would otherwise end in the default case.
Modifier ModifierOf(const QKeyEvent& event) {
    switch (event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) {
    case Qt::NoModifier: return Modifier::None;
    case Qt::ShiftModifier: return Modifier::Shift;
    case Qt::ControlModifier: return Modifier::Control;
    case Qt::AltModifier: return Modifier::Alt;
    // Two or more together get a value of their own, so Control+Shift with a key does not pass for
    // Control with that key.
    default: return Modifier::Several;
    }
}

bool TryAccelerator(const QKeyEvent& event, bool repeat) {
    // The English menus serve in every language, because the accelerator is stored in Key and not
    // read from the translated text. The list owns its items until the loop ends, so the pointer
    // found stays valid while Run is called.
    for (const MenuItems& items : {MenusFor(MenuLanguage::English), UnlistedCommands()}) {
        if (const MenuItem* const item = FindAccelerator(items, {ModifierOf(event), VirtualKeyOf(event)})) {
            if (item->IsEnabled() && !repeat)
                item->Run();
            // A greyed command or a repeat runs nothing but still uses up the key, so it does not
            // fall through to a pad button or hot key.
            return true;
        }
    }
    return false;
}

void PressHotKey(u16 key, bool shift) {
    if (key >= '1' && key <= '5')
        return ToggleLayer(key - '1');
    // F1 to F10 stand for slots 0 to 9: Shift+F3 saves to slot 2, and F3 alone loads it.
    if (key >= KeyF1 && key <= KeyF10)
        return SaveOrLoadFreezeSlot(key - KeyF1, shift ? FreezeDirection::Save : FreezeDirection::Load);

    switch (key) {
    case KeyBackspace: return ToggleDisabled(settings.DisableGraphicWindows, "Graphic clip windows");
    case KeyTab:
    case KeyTilde: return PressTurboKey(key);
    case KeyPause: return TogglePause();
    case KeyEscape: return PressEscape();
    case '0': return ToggleDisabled(settings.DisableHdma, "HDMA emulation");
    case '6':
        // Shift matters only while OpenGL is in use; otherwise the key swaps the joypads with or
        // without it.
        return shift && settings.OpenGlInUse ? ToggleCubeView()
                                             : ToggleAndTell(settings.SwapJoypads, "Joypad swapping");
    case '7': return CycleControllers();
    case '8': return ToggleAndTell(settings.BgLayering, "Background layering hack");
    case '9':
        if (shift)
            ToggleAndTell(settings.Mode7Interpolate, "Mode 7 Interpolation");
        else if (settings.SixteenBit)
            ToggleTransparency();
        return;
    case KeyNumpadMultiply:
        if (DebugConsoleExists())
            ToggleFullCpuTrace();
        return;
    case KeyNumpadDivide:
        if (DebugConsoleExists())
            ToggleCpuTrace();
        return;
    default: return;
    }
}

/// The characters that take one step of something, and go on while they are held.
void TypeStep(char character, bool shift) {
    // Both characters of a key are listed, since Shift changes the text on common layouts: there =
    // arrives without Shift and + with it. The flag, not the character, picks the action.
    switch (character) {
    case '+':
    case '=': return shift ? LengthenFrameTime() : SkipMoreFrames();
    case '-':
    case '_': return shift ? ShortenFrameTime() : SkipFewerFrames();
    case '\\':
    case '|': return AdvanceOneFrame();
    default: return;
    }
}

void TypeSwitch(char character) {
    switch (character) {
    case '}': return ToggleTurboButton(PadStart, "Start");
    case '{': return ToggleTurboButton(PadSelect, "Select");
    case '.': return ToggleMovieFrameCounter();
    case '/': hostInput.Pointer.ScopePause = !hostInput.Pointer.ScopePause; return;
    default: return;
    }
}

void Press(const QKeyEvent& event, bool repeat) {
    if (TryAccelerator(event, repeat))
        return;
    // This comes before the test for Alt, so the emulated keyboard also learns of keys pressed
    // with Alt, which the steps below ignore.
    hostInput.Keyboard.Follow(event);
    if (event.modifiers() & Qt::AltModifier)
        return;

    const bool shift = event.modifiers() & Qt::ShiftModifier;
    // Keys that type nothing, or more than one character, give '\0', which matches no case in the
    // two functions that take it.
    const char character = event.text().size() == 1 ? event.text().front().toLatin1() : '\0';
    TypeStep(character, shift);
    // Only a first press gets here, or a held key would flip its option back and forth.
    if (!repeat) {
        TypeSwitch(character);
        PressHotKey(VirtualKeyOf(event), shift);
    } else if (!frontEndState.TurboModeToggle) {
        PressTurboKey(VirtualKeyOf(event)); // the release before it may have passed for a real one
    }
}

void Release(const QKeyEvent& event) {
    // The release of Alt+Tab can arrive here without its press.
    const u16 key = VirtualKeyOf(event);
    // IsHeld has to be asked before Follow takes in this release and forgets the key.
    if ((key == KeyTab || key == KeyTilde) && !event.isAutoRepeat() && hostInput.Keyboard.IsHeld(key))
        ReleaseTurboKey(key);
    hostInput.Keyboard.Follow(event);
}

} // namespace

void HandleKey(const QKeyEvent& event) {
    // The detector is shown releases as well as presses, though only Press uses its answer.
    const bool repeat = repeatDetector.IsRepeat(event);
    if (event.type() == QEvent::KeyPress)
        Press(event, repeat);
    else
        Release(event);
}

void ReleaseAllKeys() {
    hostInput.Keyboard.ReleaseAll();
    // The release of a held turbo key may go elsewhere too, so the fast forward has to be ended
    // here.
    EndHeldFastForward();
}

} // namespace vorlen
