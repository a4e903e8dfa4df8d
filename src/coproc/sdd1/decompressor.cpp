#include "coproc/sdd1/decompressor.h"

#include "base/bits.h"

#include <array>

// Each bit is predicted from its neighbours in the same plane. What is coded is the length of the runs of right
// predictions (MPS, the most probable symbol) between the wrong ones (LPS), in a Golomb code whose size adapts.
namespace vorlen {
namespace {

struct Evolution {
    u8 CodeSize;
    u8 AfterRunEnd;
    u8 AfterLps;
};

// clang-format off
constexpr Evolution Sdd1EvolutionTable[] = {
    {0, 25, 25},
    // 1-24: a step at a time
    {0, 2, 1},   {0, 3, 1},   {0, 4, 2},   {0, 5, 3},   {1, 6, 4},   {1, 7, 5},   {1, 8, 6},   {1, 9, 7},
    {2, 10, 8},  {2, 11, 9},  {2, 12, 10}, {2, 13, 11}, {3, 14, 12}, {3, 15, 13}, {3, 16, 14}, {3, 17, 15},
    {4, 18, 16}, {4, 19, 17}, {5, 20, 18}, {5, 21, 19}, {6, 22, 20}, {6, 23, 21}, {7, 24, 22}, {7, 24, 23},
    // 25-32: the quick climb of a new context, until its first LPS
    {0, 26, 1},  {1, 27, 2},  {2, 28, 4},  {3, 29, 8},  {4, 30, 12}, {5, 31, 16}, {6, 32, 18}, {7, 24, 22},
};
// clang-format on

/// Which of a plane's earlier bits make up a context: those to the left, and those around the pixel above.
struct ContextMasks {
    u16 Left;
    u16 Above;
};

constexpr ContextMasks ContextSelections[] = {{0x1, 0x1C0}, {0x1, 0x180}, {0x1, 0x0C0}, {0x3, 0x180}};

enum class Layout : u8 { TwoPlanes, EightPlanes, FourPlanes, BytePerPixel };

class Sdd1DecoderState {
public:
    explicit Sdd1DecoderState(std::span<const u8> packed) : packed_(packed) {
        layout_ = static_cast<Layout>(ReadHeaderField());
        masks_ = ContextSelections[ReadHeaderField()];
    }

    Layout OutputLayout() const { return layout_; }

    u32 NextBitOf(u32 plane) {
        u16& history = histories_[plane];
        const u32 bit =
            DecodeSdd1Bit(contexts_[plane % 2 << 4 | (history & masks_.Above) >> 5 | (history & masks_.Left)]);
        history = history << 1 | bit;
        return bit;
    }

private:
    struct Context {
        u8 State = 0;
        bool Mps = false;
    };

    struct Run {
        u32 BitsLeft = 0;
        bool EndsWithLps = false;
    };

    u32 ReadBit() {
        const size_t position = bitPosition_++;
        return position / 8 < packed_.size() && Bit(packed_[position / 8], 7 - position % 8);
    }

    u32 ReadHeaderField() {
        const u32 high = ReadBit();
        return high << 1 | ReadBit();
    }

    Run ReadSdd1RunCode(u32 codeSize) {
        Run run = {1u << codeSize, ReadBit() != 0};
        if (run.EndsWithLps)
            for (u32 i = 0; i < codeSize; ++i)
                run.BitsLeft -= ReadBit() << i;
        return run;
    }

    bool DecodeSdd1Bit(Context& context) {
        const Evolution& evolution = Sdd1EvolutionTable[context.State];
        Run& run = runs_[evolution.CodeSize];
        if (run.BitsLeft == 0)
            run = ReadSdd1RunCode(evolution.CodeSize);
        if (--run.BitsLeft > 0)
            return context.Mps;

        const bool bit = context.Mps != run.EndsWithLps;
        if (context.State < 2) // so little faith in the prediction that one miss turns it round
            context.Mps = bit;
        context.State = run.EndsWithLps ? evolution.AfterLps : evolution.AfterRunEnd;
        return bit;
    }

    std::span<const u8> packed_;
    size_t bitPosition_ = 0;
    Layout layout_;
    ContextMasks masks_;
    std::array<Run, 8> runs_; ///< by code size: any context of that size takes its bits from the run
    std::array<Context, 32> contexts_;
    std::array<u16, 8> histories_{};
};

void UnpackPixels(Sdd1DecoderState& decoder, std::span<u8> output) {
    for (u8& pixel : output) {
        pixel = 0;
        for (u32 plane = 0; plane < 8; ++plane)
            pixel |= decoder.NextBitOf(plane) << plane;
    }
}

/// A tile holds its planes in pairs, eight rows of each pair at a time.
void UnpackTiles(Sdd1DecoderState& decoder, std::span<u8> output, u32 planeCount) {
    for (size_t i = 0; i < output.size(); i += 2) {
        const u32 plane = i / 16 * 2 % planeCount;
        u8 low = 0;
        u8 high = 0;
        for (int pixel = 0; pixel < 8; ++pixel) {
            low = low << 1 | decoder.NextBitOf(plane);
            high = high << 1 | decoder.NextBitOf(plane + 1);
        }
        output[i] = low;
        if (i + 1 < output.size())
            output[i + 1] = high;
    }
}

} // namespace

void DecompressSdd1(std::span<u8> output, std::span<const u8> packed) {
    Sdd1DecoderState decoder(packed);
    switch (decoder.OutputLayout()) {
    case Layout::TwoPlanes: return UnpackTiles(decoder, output, 2);
    case Layout::FourPlanes: return UnpackTiles(decoder, output, 4);
    case Layout::EightPlanes: return UnpackTiles(decoder, output, 8);
    case Layout::BytePerPixel: return UnpackPixels(decoder, output);
    }
}

} // namespace vorlen
