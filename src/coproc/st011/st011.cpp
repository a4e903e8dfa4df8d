#include "coproc/st011/st011.h"

#include "core/bus/memory_state.h"
#include "core/machine/cpu_timing.h"

#include <algorithm>

namespace vorlen {
namespace {

constexpr u16 DataRegister = 0;
constexpr u16 StatusRegister = 1;
constexpr u8 StatusReady = 0xFF;

/// The commands that answer do so by clearing this byte of the S-RAM and one other.
constexpr u16 Answer = 0x12C;

struct Command {
    u8 Code;
    u8 Parameters;
    u16 SecondAnswer = 0;
};

constexpr Command Commands[] = {
    {1, 128}, {2, 4}, {4, 0, Answer + 2}, {5, 0, Answer + 2}, {6, 0}, {7, 0}, {14, 0, Answer + 1},
};

const Command* CurrentCommand() {
    const auto* command = std::ranges::find(Commands, st011State.Command, &Command::Code);
    return command == std::end(Commands) ? nullptr : command;
}

void TakeDataByte(u8 value) {
    if (!st011State.AwaitingCommand) {
        ++st011State.ParametersReceived;
        return;
    }
    st011State.Command = value;
    st011State.ParametersReceived = 0;
    if (const Command* command = CurrentCommand()) {
        st011State.AwaitingCommand = false;
        st011State.ParametersExpected = command->Parameters;
    }
}

void CompleteCommand() {
    st011State.AwaitingCommand = true;
    if (const Command* command = CurrentCommand(); command && command->SecondAnswer != 0)
        memoryState.Sram[Answer] = memoryState.Sram[command->SecondAnswer] = 0;
}

} // namespace

u8 ReadSt011Port(u32 address) {
    const auto offset = static_cast<u16>(address);
    return offset == StatusRegister ? StatusReady : memoryState.Sram[offset];
}

void WriteSt011Port(u32 address, u8 value) {
    const auto offset = static_cast<u16>(address);
    memoryState.Sram[offset] = value;
    if (offset <= memoryState.SramMask) // the battery RAM, where the game also keeps its saves
        cpuTiming.SramDirty = true;
    if (offset == DataRegister)
        TakeDataByte(value);

    // Until the next command, every write gives the same answer again.
    if (st011State.ParametersReceived == st011State.ParametersExpected)
        CompleteCommand();
}

} // namespace vorlen
