#include "sound/dsp/brr.h"

#include "base/bits.h"
#include "sound/cpu/sound_ram.h"
#include "sound/dsp/dsp_registers.h"
#include "sound/dsp/sound_options.h"

#include <algorithm>

namespace vorlen {
namespace {

constexpr u32 BlockBytes = 9;
constexpr u32 LastBlockAddress = SoundRamSize - BlockBytes;

/// Ranges above this would overflow 16 bits, and each decoder has its own idea of them.
constexpr int HighestRange = 12;

s32 Clamp16(s32 value) { return std::clamp(value, -32768, 32767); }
s32 Wrap16(s32 value) { return static_cast<s16>(value); }
s32 LoweredRange(s32 range) { return range > HighestRange ? range - 4 : range; }

// A decoder is made from a block's header. Given a signed nibble and the last two samples, newest first, it returns the
// next. That goes into the history as it is, and into the block after Stored.

/// What the chip adds to its prediction, at 15 bits: by range, and by nibble from -8 up.
constexpr auto Corrections = [] {
    std::array<std::array<s32, 16>, 16> table{};
    for (int range = 0; range < 16; ++range) {
        for (int nibble = -8; nibble < 8; ++nibble)
            table[range][nibble + 8] = (range > HighestRange ? nibble >> 3 : nibble) << range >> 1;
    }
    return table;
}();

/// The chip's own arithmetic.
template <int Filter>
class StandardDecoder {
public:
    explicit StandardDecoder(u8 header) : corrections_(&Corrections[header >> 4][8]) {}
    static s32 Stored(s32 sample) { return sample; }

    s32 operator()(s32 nibble, s32 p1, s32 p2) const {
        s32 sample = corrections_[nibble];
        if (Filter == 1)
            sample += (p1 >> 1) + (-p1 >> 5);
        if (Filter == 2)
            sample += p1 + (-(p1 + (p1 >> 1)) >> 5) - (p2 >> 1) + (p2 >> 5);
        if (Filter == 3)
            sample += p1 + (-13 * p1 >> 7) + ((p2 + (p2 >> 1)) >> 4) - (p2 >> 1);
        // Clamped to 16 bits and then doubled, the extremes wrap round to nearly nothing.
        if (sample != Wrap16(sample)) [[unlikely]]
            return sample < 0 ? 0 : -2;
        return Wrap16(2 * sample);
    }

private:
    const s32* corrections_;
};

s32 ShiftedFilter1(s32 p1) { return p1 - (p1 >> 4); }
s32 ShiftedFilter3(s32 p1, s32 p2) { return 2 * p1 - (p1 >> 3) - (p1 >> 4) - (p1 >> 6) - p2 + (p2 >> 3) + (p2 >> 4); }

/// Shifts and adds at 16 bits, with no clamping.
template <int Filter>
class AltADecoder {
public:
    explicit AltADecoder(u8 header) : range_(std::min(header >> 4, HighestRange)) {}
    static s32 Stored(s32 sample) { return sample; }

    s32 operator()(s32 nibble, s32 p1, s32 p2) const {
        s32 sample = nibble << range_;
        const s32 coarse = p1 & ~3;
        if (Filter == 1)
            sample += ShiftedFilter1(p1);
        if (Filter == 2)
            sample += 2 * coarse - (coarse >> 4) - (coarse >> 5) - p2 + (p2 >> 4);
        if (Filter == 3)
            sample += ShiftedFilter3(coarse, p2);
        return Wrap16(sample);
    }

private:
    s32 range_;
};

/// The same with other roundings; under a filter, the ranges that are too high come out very quiet.
template <int Filter>
class AltBDecoder {
public:
    explicit AltBDecoder(u8 header) : shift_(Filter == 0 ? LoweredRange(header >> 4) : LowByte(0xCF - header) >> 4) {}
    static s32 Stored(s32 sample) { return sample; }

    s32 operator()(s32 nibble, s32 p1, s32 p2) const {
        if (Filter == 0)
            return nibble << shift_;
        s32 sample = nibble << 12 >> shift_;
        const s32 coarse = p1 & ~3;
        if (Filter == 1)
            sample += ShiftedFilter1(p1);
        if (Filter == 2)
            sample += 2 * coarse - 3 * (coarse >> 5) - p2 + (p2 >> 4);
        if (Filter == 3)
            sample += ShiftedFilter3(p1, p2);
        return Wrap16(sample);
    }

private:
    s32 shift_;
};

/// The filters' exact fractions, truncated. The history keeps what the block has to clamp.
template <int Filter>
class FloatDecoder {
public:
    explicit FloatDecoder(u8 header) : range_(LoweredRange(header >> 4)) {}
    static s32 Stored(s32 sample) { return Clamp16(sample); }

    s32 operator()(s32 nibble, s32 p1, s32 p2) const {
        const s32 sample = nibble << range_;
        if (Filter == 1)
            return sample + static_cast<s32>(p1 * (15.0 / 16));
        if (Filter == 2)
            return static_cast<s16>((sample * s64{256} + (p1 & ~2) * s64{488} - p2 * s64{240}) >> 8);
        if (Filter == 3)
            return sample + static_cast<s32>(p1 * (115.0 / 64)) - static_cast<s32>(p2 * (13.0 / 16));
        return sample;
    }

private:
    s32 range_;
};

template <class Decoder>
void DecodeNibbles(SoundVoice& voice, u8 header) {
    const Decoder decode(header);
    const u16 data = voice.BrrAddress + 1;
    s32 newer = voice.BrrPrev1;
    s32 older = voice.BrrPrev2;
#pragma GCC unroll 8
    for (size_t i = 0; i < BrrBlockSamples / 2; ++i) {
        const u8 nibbles = LoadSoundRam(data + i);
        older = decode(static_cast<s8>(nibbles) >> 4, newer, older);
        newer = decode(static_cast<s8>(nibbles << 4) >> 4, older, newer);
        voice.Block[2 * i] = static_cast<s16>(Decoder::Stored(older));
        voice.Block[2 * i + 1] = static_cast<s16>(Decoder::Stored(newer));
    }
    voice.BrrPrev1 = newer;
    voice.BrrPrev2 = older;
}

template <template <int> class Decoder>
constexpr std::array ByFilter = {DecodeNibbles<Decoder<0>>, DecodeNibbles<Decoder<1>>, DecodeNibbles<Decoder<2>>,
                                 DecodeNibbles<Decoder<3>>};

constexpr std::array Decoders = {ByFilter<StandardDecoder>, ByFilter<AltADecoder>, ByFilter<AltBDecoder>,
                                 ByFilter<FloatDecoder>};

enum DirectoryField { StartAddress = 0, LoopAddress = 2 };

u16 ReadDirectory(const SoundVoice& voice, DirectoryField field) {
    const u16 address = (DspRegister(DspDir) * 64 + voice.Source) * 4 + field;
    return MakeWord(LoadSoundRam(address), LoadSoundRam(address + 1));
}

} // namespace

void StartSample(SoundVoice& voice) {
    voice.BrrAddress = ReadDirectory(voice, StartAddress);
    voice.FirstBlock = true;
    voice.BlockEnd = voice.Loop = false;
    voice.BlockIndex = 0;
    voice.BrrPrev1 = voice.BrrPrev2 = 0;
    voice.NextSample = 0;
    voice.InterpDelta = 0;
}

void LoopSample(int index) {
    SoundVoice& voice = soundSynthState.Voices[index];
    voice.BlockEnd = false;
    voice.BrrAddress = ReadDirectory(voice, LoopAddress);
    DspRegister(DspEndx) |= 1 << index;
}

void DecodeBrrBlock(SoundVoice& voice) {
    const size_t method = std::min<size_t>(soundOptions.AltSampleDecode, Decoders.size() - 1);
    if (static_cast<u32>(voice.BrrAddress) > LastBlockAddress) {
        voice.BlockEnd = true;
        voice.Loop = false;
        if (method != 0)
            voice.Block = {};
        return;
    }

    const u8 header = LoadSoundRam(voice.BrrAddress);
    voice.BlockEnd = Bit(header, 0);
    if (voice.BlockEnd)
        voice.Loop = Bit(header, 1);
    Decoders[method][Bits(header, 2, 2)](voice, header);
    voice.BrrAddress += BlockBytes;
}

} // namespace vorlen
