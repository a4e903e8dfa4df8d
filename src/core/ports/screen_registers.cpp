/*
 * Turns writes to the screen registers into decoded fields of the picture unit and into notes for
 * the renderer. A write is compared with the value in force, pending lines are drawn if it
 * differs, the shadow is updated, and only then does a handler split the byte into fields. Some
 * handlers read shadows back, their own register's included, so that order has to hold. Along the
 * way the features a game turns on are recorded for the debugger.
 */
#include "core/ports/screen_registers.h"

#include "core/ports/io_shadow.h"
#include "core/ports/picture_unit_state.h"
#include "debugger/feature_usage.h"
#include "render/renderer.h"
#include "render/screen_colours.h"

#include <algorithm>
#include <utility>

namespace vorlen {
namespace {

using namespace reg;

PictureUnitState& ppu = pictureUnitState;
RenderFrameState& frame = renderFrameState;
FeatureUsageFlags& used = featureUsageFlags;

void SetDisplay(u8 value, u8 changed) {
    if (const u8 brightness = Bits(value, 0, 4); brightness != ppu.Brightness) {
        ppu.Brightness = brightness;
        // Keeps the highest level seen, so a later fade to dark does not lower it.
        frame.MaxBrightness = std::max(frame.MaxBrightness, brightness);
        frame.ColoursChanged = frame.DirectColourDirty = true;
        // Comes after the new brightness has been stored.
        RebuildScreenColours();
    }
    if (Bit(changed, 7)) {
        ppu.ForcedBlank = Bit(value, 7);
        frame.ColoursChanged = true;
    }
}

void SetSpriteTiles(u8 value) {
    // Tile bases move in steps of $4000 bytes and the name offset in steps of $2000: a value of
    // $0A gives $8000 and $2000.
    ppu.SpriteTileBase = Bits(value, 0, 2) << 14;
    ppu.SpriteNameSelect = Bits(value, 3, 2) << 13;
    ppu.SpriteSizeSelect = Bits(value, 5, 3);
    frame.SpritesChanged = true;
}

/// Only the two hi-res modes have more lines to show when the screen is interlaced.
void UpdateInterlace() {
    if (ppu.BgMode == 5 || ppu.BgMode == 6)
        frame.Interlace = Bit(Shadow(SETINI), 0);
}

void SetBgMode(u8 value) {
    ppu.BgMode = Bits(value, 0, 3);
    // True only for mode 1 with bit 3 set as well; the same bit in another mode has no effect
    // here.
    ppu.Bg3HighPriority = Bits(value, 0, 4) == 9;
    for (int bg = 0; bg < BackgroundCount; ++bg)
        ppu.Bg[bg].BigTiles = Bit(value, 4 + bg);
    // Needs the new mode, so it follows the assignment above. SETINI calls it too, because either
    // register can change the outcome.
    UpdateInterlace();
    used.BgModes[ppu.BgMode] = true;
}

void SetMosaic(u8 value) {
    ppu.MosaicSize = Bits(value, 4, 4) + 1;
    for (int bg = 0; bg < BackgroundCount; ++bg) {
        // Blocks of one pixel change nothing, so a size of 1 counts as off even when the layer's
        // bit is set. $31 means size 4 on BG1 alone.
        ppu.BgMosaic[bg] = ppu.MosaicSize > 1 && Bit(value, bg);
        used.Mosaic |= ppu.BgMosaic[bg];
    }
}

void SetTileMap(BackgroundLayer& bg, u8 value) {
    // Maps start at multiples of $400 words: $58 gives $5800, and its two clear low bits give size
    // 0.
    bg.MapBase = Bits(value, 2, 5) << 10;
    bg.MapSize = Bits(value, 0, 2);
}

void SetTileBases(int firstBg, u8 value) {
    // The low half of the byte serves the first layer and the high half the next: $42 puts BG1 at
    // $2000 and BG2 at $4000.
    ppu.Bg[firstBg].TileBase = Bits(value, 0, 4) << 12;
    ppu.Bg[firstBg + 1].TileBase = Bits(value, 4, 4) << 12;
}

void SetMode7Edges(u8 value) {
    ppu.Mode7HFlip = Bit(value, 0);
    ppu.Mode7VFlip = Bit(value, 1);
    // Bit 6 counts only together with bit 7, so the result is 0, 2 or 3 and never 1.
    ppu.Mode7Repeat = Bit(value, 7) ? Bits(value, 6, 2) : 0;
}

void SelectWindows(int firstLayer, u8 value) {
    // Each layer uses four bits, and the shift brings the second layer's four down for the next
    // turn.
    for (int layer = firstLayer; layer < firstLayer + 2; ++layer, value >>= 4) {
        // A set bit means outside, hence the negation.
        ppu.Window1Inside[layer] = !Bit(value, 0);
        ppu.Window1Enable[layer] = Bit(value, 1);
        ppu.Window2Inside[layer] = !Bit(value, 2);
        ppu.Window2Enable[layer] = Bit(value, 3);
        used.Window1[layer] |= ppu.Window1Enable[layer];
        used.Window2[layer] |= ppu.Window2Enable[layer];
    }
}

void SetWindowLogic(int firstLayer, int layerCount, u8 value) {
    for (int i = 0; i < layerCount; ++i)
        ppu.WindowLogic[firstLayer + i] = Bits(value, 2 * i, 2);
}

void NoteColourMathUse() {
    // Both shadows are needed whichever register was written, as the kind of maths depends on the
    // two together.
    const bool subScreen = Bit(Shadow(CGWSEL), 1);
    used.DirectColour |= Bit(Shadow(CGWSEL), 0);
    // With none of the six layer bits set no layer takes part, so neither adding nor subtracting
    // is noted.
    if (Bits(Shadow(CGADSUB), 0, 6) == 0)
        return;
    if (Bit(Shadow(CGADSUB), 7))
        (subScreen ? used.SubScreenSubtract : used.FixedColourSubtract) = true;
    else
        (subScreen ? used.SubScreenAdd : used.FixedColourAdd) = true;
}

void SetFixedColour(u8 value) {
    // One write can set several components to the same level: $E0 clears all three, while $3F sets
    // red to 31 and leaves the others.
    const u8 level = Bits(value, 0, 5);
    if (Bit(value, 5))
        ppu.FixedRed = level;
    if (Bit(value, 6))
        ppu.FixedGreen = level;
    if (Bit(value, 7))
        ppu.FixedBlue = level;
}

void SetScreenOptions(u8 value, u8 changed) {
    const bool overscan = Bit(value, 2);
    ppu.ScreenHeight = overscan ? OverscanScreenHeight : NormalScreenHeight;
    // Switching overscan off changes the screen height alone and does not lower this one.
    if (overscan)
        frame.FrameHeight = OverscanScreenHeight << frame.DoubleHeight;
    frame.SpritesChanged |= Bit(changed, 1);
    if (Bits(changed, 0, 2) != 0)
        UpdateInterlace();

    used.Interlace |= Bit(value, 0);
    used.InterlacedSprites |= Bit(value, 1);
    used.Overscan |= overscan;
    used.PseudoHiRes |= Bit(value, 3);
    used.Mode7PriorityPerPixel |= Bit(value, 6);
}

/// A reset clears every shadow but leaves the windows empty, with their left edges at 1.
u8 ValueInForce(u16 address) {
    // Judged by its shadow, a first 0 written to WH0 after a reset would seem unchanged, and the
    // edge would stay at 1.
    return address == WH0 ? ppu.Window1Left : address == WH2 ? ppu.Window2Left : Shadow(address);
}

} // namespace

void WriteScreenRegister(u16 address, u8 value) {
    const u8 changed = value ^ ValueInForce(address);
    // Must come before the shadow changes, since the renderer reads some shadows directly and
    // would draw the earlier lines with the new value.
    if (changed != 0)
        FlushRenderForPortWrite();
    // Stored even when nothing changed: after a reset, writing 1 to WH0 matches the edge in force
    // while the shadow still holds 0.
    Shadow(address) = value;
    if (changed == 0)
        return;

    // The range takes in the window registers, the layer masks and CGWSEL.
    if (address >= W12SEL && address <= CGWSEL)
        ppu.RecomputeClipWindows = true;

    // The renderer reads TM, TS, TMW, TSW, CGWSEL and CGADSUB straight from their shadows.
    switch (address) {
    case INIDISP: SetDisplay(value, changed); break;
    case OBSEL: SetSpriteTiles(value); break;
    case BGMODE: SetBgMode(value); break;
    case MOSAIC: SetMosaic(value); break;
    case BG1SC:
    case BG2SC:
    case BG3SC:
    case BG4SC: SetTileMap(ppu.Bg[address - BG1SC], value); break;
    case BG12NBA: SetTileBases(0, value); break;
    case BG34NBA: SetTileBases(2, value); break;
    case M7SEL: SetMode7Edges(value); break;
    case W12SEL:
    case W34SEL:
    case WOBJSEL: SelectWindows(2 * (address - W12SEL), value); break;
    case WH0: ppu.Window1Left = value; break;
    case WH1: ppu.Window1Right = value; break;
    case WH2: ppu.Window2Left = value; break;
    case WH3: ppu.Window2Right = value; break;
    case WBGLOG: SetWindowLogic(0, BackgroundCount, value); break;
    // Only two layers are left here, the sprites and the colour window, so the top four bits go
    // unused.
    case WOBJLOG: SetWindowLogic(SpriteLayer, 2, value); break;
    case TS: used.SubScreen |= Bits(value, 0, 5) != 0; break;
    case CGWSEL:
    case CGADSUB: NoteColourMathUse(); break;
    case COLDATA: SetFixedColour(value); break;
    case SETINI: SetScreenOptions(value, changed); break;
    default: break;
    }
}

} // namespace vorlen
