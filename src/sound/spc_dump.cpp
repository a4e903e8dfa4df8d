#include "sound/spc_dump.h"

#include "base/bits.h"
#include "base/byte_writer.h"
#include "base/file_io.h"
#include "base/game_files.h"
#include "base/host.h"
#include "sound/dsp/dsp_registers.h"
#include "sound/sound_unit.h"

namespace vorlen {
namespace {

constexpr std::string_view Signature = "SNES-SPC700 Sound File Data v0.30\x1A\x1A\x1A";
constexpr u8 MinorVersion = 30;
constexpr size_t HeaderSize = 0x100;

/// The DSP's 128 registers, and 64 bytes that players pass over.
constexpr size_t ShadowBytesKept = 0xC0;

} // namespace

bool WriteSpcDump(const std::string& path) {
    const SoundCpuRegisters& registers = soundCpuRegisters;
    ByteWriter file;
    file.WriteText(Signature);
    file.Write<u8>(MinorVersion);
    file.Write<u16>(registers.PC);
    for (const u8 value : {LowByte(registers.YA), registers.X, HighByte(registers.YA), registers.Psw, registers.SP})
        file.Write<u8>(value);
    file.WriteZeros(HeaderSize - file.Size());
    file.WriteBytes(soundCpuState.SoundRam);
    file.WriteBytes(std::span(dspWriteState.DspWriteShadow).first(ShadowBytesKept));
    // The RAM beneath the boot ROM goes in twice: players take it from $101C0, and Vorlen's dumps end with it.
    file.WriteBytes(soundUnitState.RamUnderIpl);
    file.WriteBytes(soundUnitState.RamUnderIpl);
    return WriteFileSafely(path, file.Bytes());
}

void TakeRequestedSpcDump() {
    spcDumpRequest = false;
    // PC is still at the instruction that writes KON, so a player starts by sounding the same note.
    StoreSoundCpuRegisters();
    const auto path = NextFreeNumberedFileName(".spc");
    if (!path || !WriteSpcDump(*path))
        host->ShowStatusMessage("Unable to save the SPC data");
}

} // namespace vorlen
