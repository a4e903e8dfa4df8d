#pragma once

#include "base/message_icon.h"
#include "base/types.h"

#include <array>
#include <span>
#include <string_view>

namespace vorlen {

constexpr int MaxFrameWidth = 512;
constexpr int MaxFrameHeight = 478;

/// Memory to draw a frame in: room for MaxFrameHeight rows of MaxFrameWidth pixels.
struct ScreenBuffer {
    std::span<u8> Bytes;
    int Pitch = 0; ///< bytes from one row to the next
};

/// A finished frame.
struct FrameView {
    std::span<const u8> Bytes;
    int Pitch = 0;
    int Width = 0;
    int Height = 0;
    bool SixteenBit = true; ///< pixels in the selected PixelFormat; otherwise palette indexes
};

constexpr int PadCount = 5;

/// Bits 15-4 are the buttons in the order the console reads them; bit 31 says that the pad is plugged in.
using JoypadWords = std::array<u32, PadCount>;

/// The pointer that works the mouse and the light guns, in console pixels.
struct PointerState {
    s32 MouseX = 0;
    s32 MouseY = 0;
    u32 MouseButtons = 0; ///< bit 0 left, 1 right, 2 middle
    bool ScopeTurbo = false;
    bool ScopePause = false;
};

/// All that the machine needs of the world outside it. The front end is one host; the tests have another.
class Host {
public:
    virtual ~Host() = default;

    /// Asked at the start of each frame that is drawn. The memory stays valid until the next call or InitRenderer.
    virtual ScreenBuffer PrepareRenderTarget() = 0;
    /// The colours behind 8-bit frames have changed.
    virtual void ApplyPalette() = 0;
    virtual void PresentFrame(const FrameView& frame) = 0;
    /// A frame has ended: sets RenderThisFrame for the next.
    virtual void DecideFrameSkip() = 0;

    /// A line has ended while SyncSound is on.
    virtual void CatchUpSoundSamples() = 0;

    virtual JoypadWords PollJoysticksAndKeys() = 0;
    virtual PointerState ReadPointer() = 0;

    virtual bool AskYesNo(MessageIcon icon, std::string_view caption, std::string_view question) = 0;
    /// A box with only an OK button.
    virtual void ShowMessage(MessageIcon icon, std::string_view caption, std::string_view text) = 0;
    void ShowError(std::string_view caption, std::string_view text) { ShowMessage(MessageIcon::Error, caption, text); }
    /// A line for the user, over the picture or in the Debug Console.
    virtual void ShowStatusMessage(std::string_view text) = 0;
    /// Text for the Debug Console, with its line ends.
    virtual void AppendConsoleText(std::string_view text) = 0;
};

/// Set before the machine is first touched.
inline Host* host = nullptr;

} // namespace vorlen
