#include "coproc/dsp2/dsp2.h"

#include "base/diagnostics.h"
#include "coproc/dsp/dsp_port_state.h"

#include <algorithm>

namespace vorlen {
namespace {

/// A row command comes in two phases: its lengths, then its pixels.
struct RowLengths {
    bool Pending = false; ///< the lengths have come
    u8 Input = 0;
    u8 Output = 0; ///< bytes
};

struct Dsp2State {
    u8 TransparentColour = 0;
    RowLengths Overlay;
    RowLengths Reverse;
    RowLengths Scale;
};

Dsp2State dsp2State;
DspPortState& port = dspPortState;

// Pixels travel two to a byte, the left one in the high nibble.
u8 InputPixel(u32 index) { return Bits(port.Input[index / 2], Bit(index, 0) ? 0 : 4, 4); }

void ReplyWithRow(u32 bytes, auto pixelAt) {
    port.ClearResults();
    for (u32 i = 0; i < bytes; ++i)
        port.PutByte(pixelAt(2 * i) << 4 | pixelAt(2 * i + 1));
}

/// True when the pixels are there. Otherwise the parameters are the lengths, and the port goes on to collect a row.
bool HasRow(RowLengths& row, u32 rowBytes) {
    if (row.Pending) {
        row.Pending = false;
        return true;
    }

    row.Input = port.Input[0];
    row.Output = port.Input[port.InputCount - 1];
    if (rowBytes == 0 && row.Output != 0)
        return true;

    // With nothing to give back the port wants a command again, though this one stays half done.
    row.Pending = true;
    port.WaitingForCommand = row.Output == 0;
    port.InputIndex = 0;
    port.InputCount = rowBytes;
    return false;
}

u8 BitPlane(u32 row, unsigned plane) {
    u8 bits = 0;
    for (u32 x = 0; x < 8; ++x)
        bits = bits << 1 | Bit(InputPixel(8 * row + x), plane);
    return bits;
}

void ConvertPackedTile() {
    port.ClearResults();
    for (const unsigned plane : {0, 2})
        for (u32 row = 0; row < 8; ++row)
            port.PutWord(MakeWord(BitPlane(row, plane), BitPlane(row, plane + 1)));
}

void SetTransparentColour() { dsp2State.TransparentColour = Bits(port.Input[0], 0, 4); }

void OverlayRows() {
    RowLengths& row = dsp2State.Overlay;
    if (!HasRow(row, 2 * port.Input[0]))
        return;
    ReplyWithRow(row.Output, [&](u32 x) {
        const u8 front = InputPixel(2 * row.Input + x);
        return front == dsp2State.TransparentColour ? InputPixel(x) : front;
    });
}

void ReverseRow() {
    RowLengths& row = dsp2State.Reverse;
    if (HasRow(row, port.Input[0]))
        ReplyWithRow(row.Output, [&](u32 x) { return InputPixel(2 * row.Input - 1 - x); });
}

/// The input is counted in pixels and the output in bytes, so the second half of the result comes from whatever lies
/// behind the row.
void ScaleRow() {
    RowLengths& row = dsp2State.Scale;
    if (HasRow(row, (port.Input[0] + 1) / 2))
        ReplyWithRow(row.Output, [&](u32 x) { return InputPixel(x * row.Input / row.Output); });
}

void Multiply16() {
    const u32 product = u32{static_cast<u16>(port.Word(0))} * static_cast<u16>(port.Word(1));
    port.ClearResults();
    port.PutWord(product);
    port.PutWord(product >> 16);
}

struct Command {
    u8 Code;
    u8 ParameterBytes;
    void (*Execute)();
};

constexpr Command Commands[] = {
    {0x01, 32, ConvertPackedTile}, {0x03, 1, SetTransparentColour}, {0x05, 1, OverlayRows},
    {0x06, 1, ReverseRow},         {0x09, 4, Multiply16},           {0x0D, 2, ScaleRow},
};
constexpr u8 NoOperation = 0x0F;

const Command* FindCommand(u8 code) {
    const auto* command = std::ranges::find(Commands, code, &Command::Code);
    return command == std::end(Commands) ? nullptr : command;
}

void RunCommand() {
    port.WaitingForCommand = true;
    port.OutputIndex = 0;
    if (const Command* command = FindCommand(port.Command))
        command->Execute();
    else if (port.Command != NoOperation)
        PrintDiagnostic("Op{:02X}", port.Command);
}

void BeginCommand(u8 code) {
    const Command* command = FindCommand(code);
    port.Command = code;
    port.WaitingForCommand = false;
    port.InputIndex = 0;
    port.InputCount = command ? command->ParameterBytes : 0;
    if (port.InputCount == 0)
        RunCommand();
}

} // namespace

u8 ReadDsp2Port(u16 address) { return IsDspDataAddress(address) ? port.TakeResult() : DspStatusReady; }

void WriteDsp2Port(u16 address, u8 value) {
    if (!IsDspDataAddress(address))
        return;
    if (port.WaitingForCommand)
        BeginCommand(value);
    else if (port.Receive(value))
        RunCommand();
}

void ResetDsp2Port() {
    port.Reset();
    dsp2State = {.TransparentColour = dsp2State.TransparentColour};
}

} // namespace vorlen
