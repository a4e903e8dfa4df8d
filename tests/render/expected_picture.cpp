/*
 * Computes the picture that a scene should give straight from its registers and memories, one
 * pixel at a time. ExpectedPicture hands the scene to a Model, whose Draw takes the rows in order,
 * plotting the line's sprites into a buffer before it asks Pixel for each column. Pixel finds the
 * front dot of the main screen and, where math needs it, of the sub screen; FrontDot compares the
 * tile layers or the mode 7 plane with the sprite buffer. Dots are then turned into colours, mixed
 * and packed. Draw must set the row, the line and the sprite buffer before any pixel is asked for.
 */
#include "base/bits.h"
#include "base/emulator_settings.h"
#include "core/ports/registers.h"
#include "scene.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

namespace vorlen {
namespace {

using namespace reg;

constexpr int Sprites = 4;
constexpr int BackColour = 5; // in CGADSUB; the colour window has the same place in the window registers

/// Red, green and blue, each as wide as the layout has it.
using Components = std::array<int, 3>;

struct Layout {
    Components Shifts;
    int SixBitComponent;
    u16 ExtraBit;
};

// Indexed by the value of PixelLayout, so the order must follow that enum. The middle number is
// the place of the component that has six bits, or -1 if all have five. The last is set in every
// pixel: in the seventh layout even black is 1.
constexpr Layout Layouts[] = {{{11, 5, 0}, 1, 0}, {{10, 5, 0}, -1, 0}, {{0, 5, 11}, 1, 0}, {{0, 5, 10}, -1, 0},
                              {{0, 11, 5}, 2, 0}, {{0, 10, 5}, -1, 0}, {{11, 6, 1}, -1, 1}};

/// One layer's pixel.
struct Dot {
    // 0 to 3 for the backgrounds, then Sprites and BackColour. The same number is the layer's bit
    // in TM, TS and CGADSUB, so it can be tested against them directly.
    int Layer;
    int Priority;
    int Index; ///< into CGRAM, or a direct colour
    bool Direct = false;
    bool TakesMath = true;
};

using MaybeDot = std::optional<Dot>;

class Model {
public:
    Model(const Scene& scene, PixelLayout layout) : scene_(scene), layout_(Layouts[static_cast<int>(layout)]) {}

    Picture Draw() {
        Picture picture{256 << hiRes_, (Bit(scene_[SETINI], 2) ? 239 : 224) << interlaced_};
        for (row_ = 0; row_ < picture.Height; ++row_) {
            line_ = row_ >> interlaced_;
            DrawSpriteLine();
            for (int x = 0; x < picture.Width; ++x)
                picture.Pixels.push_back(Pixel(x));
        }
        return picture;
    }

private:
    // Each byte's address is wrapped by itself, so a word at 0xFFFF takes its high byte from
    // address 0.
    u16 Word(u32 address) const { return MakeWord(scene_.Vram[address & 0xFFFF], scene_.Vram[(address + 1) & 0xFFFF]); }

    int TilePixel(u32 address, int planes, int x, int y) const {
        int number = 0;
        // Planes lie in pairs, 16 bytes to a pair and two bytes to a row. Plane 3 of row 2 is at
        // 16 + 4 + 1 = 21, and bit 7 of a byte is the leftmost pixel.
        for (int plane = 0; plane < planes; ++plane)
            number |= Bit(scene_.Vram[(address + plane / 2 * 16 + 2 * y + plane % 2) & 0xFFFF], 7 - x) << plane;
        return number;
    }

    u16 MapEntry(int layer, u32 column, u32 row) const {
        const int control = scene_[BG1SC + layer];
        const bool wide = Bit(control, 0);
        // A screen has 32 by 32 entries. Column 33 of row 40 is in screen 1 + 2 = 3 when the map
        // is both wide and tall, but in screen 1 when it is only tall.
        const int screen = (wide && column & 32) + (Bit(control, 1) && row & 32 ? 1 + wide : 0);
        return Word(((control >> 2) + screen) * 2048 + (row % 32 * 32 + column % 32) * 2);
    }

    void ApplyOffsetsPerTile(int layer, int x, int& h, int& v) const {
        const int tileLeft = x - (x + h) % 8;
        // The tile at the left edge keeps the layer's own scroll. The next one takes the first
        // column of offsets: with no scrolling it starts at 8, and (8 - 1) / 8 is 0.
        if (tileLeft <= 0)
            return;
        const u32 column = (tileLeft + scene_[BG3HOFS] - 1) / 8;
        const u16 first = MapEntry(2, column, scene_[BG3VOFS] / 8);
        const u16 second = MapEntry(2, column, scene_[BG3VOFS] / 8 + 1);
        // Mode 2 has one row of entries for h and the next for v. Mode 4 has a single row, where
        // bit 15 says which of the two an entry replaces. The fine part of h, its low three bits,
        // stays the layer's own.
        if (Bit(first, 13 + layer) && (mode_ == 2 || !Bit(first, 15)))
            h = (first & ~7) | (h & 7);
        const u16 vertical = mode_ == 2 ? second : first;
        if (Bit(vertical, 13 + layer) && (mode_ == 2 || Bit(first, 15)))
            v = vertical;
    }

    MaybeDot BackgroundDot(int layer, int x) const {
        static constexpr std::string_view Planes[] = {"2222", "4420", "4400", "8400", "8200", "4200", "4000"};
        const int planes = Planes[mode_][layer] - '0';
        if (planes == 0)
            return {};

        int h = layer == 0 ? scene_.Bg1Scrolls[line_] : scene_[BG1HOFS + 2 * layer];
        int v = scene_[BG1VOFS + 2 * layer];
        int y = row_;
        const int mosaic = Bit(scene_[MOSAIC], layer) ? (scene_[MOSAIC] >> 4) + 1 : 1;
        // A mosaic block repeats its top left pixel: with size 4, x = 10 becomes 8. Snapping comes
        // before scrolling, so the blocks stay fixed to the screen, and it rules out offsets per
        // tile.
        if (mosaic > 1) {
            x -= x % (mosaic << hiRes_);
            y -= y % (mosaic << interlaced_);
        } else if (mode_ == 2 || mode_ == 4) {
            ApplyOffsetsPerTile(layer, x, h, v);
        }
        x += h << hiRes_;
        // The added 1 makes the top row of the picture show row 1 of an unscrolled layer.
        y += v + 1;

        const int height = Bit(scene_[BGMODE], 4 + layer) ? 16 : 8;
        const int width = hiRes_ ? 16 : height;
        const u16 entry = MapEntry(layer, x / width, y / height);
        // Flipping covers the full width of the cell before it is split into tiles, so in a cell
        // 16 wide the two halves change places as well.
        x = Bit(entry, 14) ? width - 1 - x % width : x % width;
        y = Bit(entry, 15) ? height - 1 - y % height : y % height;
        const u32 base = Bits(scene_[BG12NBA + layer / 2], layer % 2 * 4, 4) << 13;
        // A cell of 16 by 16 takes tiles n, n + 1, n + 16 and n + 17. The remainder by 1024 also
        // strips the palette, priority and flip bits from the entry.
        const int number = TilePixel(base + (entry + x / 8 + y / 8 * 16) % 1024 * 8 * planes, planes, x % 8, y % 8);
        if (number == 0)
            return {};
        const int palette = planes == 8 ? 0 : (Bits(entry, 10, 3) << planes) + (mode_ == 0 ? 32 * layer : 0);
        return Dot{layer, Bit(entry, 13), palette + number, planes == 8 && Bit(scene_[CGWSEL], 0),
                   !hiRes_ || mosaic > 1};
    }

    int Mode7Texel(int x) const {
        // Sign extension from bit 12: 0x1FFF gives 0xFFF - 0x1000 = -1. The next one drops whole
        // multiples of 1024 but keeps the sign, so 1030 becomes 6 and -1030 becomes -6.
        const auto thirteenBits = [](int value) { return (value & 0xFFF) - (value & 0x1000); };
        const auto tenBits = [](int value) { return (value & 1023) - (value < 0 ? 1024 : 0); };
        const int h = thirteenBits(scene_.Bg1Scrolls[line_]);
        const int v = thirteenBits(scene_[BG1VOFS] + 1);
        const int centreX = thirteenBits(scene_[M7X]);
        const int centreY = thirteenBits(scene_[M7Y]);
        x = Bit(scene_[M7SEL], 0) ? 255 - x : x;
        const int y = Bit(scene_[M7SEL], 1) ? 255 - line_ : line_;
        const auto transform = [&](s16 across, s16 down, int centre) {
            const int moved = across * (x + tenBits(h - centreX)) + down * (y + tenBits(v - centreY));
            // The matrix has eight fraction bits. Division of integers would round towards zero
            // and give -1 / 256 = 0, where the texel to the left, -1, is wanted.
            return static_cast<int>(std::floor(moved / 256.0)) + centre;
        };
        const int planeX = transform(scene_.MatrixAs[line_], scene_[M7B], centreX);
        const int planeY = transform(scene_[M7C], scene_[M7D], centreY);

        const auto texel = [&](int tile, int u, int w) { return Word(2 * (tile * 64 + (w & 7) * 8 + (u & 7))) >> 8; };
        // Bit 7 stops the plane from repeating. Outside it, bit 6 chooses between tile 0, laid out
        // by the scrolled screen position without the matrix, and nothing.
        if (Bit(scene_[M7SEL], 7) && (std::min(planeX, planeY) < 0 || std::max(planeX, planeY) > 1023))
            return Bit(scene_[M7SEL], 6) ? texel(0, h + x, v + y) : 0;
        return texel(Word(2 * ((planeY & 1023) / 8 * 128 + (planeX & 1023) / 8)) & 0xFF, planeX, planeY);
    }

    /// With EXTBG the plane is BG2, and its low pixels rise to BG1's place if that is on too.
    MaybeDot Mode7Dot(int layer, int x, int layers) const {
        const bool extBg = Bit(scene_[SETINI], 6) && Bit(layers, 1);
        if (layer != extBg)
            return {};
        const int texel = Mode7Texel(x);
        const int index = extBg ? texel & 127 : texel;
        // Priority 2 puts the high texels before sprites of priority 1. Without EXTBG this is 1,
        // because FrontDot asks only for layers that are on.
        const int priority = extBg && texel >= 128 ? 2 : Bit(layers, 0);
        return index ? MaybeDot({0, priority, index, Bit(scene_[CGWSEL], 0)}) : std::nullopt;
    }

    void DrawSpriteLine() {
        static constexpr int Sizes[8][4] = {{8, 8, 16, 16},   {8, 8, 32, 32},   {8, 8, 64, 64},   {16, 16, 32, 32},
                                            {16, 16, 64, 64}, {32, 32, 64, 64}, {16, 32, 32, 64}, {16, 32, 32, 32}};
        struct Found {
            const u8* Bytes;
            int X, Width, Row;
        };
        std::vector<Found> found;
        // The search starts here and wraps after sprite 127. The starting sprite is in front of
        // all others and the last to be lost to the limit of 32.
        const int first = Bit(scene_[OAMADDH], 7) ? scene_[OAMADDL] / 2 : 0;
        for (int count = 0; count < 128 && found.size() < 32; ++count) {
            const int index = (first + count) % 128;
            const u8* bytes = &scene_.Oam[4 * index];
            const int high = scene_.Oam[512 + index / 4] >> index % 4 * 2;
            const int* size = &Sizes[scene_[OBSEL] >> 5][high & 2];
            // The ninth bit makes X negative: 0xF8 with it is -8. X = -256 is kept as 256, a value
            // no other sprite can have, so that it passes the test below and can be told apart
            // later.
            const int x = high & 1 ? (bytes[0] ? bytes[0] - 256 : 256) : bytes[0];
            if (const int row = (line_ - bytes[1]) & 255; row < size[1] && x > -size[0])
                found.push_back({bytes, x, size[0], row});
        }

        // The chip fetches 34 tiles, from the last sprite back to the first, each over those before it. One at -256
        // is taken for one at 0, so all its tiles are fetched, though none is seen.
        spriteDots_ = {};
        // The count is raised in the last part of the condition, so tiles that lie wholly beside
        // the screen do not use up the 34.
        int fetched = 0;
        std::ranges::reverse(found);
        for (const Found& sprite : found)
            for (int column = 0; column < sprite.Width; column += 8)
                if ((sprite.X == 256 || (sprite.X + column > -8 && sprite.X + column <= 256)) && fetched++ < 34)
                    for (int x = column; x < column + 8; ++x)
                        PlotSpriteDot(sprite.Bytes, sprite.X + x, sprite.Width, x, sprite.Row);
    }

    void PlotSpriteDot(const u8* bytes, int screenX, int width, int x, int y) {
        x = Bit(bytes[3], 6) ? width - 1 - x : x;
        // The flip works within squares as high as the sprite is wide. In one of 16 by 32, row 5
        // becomes 10 and row 20 becomes 27, so the two halves keep their places.
        y = Bit(bytes[3], 7) ? y - y % width + width - 1 - y % width : y;
        // Column and row wrap separately in a table of 16 by 16 tiles: right of tile 0x0F comes
        // 0x00, not 0x10.
        const int tile = (bytes[2] / 16 + y / 8) % 16 * 16 + (bytes[2] + x / 8) % 16;
        const u32 table =
            Bits(scene_[OBSEL], 0, 2) * 0x4000 + Bit(bytes[3], 0) * (Bits(scene_[OBSEL], 3, 2) + 1) * 0x2000;
        const int number = TilePixel(table + 32 * tile, 4, x % 8, y % 8);
        const int palette = Bits(bytes[3], 1, 3);
        if (number != 0 && screenX >= 0 && screenX < 256)
            spriteDots_[screenX] = {Sprites, int(Bits(bytes[3], 4, 2)), 128 + 16 * palette + number, false,
                                    !hiRes_ && (palette >= 4 || pseudoHiRes_)};
    }

    /// Nothing when the layer uses no window.
    std::optional<bool> InWindow(int layer, int x) const {
        const int select = scene_[W12SEL + layer / 2] >> layer % 2 * 4;
        if (!(select & 0b1010) || emulatorSettings.DisableGraphicWindows)
            return {};
        x >>= hiRes_;
        // The comparison with the select bit inverts the window. If the left edge is greater than
        // the right, the window is empty, and its inverse covers the whole line.
        const bool first = (scene_[WH0] <= x && x <= scene_[WH1]) != Bit(select, 0);
        const bool second = (scene_[WH2] <= x && x <= scene_[WH3]) != Bit(select, 2);
        if ((select & 0b1010) != 0b1010)
            return Bit(select, 1) ? first : second;
        const bool results[] = {first || second, first && second, first != second, first == second};
        return results[Bits(scene_[WBGLOG + layer / 4], layer % 4 * 2, 2)];
    }

    /// Whether a field of CGWSEL lets the pixel through; nothing when it has no say.
    std::optional<bool> InRegion(int field, int x) const {
        const auto inside = InWindow(BackColour, x);
        if (field == 3)
            return false;
        // Field 1 lets pixels through inside the window and field 2 outside it. Without a window
        // the answer is left to the caller.
        return field == 0 || !inside ? std::nullopt : std::optional(*inside == (field == 1));
    }

    /// From front to back: S for the sprites or a background's number, and then the priority.
    int Rank(const Dot& dot) const {
        // The place of the name in the string is the rank, so smaller is nearer the front. With 9
        // in the low bits of BGMODE, BG3 at priority 1 has rank 0 and leads the sprites of
        // priority 3.
        const std::string_view order = mode_ == 7                   ? "S3 S2 12 S1 11 S0 10"
                                       : mode_ > 1                  ? "S3 11 S2 21 S1 10 S0 20"
                                       : (scene_[BGMODE] & 15) == 9 ? "31 S3 11 21 S2 10 20 S1 S0 30"
                                                                    : "S3 11 21 S2 10 20 S1 31 41 S0 30 40";
        const char name[] = {"1234S"[dot.Layer], char('0' + dot.Priority), 0};
        return order.find(name);
    }

    MaybeDot FrontDot(int x, int layers, int windowed) const {
        MaybeDot front;
        for (int layer = 0; layer <= Sprites; ++layer) {
            if (!Bit(layers, layer) || (Bit(windowed, layer) && InWindow(layer, x).value_or(false)))
                continue;
            const MaybeDot dot = layer == Sprites ? spriteDots_[x >> hiRes_]
                                 : mode_ == 7     ? Mode7Dot(layer, x, layers)
                                                  : BackgroundDot(layer, x);
            if (dot && (!front || Rank(*dot) < Rank(*front)))
                front = dot;
        }
        return front;
    }

    Components Scaled(int red, int green, int blue, int brightness) const {
        Components colour{red, green, blue};
        // Brightness is applied at five bits and only then is the six-bit component doubled: 31 at
        // brightness 7 is 14.47, so 14, or 28 in six bits.
        for (int i = 0; i < 3; ++i)
            colour[i] = std::lround(colour[i] * brightness / 15.0) << (i == layout_.SixBitComponent);
        return colour;
    }

    Components ColourOf(const Dot& dot) const {
        if (dot.Direct)
            return Scaled(dot.Index % 8 * 4, dot.Index / 8 % 8 * 4, dot.Index / 64 * 8, 15);
        const u16 word = scene_.Cgram[dot.Index];
        return Scaled(Bits(word, 0, 5), Bits(word, 5, 5), Bits(word, 10, 5), scene_[INIDISP] & 15);
    }

    u16 Pack(Components colour) const {
        const Components& shifts = layout_.Shifts;
        return colour[0] << shifts[0] | colour[1] << shifts[1] | colour[2] << shifts[2] | layout_.ExtraBit;
    }

    /// The console adds and clamps, or subtracts and stops at 0, then halves.
    u16 Combine(Components colour, Components other, bool subtract, bool halve) const {
        for (int i = 0; i < 3; ++i) {
            const int result = subtract ? std::max(0, colour[i] - other[i]) : colour[i] + other[i];
            colour[i] = halve ? result / 2 : std::min(result, i == layout_.SixBitComponent ? 63 : 31);
        }
        return Pack(colour);
    }

    u16 PixelWithoutTransparency(int x) const {
        const int main = scene_[TM];
        // With no blending, layers that are only on the sub screen are shown as if on the main
        // one, provided that math is on for some layer. Each group keeps the window mask of its
        // own screen.
        const int blended = scene_[CGADSUB] & 0x3F ? scene_[TS] & ~main : 0;
        const Dot dot = FrontDot(x, main | blended, (main & scene_[TMW]) | (blended & scene_[TSW])).value_or(Back);
        return emulatorSettings.SixteenBit ? Pack(ColourOf(dot)) : dot.Direct ? Pack(ColourOf(dot)) & 0xFF : dot.Index;
    }

    u16 Pixel(int x) const {
        if (!emulatorSettings.Transparency)
            return PixelWithoutTransparency(x);

        const int mathField = Bits(scene_[CGWSEL], 4, 2);
        // 0x5F adds and halves for the backgrounds and sprites but leaves out the back colour,
        // whose bit is 5.
        const int math = pseudoHiRes_ ? 0x5F : scene_[CGADSUB];
        const bool usesSub = pseudoHiRes_ || Bit(scene_[CGWSEL], 1);
        // In pseudo hi-res the main side keeps the backgrounds common to both screens, and the sub
        // side gets those of either. With TM 0x11 and TS 0x02 they become 0x10 and 0x13.
        const int mainLayers = scene_[TM] & (pseudoHiRes_ ? scene_[TS] | 0x10 : 0x1F);
        const int subLayers = scene_[TS] | (pseudoHiRes_ ? scene_[TM] & 0x0F : 0);

        // If the colour window is unused, a field that allows math only inside it means no math at
        // all, and the other fields that reach the default mean math everywhere.
        const bool mathHere = math & 0x3F && InRegion(mathField, x).value_or(mathField != 1);
        const MaybeDot sub = FrontDot(x, mathHere && usesSub ? subLayers : 0, scene_[TS] & scene_[TSW]);
        // Clipped to black, the main screen's pixel is black, but its layer still decides on the math.
        const bool clipped = InRegion(scene_[CGWSEL] >> 6, x) == false;
        const Dot dot = FrontDot(x, mainLayers, scene_[TM] & scene_[TMW]).value_or(Back);
        const Components colour = clipped ? Components{} : ColourOf(dot);
        if (!mathHere || !dot.TakesMath || !Bit(math, dot.Layer))
            return Pack(colour);

        const auto [red, green, blue] = scene_.FixedColour;
        const Components other = sub ? ColourOf(*sub) : Scaled(red, green, blue, scene_[INIDISP] & 15);
        // Only a sub screen that is empty where it could have shown a layer is added whole, and black is never halved.
        const bool halve = Bit(math, 6) && (sub || !usesSub) && !clipped;
        return Combine(colour, other, Bit(math, 7), halve);
    }

    static constexpr Dot Back{BackColour, 0, 0};

    const Scene& scene_;
    const Layout layout_;
    // The initialisers below read scene_, and interlaced_ reads hiRes_, so the order of
    // declaration matters.
    const int mode_ = scene_[BGMODE] & 7;
    const bool hiRes_ = emulatorSettings.SupportHiRes && (mode_ == 5 || mode_ == 6);
    const bool interlaced_ = hiRes_ && Bit(scene_[SETINI], 0);
    const bool pseudoHiRes_ = Bit(scene_[SETINI], 3) && (scene_[TM] ^ scene_[TS]) & 15 && scene_[CGADSUB] == 0x3F;

    int row_ = 0;
    int line_ = 0;
    std::array<MaybeDot, 256> spriteDots_;
};

} // namespace

Picture ExpectedPicture(const Scene& scene, PixelLayout layout) { return Model(scene, layout).Draw(); }

} // namespace vorlen
