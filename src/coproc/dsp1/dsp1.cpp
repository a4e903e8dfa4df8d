#include "coproc/dsp1/dsp1.h"

#include "coproc/dsp/dsp_port_state.h"
#include "coproc/dsp1/data_rom.h"
#include "coproc/dsp1/geometry.h"
#include "coproc/dsp1/projection.h"

#include <initializer_list>
#include <tuple>
#include <type_traits>

namespace vorlen {
namespace {

using namespace dsp1;

DspPortState& port = dspPortState;

constexpr u32 DumpSize = sizeof(DataRom);
/// While the data ROM is being read out, the offset of its next byte.
u32 dumpOffset = DumpSize;

Words<1> FixedReplyZero(s16 /*ignored*/) { return {0}; }
Words<1> FixedReply0100(s16 /*ignored*/) { return {0x0100}; }

void DumpDataRom(s16 /*ignored*/) {
    port.ClearResults();
    dumpOffset = 0;
}

u8 TakeDumpByte() {
    const u32 offset = dumpOffset++;
    const u16 word = Dsp1DataRom[offset / 2];
    return Bit(offset, 0) ? HighByte(word) : LowByte(word);
}

template <size_t Count>
void Reply(const Words<Count>& results) {
    port.ClearResults();
    for (const s16 word : results)
        port.PutWord(word);
}

template <class Result, class... Parameters>
constexpr size_t ParameterCount(Result (*)(Parameters...)) {
    return sizeof...(Parameters);
}

/// An operation's signature says how many words it takes from the port and how many it gives back.
template <auto Operation>
void Run() {
    Words<ParameterCount(Operation)> parameters{};
    for (size_t i = 0; i < parameters.size(); ++i)
        parameters[i] = port.Word(i);

    if constexpr (std::is_void_v<decltype(std::apply(Operation, parameters))>)
        std::apply(Operation, parameters);
    else
        Reply(std::apply(Operation, parameters));
}

struct Command {
    void (*Execute)() = nullptr;
    u8 ParameterBytes = 0;
};

template <auto Operation>
constexpr Command Does{Run<Operation>, 2 * ParameterCount(Operation)};

constexpr auto Commands = [] {
    std::array<Command, 0x40> table{};
    const auto add = [&](std::initializer_list<u8> codes, Command command) {
        for (const u8 code : codes)
            table[code] = command;
    };
    add({0x00}, Does<Multiply>);
    add({0x20}, Does<MultiplyBiased>);
    add({0x10, 0x30}, Does<Reciprocal>);
    add({0x04, 0x24}, Does<ScaledSineCosine>);
    add({0x08}, Does<SquaredLength>);
    add({0x18}, Does<LengthDifference>);
    add({0x38}, Does<LengthDifferenceBiased>);
    add({0x28}, Does<VectorLength>);
    add({0x0C, 0x2C}, Does<Rotate2D>);
    add({0x1C, 0x3C}, Does<Rotate3D>);
    add({0x01, 0x05, 0x31, 0x35}, Does<SetMatrix<MatrixA>>);
    add({0x11, 0x15}, Does<SetMatrix<MatrixB>>);
    add({0x21, 0x25}, Does<SetMatrix<MatrixC>>);
    add({0x09, 0x0D, 0x39, 0x3D}, Does<Transform<MatrixA>>);
    add({0x19, 0x1D}, Does<Transform<MatrixB>>);
    add({0x29, 0x2D}, Does<Transform<MatrixC>>);
    add({0x03, 0x33}, Does<TransformBack<MatrixA>>);
    add({0x13}, Does<TransformBack<MatrixB>>);
    add({0x23}, Does<TransformBack<MatrixC>>);
    add({0x0B, 0x3B}, Does<RowDot<MatrixA>>);
    add({0x1B}, Does<RowDot<MatrixB>>);
    add({0x2B}, Does<RowDot<MatrixC>>);
    add({0x14, 0x34}, Does<ApplyTurnRates>);
    add({0x07, 0x0F}, Does<FixedReplyZero>);
    add({0x27, 0x2F}, Does<FixedReply0100>);
    add({0x17, 0x1F, 0x37, 0x3F}, Does<DumpDataRom>);
    add({0x02, 0x12, 0x22, 0x32}, Does<SetProjection>);
    add({0x0A, 0x1A, 0x2A, 0x3A}, Does<ScanlineCoefficients>);
    add({0x06, 0x16, 0x26, 0x36}, Does<ProjectPoint>);
    add({0x0E, 0x1E, 0x2E, 0x3E}, Does<ScreenToGround>);
    return table;
}();

bool IsDataAddress(u16 address) { return IsDspDataAddress(address) || address < 0x4000; }

bool IsStreamingScanlines() {
    return port.Command < Commands.size() && Commands[port.Command].Execute == Run<ScanlineCoefficients>;
}

/// A byte that is no command is swallowed, which lets a game flush the port with a run of $80.
void BeginCommand(u8 code) {
    dumpOffset = DumpSize;
    port.Command = code;
    if (code >= Commands.size())
        return;
    port.WaitingForCommand = false;
    port.InputIndex = 0;
    port.InputCount = Commands[code].ParameterBytes;
}

void RunCommand() {
    port.WaitingForCommand = true;
    // If the command has no answer, as many bytes as were left unread come again from the start of the last one.
    port.OutputCount -= port.OutputIndex;
    port.OutputIndex = 0;
    Commands[port.Command].Execute();
}

} // namespace

u8 ReadDsp1Port(u16 address) {
    if (!IsDataAddress(address))
        return DspStatusReady;

    port.WaitingForCommand = true;
    if (dumpOffset < DumpSize)
        return TakeDumpByte();
    if (!port.HasResults())
        return DspNoResult;

    const u8 value = port.TakeResult();
    if (!port.HasResults() && IsStreamingScanlines())
        Reply(NextScanline());
    return value;
}

void WriteDsp1Port(u16 address, u8 value) {
    if (!IsDataAddress(address))
        return;

    // Reading never exhausts the scanlines: a game leaves the stream by writing over the rest of a line.
    if (port.HasResults() && IsStreamingScanlines())
        port.TakeResult();
    else if (port.WaitingForCommand)
        BeginCommand(value);
    else if (port.Receive(value))
        RunCommand();
}

void ResetDsp1Port() {
    port.Reset();
    dumpOffset = DumpSize;
}

} // namespace vorlen
