#include "base/diagnostics.h"
#include "coproc/c4/operations.h"
#include "coproc/c4/page.h"
#include "coproc/c4/trigonometry.h"

// Pictures of 16 colours. They come in row by row, two pixels a byte, and go out as tiles.
namespace vorlen::c4 {
namespace {

constexpr u32 OutputImage = 0x6000;
constexpr u32 SourceImage = 0x6600;
constexpr u32 WavePattern = 0x6A00;
constexpr u32 WaveHeights = 0x6B00;

constexpr u32 TileBytes = 32;

u8 SourcePixel(u32 index) { return Bits(Byte(SourceImage + index / 2), 4 * (index % 2), 4); }

/// The word with planes 0 and 1 of a pixel's row in its tile; planes 2 and 3 are half a tile further on.
u32 PlanesAt(u32 x, u32 y, u32 tileRowBytes) {
    return OutputImage + y / 8 * tileRowBytes + x / 8 * TileBytes + y % 8 * 2;
}

void Plot(u32 x, u32 y, u32 tileRowBytes, u8 colour) {
    for (u32 plane = 0; plane < 4; ++plane) {
        const u32 address = PlanesAt(x, y, tileRowBytes) + plane / 2 * TileBytes / 2 + plane % 2;
        if (Bit(colour, plane))
            SetByte(address, Byte(address) | 0x80 >> x % 8);
    }
}

void CheckCentre(const char* operation, s32 x, s32 y, s32 width, s32 height) {
    if ((x & ~1) != width / 2 || (y & ~1) != height / 2)
        PrintDiagnostic("Center is not middle of image{}! ({}, {}) != ({}, {})", operation, x, y, width / 2,
                        height / 2);
}

/// The steps through the source, with 12 bits of fraction: A and C along an output row, B and D down a column.
struct Matrix {
    s32 A, B, C, D;
};

Matrix MakeMatrix(u16 angle, s32 scaleX, s32 scaleY) {
    // The table stops short of 1, so the right angles are taken apart to keep them exact.
    switch (angle) {
    case 0: return {scaleX, 0, 0, scaleY};
    case QuarterTurn: return {0, -scaleY, scaleX, 0};
    case 2 * QuarterTurn: return {-scaleX, 0, 0, -scaleY};
    case 3 * QuarterTurn: return {0, scaleY, -scaleX, 0};
    default:
        return {Cosine(angle) * scaleX >> 15, -(Sine(angle) * scaleY >> 15), Sine(angle) * scaleX >> 15,
                Cosine(angle) * scaleY >> 15};
    }
}

s32 ScaleAt(u32 address) { return std::min<s32>(Word(address), 0x7FFF); }

/// Nothing above the wave, the pattern's eight rows on its crest, and one plane filled below.
u16 WaveRow(u32 half, int depth) {
    if (depth < 0)
        return 0;
    return depth < 8 ? Word(WavePattern + 16 * half + 2 * depth) : 0xFF00;
}

} // namespace

void ScaleRotateC4Image(unsigned rowGap) {
    const Matrix m = MakeMatrix(Word(R0), ScaleAt(R5), ScaleAt(R6));
    const u32 width = Byte(R3) & ~7;
    const u32 height = Byte(R4) & ~7;
    const u32 tileRowBytes = 4 * width + rowGap;
    Clear(OutputImage, tileRowBytes * height / 8);

    const s32 centreX = SignedWord(R1);
    const s32 centreY = SignedWord(R2);
    if (Byte(R7 + 2) != 0)
        PrintDiagnostic("$7f97={:02x}, expected 00", Byte(R7 + 2));
    CheckCentre("", centreX, centreY, width, height);

    const u32 startU = Product(0x1000 - m.A - m.B, centreX);
    const u32 startV = Product(0x1000 - m.C - m.D, centreY);
    for (u32 y = 0; y < height; ++y)
        for (u32 x = 0; x < width; ++x) {
            const u32 u = (startU + x * m.A + y * m.B) >> 12;
            const u32 v = (startV + x * m.C + y * m.D) >> 12;
            if (u < width && v < height)
                Plot(x, y, tileRowBytes, SourcePixel(v * width + u));
        }
}

/// Each source pixel is moved rather than each output pixel fetched, so that enlarging opens gaps between them.
void DisintegrateC4Image() {
    const u32 width = Byte(R3);
    const u32 height = Byte(R4);
    const s32 centreX = SignedWord(R0);
    const s32 centreY = SignedWord(R1);
    const s32 scaleX = SignedWord(R2);
    const s32 scaleY = SignedWord(R5);
    CheckCentre(" for disintegrate", centreX, centreY, width, height);
    Clear(OutputImage, width * height / 2);

    for (u32 row = 0; row < height; ++row)
        for (u32 column = 0; column < width; ++column) {
            const u32 x = (Product(0x100 - scaleX, centreX) + column * scaleX) >> 8;
            const u32 y = (Product(0x100 - scaleY, centreY) + row * scaleY) >> 8;
            if (x < width && y < height && y * width + x < 0x2000)
                Plot(x, y, 4 * width, SourcePixel(row * (width & ~1) + column));
        }
}

void WaveC4Bitplanes() {
    constexpr u32 CanvasTiles = 16;
    constexpr int CanvasHeight = 40;

    u32 phase = Byte(R1);
    if (Long(R0) != Byte(WaveHeights + phase))
        PrintDiagnostic("$7f80={:06x}, expected {:02x}", Long(R0), Byte(WaveHeights + phase));

    for (u32 tile = 0; tile < CanvasTiles; ++tile)
        for (u32 half = 0; half < 2; ++half)
            for (const u16 columns : {0xC0C0, 0x3030, 0x0C0C, 0x0303}) {
                const int crest = 16 + static_cast<s8>(Byte(WaveHeights + phase));
                for (int y = 0; y < CanvasHeight; ++y) {
                    const u32 address = PlanesAt(8 * tile, y, CanvasTiles * TileBytes) + half * TileBytes / 2;
                    SetWord(address, (Word(address) & ~columns) | (WaveRow(half, y - crest) & columns));
                }
                phase = (phase + 1) % 128;
            }
}

} // namespace vorlen::c4
