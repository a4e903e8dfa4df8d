/*
 * Answers zero to a read of anything but the status register, and keeps each written byte in S-RAM
 * at its bank offset, where no read here looks.
 */
#include "coproc/st018/st018.h"

#include "base/diagnostics.h"
#include "core/bus/memory_state.h"

namespace vorlen {
namespace {

constexpr u16 StatusRegister = 0x3804;
constexpr u8 StatusReady = 0x81;

} // namespace

u8 ReadSt018Port(u32 address) {
    const u8 value = static_cast<u16>(address) == StatusRegister ? StatusReady : 0;
    PrintDiagnostic("ST018 R: {:06X} {:02X}", address, value);
    return value;
}

void WriteSt018Port(u32 address, u8 value) {
    PrintDiagnostic("ST018 W: {:06X} {:02X}", address, value);
    memoryState.Sram[static_cast<u16>(address)] = value;
}

} // namespace vorlen
