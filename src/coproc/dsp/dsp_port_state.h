#pragma once

#include "base/bits.h"

#include <array>

namespace vorlen {

/// A command runs inside the write that completes it, so the chip is never seen busy.
constexpr u8 DspStatusReady = 0x80;
/// What the data register shows while there is no result to read.
constexpr u8 DspNoResult = 0xFF;

/// The bytes on their way through a data register: parameters in, results out, words with their low byte first.
struct DspExchange {
    bool WaitingForCommand = true;
    u32 InputCount = 0; ///< bytes that the command waits for
    u32 InputIndex = 0;
    u32 OutputCount = 0; ///< bytes in its answer
    u32 OutputIndex = 0;
    std::array<u8, 512> Input{};
    std::array<u8, 512> Output{};

    void Reset() {
        WaitingForCommand = true;
        InputCount = InputIndex = 0;
        ClearResults();
    }

    /// Takes a parameter byte. True when it was the last one.
    bool Receive(u8 value) {
        Input[InputIndex++] = value;
        return InputIndex == InputCount;
    }

    s16 Word(size_t index) const { return static_cast<s16>(MakeWord(Input[2 * index], Input[2 * index + 1])); }

    void ClearResults() { OutputCount = OutputIndex = 0; }
    bool HasResults() const { return OutputIndex < OutputCount; }

    /// An answer longer than the buffer keeps its length, so that the game stays in step, and ends in zeros.
    void PutByte(u8 value) {
        if (OutputCount < Output.size())
            Output[OutputCount] = value;
        ++OutputCount;
    }

    void PutWord(u16 value) {
        PutByte(LowByte(value));
        PutByte(HighByte(value));
    }

    u8 TakeResult() {
        if (!HasResults())
            return DspNoResult;
        const u8 value = OutputIndex < Output.size() ? Output[OutputIndex] : 0;
        if (++OutputIndex == OutputCount)
            ClearResults();
        return value;
    }
};

/// The port of the DSP-1 and the DSP-2. The other two have ports of their own.
struct DspPortState : DspExchange {
    u8 Command = 0;
};

inline DspPortState dspPortState;

/// Every board but the DSP-3's decodes these as the data register. The rest of the chip's window is its status.
constexpr bool IsDspDataAddress(u16 address) { return (address & 0xF000) == 0x6000 || (address & 0xC000) == 0x8000; }

} // namespace vorlen
