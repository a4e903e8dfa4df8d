#include "base/bits.h"
#include "coproc/dsp3/decompressor.h"
#include "coproc/dsp3/port_state.h"

#include <algorithm>
#include <array>

namespace vorlen::dsp3 {
namespace {

/// Only the bit masks at its start are known. The rest is zero, the offsets of a cell's neighbours included.
constexpr auto Dsp3DataRom = [] {
    std::array<u16, 1024> rom{};
    for (int i = 0; i < 16; ++i)
        rom[i] = 0x8000 >> i;
    return rom;
}();

constexpr u16 FirstNonCommand = 0x40;

/// Eight pixels of eight bits, or their eight planes.
using ByteGroup = std::array<u8, 8>;

struct Dsp3State {
    u8 MapWidth = 0;
    u8 MapHeight = 0;
    s16 StepRow = 0;
    s16 StepColumn = 0;

    u16 TransferCounter = 0; ///< how far the command has come
    u16 EchoSaveA = 0;
    u16 EchoSaveB = 0;

    u16 ConvertCount = 0; ///< groups
    ByteGroup Group{};
};

Dsp3State dsp3State;
Dsp3PortState& port = dsp3PortState;

void ReplyAndFinish(u16 word) {
    port.Data = word;
    port.Next = Dsp3Finish;
}

void Dsp3ReplyZero() { ReplyAndFinish(0); }
void Dsp3Reply0300() { ReplyAndFinish(0x0300); }

/// Rounds of seven transfers, which give back the fourth and fifth word, until the third is 0xFFFF.
void Dsp3EchoSequence() {
    switch (++dsp3State.TransferCounter) {
    case 3:
        if (port.Data == 0xFFFF)
            Dsp3Finish();
        break;
    case 4: dsp3State.EchoSaveA = port.Data; break;
    case 5:
        dsp3State.EchoSaveB = port.Data;
        port.Data = 1;
        break;
    case 6: port.Data = dsp3State.EchoSaveA; break;
    case 7:
        port.Data = dsp3State.EchoSaveB;
        dsp3State.TransferCounter = 0;
        break;
    default: break;
    }
}

// The map

/// A signed value of 15 bits.
u16 CellIndex(s32 column, s32 row) { return static_cast<s16>((row * dsp3State.MapWidth + column) * 2) >> 1; }

s16 WrapOnce(s16 position, u8 size) {
    if (position < 0)
        return position + size;
    return position >= size ? position - size : position;
}

void Dsp3SetMapSize() {
    dsp3State.MapWidth = LowByte(port.Data);
    dsp3State.MapHeight = HighByte(port.Data);
    Dsp3Finish();
}

void Dsp3MapIndex() { ReplyAndFinish(CellIndex(LowByte(port.Data), HighByte(port.Data))); }
void Dsp3StepIndex() { ReplyAndFinish(CellIndex(dsp3State.StepColumn, dsp3State.StepRow)); }

void Dsp3Step() {
    s16& column = dsp3State.StepColumn;
    s16& row = dsp3State.StepRow;

    // Odd columns lie half a cell lower, so leaving one sideways also moves down.
    const u8 columns = LowByte(port.Data);
    const int rows = HighByte(port.Data) + (columns & column & 1);
    column = WrapOnce(column + columns, dsp3State.MapWidth);
    row = WrapOnce(row + rows, dsp3State.MapHeight);

    port.Data = MakeWord(HighByte(row), LowByte(row)) | column;
    port.Next = Dsp3StepIndex;
}

/// The byte is a direction, whose offset the ROM holds.
void Dsp3StepStart() {
    const size_t entry = (2 * port.Data - 0x4E) & (Dsp3DataRom.size() - 1);
    dsp3State.StepRow = Dsp3DataRom[entry];
    dsp3State.StepColumn = Dsp3DataRom[entry + 1];
    port.Status = Ready;
    port.Next = Dsp3Step;
}

// Bit planes

ByteGroup PlanesOf(const ByteGroup& pixels) {
    ByteGroup planes{};
    for (const u8 pixel : pixels)
        for (unsigned plane = 0; plane < planes.size(); ++plane)
            planes[plane] = planes[plane] << 1 | Bit(pixel, plane);
    return planes;
}

/// Four words are written, then four are read.
void Dsp3ConvertGroup() {
    ByteGroup& group = dsp3State.Group;
    const int transfer = dsp3State.TransferCounter++;

    if (transfer < 4) {
        group[2 * transfer] = LowByte(port.Data);
        group[2 * transfer + 1] = HighByte(port.Data);
    }
    if (transfer == 3)
        group = PlanesOf(group);

    if (transfer == 7) {
        dsp3State.TransferCounter = 0;
        if (--dsp3State.ConvertCount == 0)
            Dsp3Finish();
    } else if (const int word = transfer - 3; word >= 0) {
        port.Data = MakeWord(group[2 * word], group[2 * word + 1]);
    }
}

void Dsp3ConvertCount() {
    dsp3State.ConvertCount = port.Data;
    port.Next = Dsp3ConvertGroup;
}

// The data ROM

void Dsp3DumpNext() {
    port.Data = Dsp3DataRom[dsp3State.TransferCounter++];
    if (dsp3State.TransferCounter == Dsp3DataRom.size())
        port.Next = Dsp3Finish;
}

struct Command {
    u8 Code;
    void (*FirstStep)();
    bool TakesByte = false;
};

constexpr Command Commands[] = {
    {0x02, Dsp3EchoSequence},    {0x03, Dsp3MapIndex},  {0x06, Dsp3SetMapSize},
    {0x07, Dsp3StepStart, true}, {0x0F, Dsp3ReplyZero}, {0x18, Dsp3ConvertCount},
    {0x1F, Dsp3DumpNext},        {0x2F, Dsp3Reply0300}, {0x38, Dsp3DecodeCodeCount},
};

} // namespace

void Dsp3AwaitCommand() {
    if (port.Data >= FirstNonCommand)
        return;

    const auto* command = std::ranges::find(Commands, port.Data, &Command::Code);
    const bool known = command != std::end(Commands);
    if (known)
        port.Next = command->FirstStep;
    if (!known || !command->TakesByte)
        port.Status = Ready;
    dsp3State.TransferCounter = 0;
}

void Dsp3Finish() { port = {}; }

} // namespace vorlen::dsp3
