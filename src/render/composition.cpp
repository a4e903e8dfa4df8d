#include "render/composition.h"

#include "base/bits.h"
#include "base/emulator_settings.h"
#include "core/bus/memory_state.h"
#include "core/ports/registers.h"
#include "render/mode7.h"
#include "render/pixel_writers.h"
#include "render/render_frame_state.h"
#include "render/screen_colours.h"
#include "render/sprites.h"

namespace vorlen::render {
namespace {

// TM, TS and CGADSUB have a bit for each layer.
constexpr u8 Backgrounds = 0x0F;
constexpr u8 Layers = 0x1F;
constexpr int BackColourLayer = 5; // its bit
constexpr u8 BackColour = 1 << BackColourLayer;

constexpr u8 MathSubtracts = 0x80; // CGADSUB
constexpr u8 MathHalves = 0x40;
constexpr u8 MathUsesSubScreen = 0x02; // CGWSEL
constexpr u8 PseudoHiResBit = 0x08;    // SETINI
constexpr u8 ExtBgBit = 0x40;

/// Added to the depths of the main screen's layers when there is colour math.
constexpr int MainDepthBase = 32;

/// The backgrounds' places among the sprites, whose four priorities have the depths 4, 8, 12 and 16.
LayerDepths BackgroundDepths(int layer, int mode) {
    static constexpr LayerDepths Modes0And1[] = {{10, 14}, {9, 13}, {3, 6}, {2, 5}};
    static constexpr LayerDepths Modes2To6[] = {{5, 13}, {2, 9}};
    if (mode == 1 && layer == 2 && pictureUnitState.Bg3HighPriority)
        return {3, 17};
    return mode <= 1 ? Modes0And1[layer] : Modes2To6[layer];
}

/// One screen's layers and how they are drawn.
struct Screen {
    u8 Shown = 0;
    u8 OnSubClip = 0; ///< the layers that the sub screen's windows clip
    u8 WithMath = 0;
    int DepthBase = 0;
    bool ClippedToBlack = false; ///< drawn where the colour window blacks out the main screen, over blackWindowClip

    const WindowClip& Clip() const { return ClippedToBlack ? blackWindowClip : mainWindowClip; }
};

ColourMath SelectedMath() {
    using enum ColourMath;
    const bool subtracts = renderTarget.LineColourMath & MathSubtracts;
    if (!(renderTarget.LineColourMath & MathHalves))
        return subtracts ? Sub : Add;
    if (renderTarget.LineColourWindowSelect & MathUsesSubScreen)
        return subtracts ? SubHalf : AddHalf;
    return subtracts ? SubHalfFixed : AddHalfFixed;
}

/// What is done to the layer's pixels on the way to this screen.
ColourMath MathOf(const Screen& screen, int layer) {
    const ColourMath math = Bit(screen.WithMath, layer) ? SelectedMath() : ColourMath::None;
    return screen.ClippedToBlack ? ClippedToBlack(math) : math;
}

void RenderScreenLayers(const Screen& screen) {
    const auto mathOf = [&](int layer) { return MathOf(screen, layer); };
    const auto raised = [&](LayerDepths depths) {
        return LayerDepths{screen.DepthBase + depths.Low, screen.DepthBase + depths.High};
    };
    const auto selectLayer = [&](int layer) {
        renderTarget.CurrentClip = Bit(screen.OnSubClip, layer) ? &subWindowClip : &screen.Clip();
        return Bit(screen.Shown, layer);
    };

    if (selectLayer(SpriteLayer))
        DrawSprites(mathOf(SpriteLayer), screen.DepthBase);

    const int mode = pictureUnitState.BgMode % 8;
    if (mode != 7) {
        for (int layer = 0; layer < BackgroundCount; ++layer)
            if (LayerBitsPerPixel[mode][layer] != 0 && selectLayer(layer))
                DrawBackgroundLayer(layer, mode, raised(BackgroundDepths(layer, mode)), mathOf(layer));
    } else if (memoryState.IoShadow[reg::SETINI] & ExtBgBit && selectLayer(1)) {
        // Both layers show the one plane, so it is drawn once, with BG1's colour math. BG2's low pixels lie behind
        // every sprite, unless BG1 shows them too.
        DrawMode7Layer(1, raised({Bit(screen.Shown, 0) ? 5 : 1, 9}), mathOf(0));
    } else if (selectLayer(0)) {
        DrawMode7Layer(0, raised({5, 5}), mathOf(0));
    }
}

u8 Unhidden(u8 layers) { return layers & ~pictureUnitState.LayerHideMask; }

u16 Black() { return emulatorSettings.SixteenBit ? BuildPixel(0, 0, 0) : 0; }

constexpr ClipSpans WholeLine;

/// Calls `action` with each of the batch's rows and each of the spans, at the row's resolution.
void ForEachSpan(const ClipSpans& spans, auto action) {
    for (int row = renderTarget.FirstRow(); row < renderTarget.EndRow(); ++row)
        for (const Span span : spans)
            action(renderTarget.Row(row), renderTarget.Scaled(span));
}

/// Sets the spans of one of the canvas's strips to `inside` and the rest of it to `outside`.
void FillStrip(int delta, const ClipSpans& spans, u16 inside, u16 outside = 0) {
    if (spans.Clipped)
        ForEachSpan(WholeLine, [=](u16* row, Span span) { FillSpan(row + delta, span, outside); });
    ForEachSpan(spans, [=](u16* row, Span span) { FillSpan(row + delta, span, inside); });
}

void ClearDepths() { FillStrip(DepthDelta, WholeLine, 0); }

/// The command line overrules the setting for one run, without changing what is stored.
bool DrawsTransparency() {
    const EmulatorSettings& settings = emulatorSettings;
    return settings.SixteenBit && !settings.ForceNoTransparency &&
           (settings.Transparency || settings.ForceTransparency);
}

/// With transparency off, the layers that colour math would have blended in are drawn with the others.
void ComposeSingleScreen() {
    const RenderTarget& target = renderTarget;
    const u8 blended = target.LineColourMath & (Layers | BackColour) ? target.LineSubScreen : 0;
    FillStrip(0, WholeLine, renderFrameState.ScreenColours[0]);
    ClearDepths();
    RenderScreenLayers(
        {.Shown = u8(Unhidden(target.LineMainScreen) | blended), .OnSubClip = u8(~target.LineMainScreen)});
}

/// Pseudo hi-res shows the two screens in turn, pixel by pixel, which looks like their average.
void AverageScreensForPseudoHiRes() {
    RenderTarget& target = renderTarget;
    const u8 main = target.LineMainScreen;
    const u8 sub = target.LineSubScreen;
    target.PseudoHiRes = memoryState.IoShadow[reg::SETINI] & PseudoHiResBit && (main ^ sub) & Backgrounds &&
                         target.LineColourMath == (Layers | BackColour);
    if (!target.PseudoHiRes)
        return;
    target.LineColourMath = MathHalves | Layers;
    target.LineMainScreen = main & (sub | ~Backgrounds);
    target.LineSubScreen = sub | (main & Backgrounds);
    target.LineColourWindowSelect |= MathUsesSubScreen;
}

bool HasColourMath() {
    const ColourRegion region = ColourMathRegion(renderTarget.LineColourWindowSelect);
    if (region == ColourRegion::InsideWindow && !subWindowClip[ColourWindow].Clipped)
        return false;
    return region != ColourRegion::Nowhere && renderTarget.LineColourMath & (Layers | BackColour);
}

void ComposeMainScreenAlone() {
    FillStrip(0, mainWindowClip[ColourWindow], renderFrameState.ScreenColours[0], Black());
    ClearDepths();
    RenderScreenLayers({.Shown = Unhidden(renderTarget.LineMainScreen)});
}

void DrawSubScreen() {
    FillStrip(SubZDelta, subWindowClip[ColourWindow], FixedColourDepth, NoMathDepth);
    if (!(renderTarget.LineColourWindowSelect & MathUsesSubScreen))
        return;
    renderTarget.CurrentScreen += SubScreenDelta;
    RenderScreenLayers({.Shown = Unhidden(renderTarget.LineSubScreen), .OnSubClip = Layers});
    renderTarget.CurrentScreen -= SubScreenDelta;
}

/// Wherever no layer of the main screen is drawn.
void DrawBackColour(const Screen& screen) {
    constexpr u16 BehindEveryLayer = 1;
    const ColourMath math = MathOf(screen, BackColourLayer);
    const u16 colour = renderFrameState.ScreenColours[0];
    ForEachSpan(screen.Clip()[ColourWindow],
                [=](u16* row, Span span) { DrawSolidSpan(math, row, span, colour, BehindEveryLayer); });
}

void ComposeWithColourMath() {
    const PictureUnitState& state = pictureUnitState;
    renderTarget.FixedColourPixel = Repeat(DimmedPixel({state.FixedRed, state.FixedGreen, state.FixedBlue}));

    DrawSubScreen();
    ClearDepths();
    Screen main{
        .Shown = Unhidden(renderTarget.LineMainScreen),
        .WithMath = renderTarget.LineColourMath,
        .DepthBase = MainDepthBase,
    };
    RenderScreenLayers(main);
    DrawBackColour(main);

    // Clipped to black, the main screen's layers still decide, pixel by pixel, whether there is math.
    if (!mainWindowClip[ColourWindow].Clipped)
        return;
    main.ClippedToBlack = true;
    RenderScreenLayers(main);
    DrawBackColour(main);
}

} // namespace

void ComposePendingLines() {
    const auto& shadow = memoryState.IoShadow;
    renderTarget.LineMainScreen = shadow[reg::TM];
    renderTarget.LineSubScreen = shadow[reg::TS];
    renderTarget.LineColourWindowSelect = shadow[reg::CGWSEL];
    renderTarget.LineColourMath = shadow[reg::CGADSUB];

    if (pictureUnitState.ForcedBlank)
        return FillStrip(0, WholeLine, Black());
    if (!DrawsTransparency())
        return ComposeSingleScreen();

    AverageScreensForPseudoHiRes();
    if (HasColourMath())
        ComposeWithColourMath();
    else
        ComposeMainScreenAlone();
}

} // namespace vorlen::render
