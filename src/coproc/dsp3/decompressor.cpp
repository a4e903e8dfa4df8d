#include "coproc/dsp3/decompressor.h"

#include "base/bits.h"
#include "coproc/dsp3/port_state.h"

#include <array>
#include <optional>

// The stream, highest bit first, holds the codes, the classes that they fall into, and the symbols. A symbol is a class
// and a place within it. The input may run dry anywhere, so every step can be left and taken up again.

namespace vorlen::dsp3 {
namespace {

/// A code below this is a literal byte. The others are copies, which reach the game as 0x8000 + their length.
constexpr u16 FirstCopyCode = 0x100;
constexpr u16 ShortestCopy = 0x8002;

/// How a code of the table follows from the one before it.
struct CodeForm {
    bool Relative;
    u8 Bits;
    u8 Bias;
};

constexpr CodeForm CodeForms[] = {{false, 9, 0}, {true, 0, 1}, {true, 1, 2}, {true, 4, 4}};

struct SymbolClass {
    u16 FirstCode = 0;
    u8 Bits = 0;
};

enum class Phase : u8 { Symbol, OffsetWidth, Offset };

struct Decompressor {
    u16 CodeCount = 0;
    u16 SymbolsLeft = 0;

    u16 BitBuffer = 0;
    u8 BitCount = 0;
    u16 Field = 0; ///< the bits gathered so far
    u8 FieldBits = 0;
    std::optional<u16> Prefix; ///< a code's form or a symbol's class, until the rest of it has come

    u16 CodesRead = 0;
    u16 LastCode = 0;
    std::array<u16, 512> Codes{};

    u8 ClassBits = 0;
    u8 ClassesRead = 0;
    u16 CodesInClasses = 0;
    std::array<SymbolClass, 8> Classes{};

    Phase Expected = Phase::Symbol;
    u8 OffsetBits = 0;
};

Decompressor state;
Dsp3PortState& port = dsp3PortState;

void AskForInput() { port.Status = Ready | InputWanted; }

void TakeInputIfDry() {
    if (state.BitCount == 0) {
        state.BitBuffer = port.Data;
        state.BitCount = 16;
    }
}

/// Gives nothing if the input runs out first. The same call then continues the field after the next word.
std::optional<u16> Dsp3GetBits(u8 count) {
    if (state.FieldBits == 0)
        state.Field = 0;
    for (; state.FieldBits < count; ++state.FieldBits) {
        if (state.BitCount == 0) {
            AskForInput();
            return std::nullopt;
        }
        state.Field = state.Field << 1 | Bit(state.BitBuffer, 15);
        state.BitBuffer <<= 1;
        --state.BitCount;
    }
    state.FieldBits = 0;
    return state.Field;
}

bool HasPrefix(u8 bits) {
    if (!state.Prefix)
        state.Prefix = Dsp3GetBits(bits);
    return state.Prefix.has_value();
}

void ContinueWith(void (*step)()) {
    port.Next = step;
    if (state.BitCount != 0)
        step();
}

void Offer(u16 word) {
    port.Data = word;
    port.Status = Ready;
}

void OfferEndOfSymbol(u16 word) {
    Offer(word);
    state.Expected = Phase::Symbol;
    if (--state.SymbolsLeft == 0)
        port.Next = Dsp3Finish;
}

void DecodeLiteralOrCopy() {
    if (!HasPrefix(state.ClassBits))
        return;
    const SymbolClass& symbolClass = state.Classes[*state.Prefix];
    const auto place = Dsp3GetBits(symbolClass.Bits);
    if (!place)
        return;
    state.Prefix.reset();

    const size_t index = symbolClass.FirstCode + *place;
    const u16 code = index < state.Codes.size() ? state.Codes[index] : 0;
    if (code < FirstCopyCode) {
        OfferEndOfSymbol(code);
    } else {
        Offer(code - FirstCopyCode + ShortestCopy);
        state.Expected = Phase::OffsetWidth;
    }
}

void DecodeCopyOffset() {
    if (state.Expected == Phase::OffsetWidth) {
        const auto far = Dsp3GetBits(1);
        if (!far)
            return;
        state.OffsetBits = *far ? 12 : 8;
        state.Expected = Phase::Offset;
    }
    if (const auto offset = Dsp3GetBits(state.OffsetBits))
        OfferEndOfSymbol(*offset);
}

void Dsp3DecodeSymbol() {
    // Unless input was asked for, the data word is only the output that the game has just read.
    if (state.BitCount == 0 && !(port.Status & InputWanted)) {
        AskForInput();
        return;
    }
    TakeInputIfDry();
    if (state.Expected == Phase::Symbol)
        DecodeLiteralOrCopy();
    else
        DecodeCopyOffset();
}

void Dsp3BuildLengthTable() {
    TakeInputIfDry();
    if (state.ClassBits == 0)
        state.ClassBits = Dsp3GetBits(1) == 1 ? 3 : 2;

    while (state.ClassesRead < 1 << state.ClassBits) {
        const auto field = Dsp3GetBits(3);
        if (!field)
            return;
        const u8 bits = *field + 1;
        state.Classes[state.ClassesRead++] = {state.CodesInClasses, bits};
        state.CodesInClasses += 1 << bits;
    }
    ContinueWith(Dsp3DecodeSymbol);
}

void Dsp3BuildCodeTable() {
    TakeInputIfDry();
    for (; state.CodesRead < state.CodeCount; ++state.CodesRead) {
        if (!HasPrefix(2))
            return;
        const CodeForm& form = CodeForms[*state.Prefix];
        const auto field = Dsp3GetBits(form.Bits);
        if (!field)
            return;
        state.Prefix.reset();

        state.LastCode = (form.Relative ? state.LastCode : 0) + *field + form.Bias;
        if (state.CodesRead < state.Codes.size())
            state.Codes[state.CodesRead] = state.LastCode;
    }
    ContinueWith(Dsp3BuildLengthTable);
}

void Dsp3DecodeOutputCount() {
    state.SymbolsLeft = port.Data;
    AskForInput();
    port.Next = Dsp3BuildCodeTable;
}

} // namespace

void Dsp3DecodeCodeCount() {
    // A stream with few codes of its own still sees those that the last one left.
    state = {.CodeCount = port.Data, .Codes = state.Codes};
    port.Next = Dsp3DecodeOutputCount;
}

} // namespace vorlen::dsp3
