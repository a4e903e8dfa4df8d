#include "coproc/sa1/sa1_freeze.h"

#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "coproc/sa1/character_conversion.h"
#include "coproc/sa1/registers.h"
#include "coproc/sa1/sa1_cpu.h"
#include "coproc/sa1/sa1_maps.h"
#include "debugger/cpu_trace.h"

// A job in progress needs more than the "SA1" block holds: the bit reader's position, a half-staged tile, the Super MMC
// registers that are in force. That travels as a supplement in the part of IoShadow that the BW-RAM window hides, so
// the blocks keep their layout. Older and foreign files have none.
namespace vorlen {
namespace {

using namespace sa1;

constexpr u16 SupplementAt = 0x7000;
constexpr u32 SupplementTag = 0x2B314153; // "SA1+"

/// A write to a wake address starts an SA-1 that is held, but not one that has never had a program.
enum class RunState : u8 { Held, Executing, NeverStarted };

RunState CurrentRunState() {
    if (!sa1CoreState.OpcodeTable)
        return RunState::NeverStarted;
    return sa1CoreState.Executing ? RunState::Executing : RunState::Held;
}

void RestoreRunState(RunState state) {
    sa1CoreState.Executing = state == RunState::Executing;
    if (state == RunState::NeverStarted)
        sa1CoreState.OpcodeTable = nullptr;
}

/// Nearly every game writes all four registers as it starts. One that still names its own megabyte, which the image
/// does not have, is more likely to be untouched.
u8 GuessSwitchedSlots() {
    u8 slots = 0;
    for (u32 slot = 0; slot < Sa1RomSlots; ++slot)
        if (Shadow(CXB + slot) != slot || memoryState.CalculatedSize >= (slot + 1) * Sa1RomSlotSize)
            slots |= 1 << slot;
    return slots;
}

void RestoreRomBanks(u8 switchedSlots) {
    for (u32 slot = 0; slot < Sa1RomSlots; ++slot)
        if (Bit(switchedSlots, slot))
            MapSa1RomBank(Shadow(CXB + slot), slot);
}

void RestoreSupplement() {
    ByteReader in(std::span(memoryState.IoShadow).subspan(SupplementAt));
    if (in.Read<u32>() != SupplementTag) {
        sa1CoreState.Executing = !(Shadow(CCNT) & (HoldReset | HoldWait));
        return RestoreRomBanks(GuessSwitchedSlots());
    }
    RestoreRunState(static_cast<RunState>(in.Read<u8>()));
    RestoreRomBanks(in.Read<u8>());
    sa1ArithmeticState.BitPosition = Bits(in.Read<u8>(), 0, 4);
    sa1ArithmeticState.ConversionCounter = Bits(in.Read<u8>(), 0, 3);
    in.ReadInto(StagedPixels());
}

} // namespace

void SaveSa1State() {
    PackSa1Status();

    ByteWriter out;
    out.Write<u32>(SupplementTag);
    out.Write<u8>(static_cast<u8>(CurrentRunState()));
    out.Write<u8>(sa1MemoryMap.SwitchedSlots);
    out.Write<u8>(sa1ArithmeticState.BitPosition);
    out.Write<u8>(sa1ArithmeticState.ConversionCounter);
    out.WriteBytes(StagedPixels());
    std::ranges::copy(out.Bytes(), &Shadow(SupplementAt));
}

void FixSa1AfterSnapshotLoad() {
    // Whether a trace runs is for the debugger to say, not the file.
    SetSa1TraceFlag(IsSa1TraceOn());

    UnpackSa1Status();
    SelectSa1OpcodeTable();
    MapMainCpuBwRamWindow(Shadow(BMAPS));
    MapSa1BwRamWindow(Shadow(BMAP));
    RestoreSupplement();
}

} // namespace vorlen
