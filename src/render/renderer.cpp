/*
 * Takes a frame from its first line to its presentation. BeginFrameRender obtains the output
 * memory unless the frame is skipped, CaptureLineState records a line's scrolls and moves the end
 * of the pending range, and RenderPendingLines composes that range on the canvas with the other
 * registers as they stand. EndFrameRender draws what remains, copies the canvas out and presents
 * it. While outputFrame is empty nothing is drawn, but sprite status is still gathered.
 */
#include "render/renderer.h"

#include "base/emulator_settings.h"
#include "base/overlay_message.h"
#include "cart/capture/screenshot.h"
#include "core/bus/memory_state.h"
#include "core/ports/registers.h"
#include "render/composition.h"
#include "render/overlay.h"
#include "render/render_target.h"
#include "render/screen_colours.h"
#include "render/sprite_lists.h"
#include "render/tile_cache.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace vorlen {
namespace {

using namespace render;

/// The host's memory for the frame under way. There is none in a skipped frame, in V-blank, and for the rest of a
/// frame that a reset or a display change has cut into.
std::optional<OutputFrame> outputFrame;

// Both tests count: after a reset in mid-frame RenderThisFrame is true again, though there is no
// memory to draw to.
bool DrawingFrame() { return renderFrameState.RenderThisFrame && outputFrame; }

bool InHiResMode() { return pictureUnitState.BgMode == 5 || pictureUnitState.BgMode == 6; }

int ScreenHeight() { return std::clamp(pictureUnitState.ScreenHeight, NormalScreenHeight, OverscanScreenHeight); }

/// A frame takes the highest resolution that any of its lines has.
void GrowFrameToCurrentMode() {
    RenderFrameState& frame = renderFrameState;
    if (!emulatorSettings.SupportHiRes)
        return;
    if (InHiResMode() || frame.Interlace) {
        frame.DoubleWidth = true;
        frame.FrameWidth = MaxFrameWidth;
    }
    // Testing DoubleHeight keeps the height from being worked out again by later batches; 224
    // lines become 448 once, and only PrepareFrame goes back.
    if (frame.Interlace && !frame.DoubleHeight) {
        frame.DoubleHeight = true;
        frame.FrameHeight = 2 * ScreenHeight();
    }
}

void PrepareFrame() {
    RenderFrameState& frame = renderFrameState;
    outputFrame = {.Buffer = host->PrepareRenderTarget(), .SixteenBit = emulatorSettings.SixteenBit};
    // The pixels of the last frame stay on the canvas, so the forms alone tell which lines this
    // frame has drawn.
    canvas.LineForms.fill(LineForm::Undrawn);
    ++frame.RenderedCount;
    frame.MaxBrightness = pictureUnitState.Brightness;
    pictureUnitState.RecomputeClipWindows = true;

    // This has to come before GrowFrameToCurrentMode, which reads the flag. Outside modes 5 and 6
    // the flag keeps its earlier value.
    if (InHiResMode())
        frame.Interlace = memoryState.IoShadow[reg::SETINI] & 1;
    frame.DoubleWidth = frame.DoubleHeight = false;
    frame.FrameWidth = ScreenWidth;
    frame.FrameHeight = ScreenHeight();
    GrowFrameToCurrentMode();
}

void CountFrame() {
    RenderFrameState& frame = renderFrameState;
    // Skipped frames count here but not in RenderedCount: at 60 frames a second with every other
    // one skipped, the rate shown is 30.
    if (++frame.FrameCount >= memoryState.FramesPerSecond) {
        frame.DisplayedFrameRate = frame.RenderedCount;
        frame.FrameCount = frame.RenderedCount = 0;
    }
}

void CaptureRegisters(int line) {
    const PictureUnitState& state = pictureUnitState;
    auto& scrolls = lineScroll[line];
    const auto capture = [&](int layer) {
        scrolls[layer] = {u16(state.Bg[layer].VScroll + 1), state.Bg[layer].HScroll};
    };

    capture(0);
    capture(1);
    if (state.BgMode == 7) {
        lineMode7[line] = {state.Mode7A, state.Mode7B,       state.Mode7C,
                           state.Mode7D, state.Mode7CentreX, state.Mode7CentreY};
    } else if (emulatorSettings.StarFoxQuirk && state.Bg[2].VScroll == 0 && state.Bg[2].HScroll == 0xE000) {
        // The $E0 is taken as the vertical scroll, where it picks row 28 of the table of offsets per tile.
        scrolls[2] = {.Vertical = 0xE0 + 1, .Horizontal = 0};
    } else {
        capture(2);
        capture(3);
    }
}

void NoteSpriteStatus(int line) {
    if (renderFrameState.SpritesChanged)
        BuildSpriteLineLists();
    pictureUnitState.SpriteStatus |= spriteLists.Lines[line].Status;
}

void DrawBatch(int first, int last) {
    // Besides noting the status, this rebuilds stale sprite lists before the layers are composed
    // from them.
    NoteSpriteStatus(last);
    if (std::exchange(pictureUnitState.RecomputeClipWindows, false))
        ComputeClipWindows();
    GrowFrameToCurrentMode();

    const bool hiRes = emulatorSettings.SupportHiRes && InHiResMode();
    const bool interlaced = hiRes && renderFrameState.Interlace;
    const LineForm form = interlaced ? LineForm::Interlaced : hiRes ? LineForm::HiRes : LineForm::Normal;
    std::fill_n(&canvas.LineForms[first], last - first + 1, form);

    RenderTarget& target = renderTarget;
    target.PendingFirst = first;
    target.PendingLast = last;
    target.WidthShift = hiRes;
    target.HeightShift = interlaced;
    target.CurrentScreen = canvas.Row(0);
    target.PixelPitch = interlaced ? CanvasRowSize : 2 * CanvasRowSize;
    ComposePendingLines();
}

/// An 8-bit frame has no colour math, but a fixed colour added to the back colour can be shown in its place.
void ApplyPalette() {
    constexpr u8 SubtractsOrBackColour = 0xA0;
    constexpr u8 AddsToBackColour = 0x20;
    PictureUnitState& state = pictureUnitState;
    const u16 backColour = state.Cgram[0];
    const u16 fixedColour = state.FixedRed | state.FixedGreen << 5 | state.FixedBlue << 10;
    // Bit 5 must be set and bit 7 clear: 0x20 passes, while 0xA0, which subtracts, does not.
    const bool added = (memoryState.IoShadow[reg::CGADSUB] & SubtractsOrBackColour) == AddsToBackColour;

    // Entry 0 is replaced only while the host reads the palette. It is put back below, because
    // Cgram is the console's own memory and the next frame's colours come from it.
    if (!emulatorSettings.SixteenBit && added && fixedColour != 0)
        state.Cgram[0] = fixedColour;
    renderFrameState.ColoursChanged = false;
    host->ApplyPalette();
    state.Cgram[0] = backColour;
}

void FinishFrame(OutputFrame frame) {
    const RenderFrameState& state = renderFrameState;
    frame.Width = state.FrameWidth;
    frame.Height = std::min<int>(state.FrameHeight, MostLines << state.DoubleHeight);
    if (emulatorSettings.OpenGlInUse && !state.DoubleWidth)
        frame.Buffer.Pitch = ScreenWidth * sizeof(u16); // packed, to be a texture as it stands
    // The copy comes first because the overlays are drawn over its result. The screenshot is saved
    // between the two, so it shows neither the frame rate nor the message.
    CopyCanvas(frame, state.DoubleHeight);

    if (state.ColoursChanged)
        ApplyPalette();
    if (emulatorSettings.TakeScreenshot)
        SaveScreenshotPng(frame.View());
    if (emulatorSettings.DisplayFrameRate)
        DrawFrameRateOverlay(frame);
    DrawOverlayMessage(frame, overlayMessage.Text);
    host->PresentFrame(frame.View());
}

} // namespace

bool InitRenderer() {
    // Colour math needs 16-bit pixels. This must be settled before RebuildScreenColours, which
    // stores plain indexes for 8-bit output.
    if (emulatorSettings.Transparency || emulatorSettings.ForceTransparency)
        emulatorSettings.SixteenBit = true;
    outputFrame.reset();
    pictureUnitState.LayerHideMask = 0;
    renderFrameState.SpritesChanged = true;
    renderFrameState.DirectColourDirty = true;
    RebuildScreenColours();
    BuildColourMathTables();
    return true;
}

void ResetRenderer() {
    renderFrameState = {};
    outputFrame.reset();
    mainWindowClip = subWindowClip = {};
    InvalidateAllTiles();
    // The fresh record above has zeroed ScreenColours, so they are computed again from CGRAM.
    RebuildScreenColours();
}

void BeginFrameRender() {
    // The text is cleared on the step from 1 to 0; a count that is already 0 leaves it alone.
    if (overlayMessage.FramesLeft > 0 && --overlayMessage.FramesLeft == 0)
        overlayMessage.Text.clear();

    renderFrameState.RenderPreviousLine = renderFrameState.RenderCurrentLine = 0;
    outputFrame.reset();
    if (renderFrameState.RenderThisFrame)
        PrepareFrame();
    // PrepareFrame has already raised RenderedCount, so a frame that completes the second is
    // included in its rate.
    CountFrame();
}

void CaptureLineState(int line) {
    if (line < 0 || line >= MostLines)
        return;
    // The program can still read the sprite status in a frame that is not drawn. RenderCurrentLine
    // stays put, so port writes find nothing to flush.
    if (!DrawingFrame())
        return NoteSpriteStatus(line);
    CaptureRegisters(line);
    renderFrameState.RenderCurrentLine = line + 1;
}

void RenderPendingLines() {
    RenderFrameState& frame = renderFrameState;
    const int first = std::exchange(frame.RenderPreviousLine, frame.RenderCurrentLine);
    // Lines below the visible screen are dropped: with 230 captured and a height of 224, the last
    // is 223.
    const int last = std::min<int>(frame.RenderCurrentLine, ScreenHeight()) - 1;
    if (outputFrame && first <= last)
        DrawBatch(first, last);
}

void EndFrameRender() {
    if (!DrawingFrame())
        return outputFrame.reset();
    RenderPendingLines();
    // The last batch must be drawn before this, since RenderPendingLines does nothing once
    // outputFrame is empty.
    FinishFrame(*std::exchange(outputFrame, std::nullopt));
}

} // namespace vorlen
