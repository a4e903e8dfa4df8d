/*
 * Builds two text reports from the machine's global state and changes none of it.
 * DescribeUsedFeatures reads the flags gathered in featureUsageFlags; DescribeVideoState combines
 * the picture unit, the DMA channels, the beam's position and the shadow copies of the registers.
 * Both assemble their text from Items, each a condition with a text, which Join and Line filter
 * and glue together in the order given. The DMA lists pick their channels by the usage masks but
 * print the channels' present settings, so even the first report holds some live values.
 */
#include "debugger/feature_reports.h"

#include "base/bits.h"
#include "core/bus/memory_state.h"
#include "core/dma/dma_channel.h"
#include "core/machine/cpu_timing.h"
#include "core/ports/picture_unit_state.h"
#include "core/ports/registers.h"
#include "debugger/feature_usage.h"

#include <fmt/core.h>

// People compare these reports with scripts of their own, so their odd spelling and spacing must stay as they are.
namespace vorlen {
namespace {

// The index is the layer's bit number in the screen, mosaic and colour math masks. Only the colour
// math mask gets as far as "BACK", its bit 5.
constexpr std::string_view LayerNames[] = {"BG0", "BG1", "BG2", "BG3", "OBJ", "BACK"};

// The text is made before anyone looks at Shown, so whatever goes into it must be valid to
// evaluate even when the item stays hidden.
struct Item {
    bool Shown;
    std::string Text;
};

std::string Join(std::initializer_list<Item> items) {
    std::string text;
    for (const Item& item : items)
        if (item.Shown)
            text += item.Text;
    return text;
}

// The line end comes even when no item is shown. A group with nothing to say leaves a blank line,
// so the lines after it keep their places.
std::string Line(std::initializer_list<Item> items) { return Join(items) + "\r\n"; }

// Takes the value from the stored copy instead of the bus, so that making a report has none of the
// side effects that reading a register can have.
u8 Shadow(u16 address) { return memoryState.IoShadow[address]; }

// Every name has a comma after it, the last one too: mask 0x13 with five layers gives
// "BG0,BG1,OBJ,". Bits from `layerCount` up are ignored, which lets callers pass registers that
// hold other settings there. The count must not exceed the number of LayerNames.
std::string LayerList(u8 mask, int layerCount) {
    std::string text;
    for (int layer = 0; layer < layerCount; ++layer)
        if (Bit(mask, layer))
            text.append(LayerNames[layer]) += ',';
    return text;
}

// Lists the channels in the last mask written to MDMAEN. The caller chooses the line end because
// the two reports differ in it.
std::string DmaLines(std::string_view lineEnd) {
    std::string text;
    for (int i = 0; i < DmaChannelCount; ++i) {
        const DmaChannel& channel = dmaChannels[i];
        // Fixed is tested first, so a channel with both flags set is shown as "fixed".
        const char* const step = channel.Fixed ? "fixed" : channel.Decrement ? "dec" : "inc";
        if (Bit(featureUsageFlags.DmaChannels, i))
            text +=
                fmt::format("DMA {} {} 0x{:02X}{:04X}->0x21{:02X} Num: {} {}{}", i, channel.TransferMode, channel.ABank,
                            channel.AAddress, channel.BAddress, channel.TransferCount, step, lineEnd);
    }
    return text;
}

std::string WindowUsers(int window, const std::array<bool, WindowedLayerCount>& used) {
    return fmt::format("Window {} enabled on:", window) + Line({{used[0], "Background 0, "},
                                                                {used[1], "Background 1, "},
                                                                {used[2], "Background 2, "},
                                                                {used[3], "Background 3, "},
                                                                {used[SpriteLayer], "Objects, "},
                                                                {used[ColourWindow], "Colour window, "}});
}

// Address 0 stands for "none seen" and hides the item. The line ends in a bare "\n", unlike those
// that Line makes.
Item UnknownRegister(std::string_view access, std::string_view unit, u16 address) {
    return {address != 0, fmt::format("{} unknown {} register: ${:04X}\n", access, unit, address)};
}

// Makes two lines, the second of them blank when none of its four SETINI bits is set. Bit 3 of
// BGMODE is mentioned in modes 0 and 1 only.
std::string ScreenState() {
    const PictureUnitState& ppu = pictureUnitState;
    const u8 setini = Shadow(reg::SETINI);
    return fmt::format("Screen mode: {}, ", ppu.BgMode) +
           Line({{ppu.BgMode <= 1 && Bit(Shadow(reg::BGMODE), 3), "(BG#2 Priority)"},
                 {true, fmt::format("Brightness: {}", ppu.Brightness)},
                 {Bit(Shadow(reg::INIDISP), 7), " (screen blanked)"}}) +
           Line({{Bit(setini, 0), "Interlace, "},
                 {Bit(setini, 2), "240 line visible, "},
                 {Bit(setini, 3), "Pseudo 512 pixels horizontal resolution, "},
                 {Bit(setini, 6), "Mode 7 priority per pixel, "}});
}

std::string EffectsState() {
    const PictureUnitState& ppu = pictureUnitState;
    // Sign-extends a 13-bit number. The shift up drops bits 13 to 15 and puts bit 12 in the sign's
    // place, and the shift down copies it back: 0x1FFF becomes -8 and then -1, while 0x0FFF stays
    // 4095.
    const auto signed13 = [](s16 value) { return static_cast<s16>(value << 3) >> 3; };
    const bool mode7 = ppu.BgMode == 7;
    const u8 mosaic = Shadow(reg::MOSAIC);
    // Joined without a line end, so unless an item brings its own, the beam's text goes on in the
    // same line. The matrix values are fixed-point with eight fraction bits: 0x0180 is 384 / 256,
    // shown as 1.500. Mosaic appears only if both halves of its register are set, the size in the
    // upper four bits and the backgrounds in the lower four, because a size of 0 changes nothing
    // on screen.
    return Join({
        {mode7 && Bits(Shadow(reg::M7SEL), 0, 2) != 0, "Mode 7 flipping, "},
        {mode7, fmt::format("Mode 7 screen repeat: {},", Bits(Shadow(reg::M7SEL), 6, 2))},
        {Bit(Shadow(reg::CGWSEL), 0), "32K colour mode, "},
        {mode7, fmt::format("\r\nMatrix A: {:.3f}, B: {:.3f}, C: {:.3f}, D: {:.3f}, Centre X: {} Y:{}\r\n",
                            ppu.Mode7A / 256.0, ppu.Mode7B / 256.0, ppu.Mode7C / 256.0, ppu.Mode7D / 256.0,
                            signed13(ppu.Mode7CentreX), signed13(ppu.Mode7CentreY))},
        {Bits(mosaic, 4, 4) != 0 && Bits(mosaic, 0, 4) != 0,
         fmt::format("\r\nMosaic effect({}) on {},", ppu.MosaicSize, LayerList(mosaic, BackgroundCount))},
    });
}

// The two IRQ bits are reported independently: with 0x30 in NMITIMEN both lines appear, although
// the hardware then raises a single interrupt, at that dot of that line.
std::string BeamState() {
    const u8 enabled = Shadow(reg::NMITIMEN);
    return Join({{pictureUnitState.CountersLatched, "V and H beam pos latched, "},
                 {Bit(enabled, 5), fmt::format("V-IRQ enabled at {}\r\n", pictureUnitState.VIrqLine)},
                 {Bit(enabled, 4), fmt::format("H-IRQ enabled at {}\r\n", pictureUnitState.HIrqDot)},
                 {Bit(enabled, 7), "V-blank NMI enabled\r\n"}});
}

// Goes by this frame's mask. HdmaChannels would not do, as it keeps every channel ever enabled and
// would list ones that have long been idle.
std::string HdmaLines() {
    std::string text;
    for (int i = 0; i < DmaChannelCount; ++i)
        if (const DmaChannel& channel = dmaChannels[i]; Bit(featureUsageFlags.HdmaThisFrame, i))
            text += fmt::format("H-DMA {} [{}] 0x{:02X}{:04X}->0x21{:02X} {} {} 0x{:02X}{:04X} {} addressing\r\n", i,
                                channel.TransferMode, channel.ABank, channel.AAddress, channel.BAddress,
                                channel.Decrement ? "dec" : "inc", channel.HdmaTransferOnce ? "repeat" : "continue",
                                channel.IndirectBank, channel.IndirectAddress,
                                channel.HdmaIndirect ? "indirect" : "absolute");
    return text;
}

std::string BackgroundState() {
    const PictureUnitState& ppu = pictureUnitState;
    std::string text =
        fmt::format("VRAM write address: 0x{:04x}({}), Full Graphic: {}, Address inc: {}\r\n", ppu.VramAddress,
                    ppu.VramIncrementOnHigh ? "nByte" : "Word", ppu.VramRemapCount, ppu.VramIncrement);
    // Each background is listed whether or not the present mode displays it. W and H count tiles:
    // a MapSize of 1 gives W:64, H:32, and 2 gives W:32, H:64.
    for (int i = 0; i < BackgroundCount; ++i) {
        const BackgroundLayer& bg = ppu.Bg[i];
        text += fmt::format("BG{}: VOffset:{}, HOffset:{}, W:{}, H:{}, TS:{}, BA:0x{:04x}, TA:0x{:04X}\r\n", i,
                            bg.VScroll, bg.HScroll, Bit(bg.MapSize, 0) ? 64 : 32, Bit(bg.MapSize, 1) ? 64 : 32,
                            bg.BigTiles ? 16 : 8, bg.MapBase, bg.TileBase);
    }
    return text;
}

// The two-bit fields of CGWSEL index Regions directly, so its order must follow the register's
// values and no index can pass its end. With 0x60, bits 6 and 7 give 1, "inside", for the main
// screen, and bits 4 and 5 give 2, "outside", for the sub-screen.
std::string ColourMathState() {
    constexpr std::string_view Regions[] = {"always on", "inside", "outside", "always off"};
    const u8 select = Shadow(reg::CGWSEL);
    const u8 math = Shadow(reg::CGADSUB);
    std::string text =
        fmt::format("Main screen ({}): {}\r\nSub-screen ({}): {}\r\n", Regions[Bits(select, 6, 2)],
                    LayerList(Shadow(reg::TM), 5), Regions[Bits(select, 4, 2)], LayerList(Shadow(reg::TS), 5));
    // With no layer chosen in bits 0 to 5 there is no colour math to describe, whatever the top
    // two bits say. For example, 0x61 with bit 1 of CGWSEL set gives "Subscreen
    // addition(half):BG0,BACK,".
    if (Bits(math, 0, 6) != 0)
        text += fmt::format("{} {}{}:{}\r\n", Bit(select, 1) ? "Subscreen" : "Fixed colour",
                            Bit(math, 7) ? "subtract" : "addition", Bit(math, 6) ? "(half)" : "", LayerList(math, 6));
    return text;
}

// One pass over the layers fills both windows' lines. The logic that combines the windows is
// printed with window 1 only, so a layer that uses just window 2 shows none. The result starts
// with a line end but does not finish with one.
std::string WindowState() {
    constexpr std::string_view Logic[] = {"OR", "AND", "XOR", "XNOR", "???"};
    const PictureUnitState& ppu = pictureUnitState;
    std::string first = fmt::format("\r\nWindow 1 ({}, {}, {:02x}, {:02x}): ", ppu.Window1Left, ppu.Window1Right,
                                    Shadow(reg::TMW), Shadow(reg::TSW));
    std::string second = fmt::format("\r\nWindow 2 ({}, {}): ", ppu.Window2Left, ppu.Window2Right);
    for (int layer = 0; layer < WindowedLayerCount; ++layer) {
        // The last of LayerNames belongs to colour math, so the colour window needs a name of its
        // own. It closes the list and takes no comma.
        const std::string_view name = layer == ColourWindow ? "COL" : LayerNames[layer];
        const std::string_view end = layer == ColourWindow ? "" : ",";
        // "I" is for inverted.
        if (ppu.Window1Enable[layer])
            first += fmt::format("{}({}-{}){}", name, ppu.Window1Inside[layer] ? 'O' : 'I',
                                 Logic[std::min<size_t>(ppu.WindowLogic[layer], std::size(Logic) - 1)], end);
        if (ppu.Window2Enable[layer])
            second += fmt::format("{}({}){}", name, ppu.Window2Inside[layer] ? 'O' : 'I', end);
    }
    return first + second;
}

} // namespace

// Each group is written even when none of its flags is set, which keeps the report's frame the
// same from game to game. Only the DMA channels and the unknown registers add lines as needed.
std::string DescribeUsedFeatures() {
    const FeatureUsageFlags& used = featureUsageFlags;
    std::string text = "Missing:\r\nProcessor: ";
    text += Line({{used.EmulationModeUsed, "emulation mode, "}, {used.DecimalModeUsed, "decimal mode, "}});
    text += "Screen modes used:";
    for (size_t mode = 0; mode < used.BgModes.size(); ++mode)
        if (used.BgModes[mode])
            text += fmt::format(" {},", mode);
    text += "\r\n";
    text += Line({{used.Interlace, "Interlace, "},
                  {used.PseudoHiRes, "Pseudo 512 pixels horizontal resolution, "},
                  {used.Overscan, "240 lines visible,"},
                  {used.InterlacedSprites, "double-hight sprites,"}});
    text += Line({{used.Mode7MatrixRead, "Mode 7 read matrix registers, "},
                  {used.Mode7PriorityPerPixel, "Mode 7 priority per pixel, "},
                  {used.DirectColour, "Direct 32000 colour mode"}});
    text += Line({{used.Mosaic, "Mosaic effect, "},
                  {used.SubScreen, "Subscreen enabled, "},
                  {used.SubScreenAdd, "Subscreen colour add, "},
                  {used.SubScreenSubtract, "Subscreen colour subtract, "},
                  {used.FixedColourAdd, "Fixed colour add, "},
                  {used.FixedColourSubtract, "Fixed colour subtract"}});
    text += WindowUsers(1, used.Window1) + WindowUsers(2, used.Window2);
    text += Line({{used.BgOffsetRead, "BG offset read, "},
                  {used.OamAddressRead, "OAM address read,"},
                  {used.SpritePriorityRotation, "Sprite priority rotation, "},
                  {used.FastRom, "Fast 3.58MHz ROM access enabled, "},
                  {used.MatrixMultiply, "Matrix multiply 16bit by 8bit used"}});
    text += Line({{used.VIrq, fmt::format("V-position IRQ used at line {}, ", used.VIrqLine)},
                  {used.HIrq, fmt::format("H-position IRQ used at position {}, ", used.HIrqDot)}});
    text += Line({{used.CountersLatched, "H and V-Pos latched, "},
                  {used.HCounterRead, "H-Pos read, "},
                  {used.VCounterRead, "V-Pos read"}});
    // Uses Join because the "\n" before the DMA lines ends this one. From here on the report has
    // bare "\n" line ends, where the part above has "\r\n".
    text += Join({{used.OamRead, "OAM read, "},
                  {used.VramRead, "VRAM read, "},
                  {used.CgramRead, "CG-RAM read, "},
                  {used.WramRead, "WRAM read, "},
                  {used.VramIncrement != 0, fmt::format("VRAM inc: {},", used.VramIncrement)},
                  {used.VramFullGraphic != 0, fmt::format("VRAM full graphic inc: {},", used.VramFullGraphic)}});
    text += "\n" + DmaLines("\n");
    return text + Join({UnknownRegister("Read from", "PPU", used.UnknownPpuRead),
                        UnknownRegister("Write to", "PPU", used.UnknownPpuWrite),
                        UnknownRegister("Read from", "CPU", used.UnknownCpuRead),
                        UnknownRegister("Write to", "CPU", used.UnknownCpuWrite),
                        UnknownRegister("Write to", "DSP", used.UnknownDspWrite)});
}

// The sections bring their own line ends, so their order matters: WindowState leaves its last line
// open, and the fixed colour's text therefore starts with "\r\n". The colour is printed as two
// hexadecimal digits for each part, so red 31, green 0 and blue 16 read "1f0010".
std::string DescribeVideoState() {
    const PictureUnitState& ppu = pictureUnitState;
    return fmt::format("Used:\r\nV-line: {}, H-Pos: {}\r\n", cpuTiming.CurrentLine, cpuTiming.Cycles) + ScreenState() +
           EffectsState() + BeamState() + HdmaLines() + DmaLines("\r\n") + BackgroundState() + ColourMathState() +
           WindowState() +
           fmt::format("\r\nFixed colour: {:02x}{:02x}{:02x}\r\n", ppu.FixedRed, ppu.FixedGreen, ppu.FixedBlue);
}

} // namespace vorlen
