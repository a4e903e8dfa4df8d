/*
 * Turns CGRAM words into what the renderer stores per pixel: dimmed 16-bit pixels, or plain
 * indexes for 8-bit frames, whose colours FramePalette supplies. Direct colours have a table of
 * their own, rebuilt on demand when DirectColourDirty is set.
 */
#include "render/screen_colours.h"

#include "base/bits.h"
#include "base/emulator_settings.h"
#include "core/ports/picture_unit_state.h"
#include "render/render_frame_state.h"

namespace vorlen {
namespace {

constexpr int FullBrightness = 15;

constexpr auto BrightnessTable = [] {
    std::array<std::array<u8, 32>, FullBrightness + 1> table{};
    for (int brightness = 0; brightness <= FullBrightness; ++brightness)
        for (int value = 0; value < 32; ++value)
            table[brightness][value] = (value * brightness + FullBrightness / 2) / FullBrightness;
    return table;
}();

std::array<u16, 256> directColours;

Colour CgramColour(u8 index) {
    const auto component = [word = pictureUnitState.Cgram[index]](int first) -> u8 { return Bits(word, first, 5); };
    return {component(0), component(5), component(10)};
}

// Only 8-bit layers have direct colour, and their palette number is ignored, so one page serves.
void BuildDirectColourTable() {
    for (u32 value = 0; value < directColours.size(); ++value)
        directColours[value] = BuildPixel(Bits(value, 0, 3) << 2, Bits(value, 3, 3) << 2, Bits(value, 6, 2) << 3);
    renderFrameState.DirectColourDirty = false;
}

} // namespace

u16 DimmedPixel(Colour colour) {
    // The masks keep each index inside the table, whatever the other bits hold.
    const auto& row = BrightnessTable[pictureUnitState.Brightness & FullBrightness];
    return BuildPixel(row[colour.Red & 31], row[colour.Green & 31], row[colour.Blue & 31]);
}

void UpdateScreenColour(u8 index) {
    renderFrameState.ScreenColours[index] = emulatorSettings.SixteenBit ? DimmedPixel(CgramColour(index)) : index;
}

void RebuildScreenColours() {
    for (int index = 0; index < 256; ++index)
        UpdateScreenColour(index);
}

const std::array<u16, 256>& DirectColourTable() {
    if (renderFrameState.DirectColourDirty)
        BuildDirectColourTable();
    return directColours;
}

std::array<Colour, 256> FramePalette() {
    constexpr int Gain = 140; // in 256ths: it takes the highest component at full brightness to 254
    // The product is taken as an int before the shift: 15 * 140 * 16 is 33600, which gives 131.
    // MaxBrightness applies because one palette serves the whole frame.
    const auto scale = [](u8 component) -> u8 { return renderFrameState.MaxBrightness * Gain * component >> 8; };
    std::array<Colour, 256> palette;
    for (int index = 0; index < 256; ++index) {
        const Colour colour = CgramColour(index);
        palette[index] = {scale(colour.Red), scale(colour.Green), scale(colour.Blue)};
    }
    return palette;
}

} // namespace vorlen
