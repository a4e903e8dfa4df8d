/*
 * Formats the machine's state as text for the console, and writes bus ranges to a file. Each
 * report builds one string from the emulator's global state and returns it, leaving the output to
 * its caller. Bus contents come through the Peek functions, while the sound and picture reports
 * read the units' state structures directly. Lines end in a carriage return and line feed almost
 * throughout, and tables are broken by testing the running index.
 */
#include "debugger/small_reports.h"

#include "base/bits.h"
#include "base/file_io.h"
#include "base/game_files.h"
#include "core/bus/bus.h"
#include "core/ports/picture_unit_state.h"
#include "core/ports/registers.h"
#include "sound/cpu/sound_cpu_state.h"
#include "sound/dsp/dsp_status.h"
#include "sound/sound_unit_state.h"

#include <fmt/core.h>

namespace vorlen {
namespace {

constexpr u8 SampleDirectoryRegister = 0x5D;
constexpr u16 SoundControl = 0xF1;
constexpr u16 SoundInPorts = 0xF4;
constexpr u16 SoundTimerOutputs = 0xFD;

// The second byte's address is cut to 16 bits, so a word at FFFF takes its high byte from 0000.
u16 SoundRamWord(u16 address) {
    return MakeWord(soundCpuState.SoundRam[address], soundCpuState.SoundRam[static_cast<u16>(address + 1)]);
}

std::string DescribePorts(std::string_view direction, const u8* ports) {
    return fmt::format("APU {}-ports: {:02X} {:02X} {:02X} {:02X}\r\n", direction, ports[0], ports[1], ports[2],
                       ports[3]);
}

} // namespace

std::string DumpBusRange(u32 address, u32 count) {
    std::vector<u8> bytes(count);
    // The mask is applied to each address, so a range that passes the top of the bus goes on at
    // its bottom.
    for (u32 i = 0; i < count; ++i)
        bytes[i] = PeekBusByte((address + i) & AddressMask);
    // Start and length go into the name, so dumps of different ranges do not overwrite each other:
    // 7E0000 and 100 give ".7e0000.0100.dump.bin".
    const std::string path = MakeRomFileName(fmt::format(".{:06x}.{:04x}.dump.bin", address, count));
    return WriteFileSafely(path, bytes) ? "Dumped to " + path + "\r\n" : "Can't open " + path + " for writing\r\n";
}

std::string DescribeVectors() {
    struct Vector {
        std::string_view Name;
        u16 Emulation;
        u16 Native;
    };
    // In emulation mode BRK and IRQ share the vector at FFFE, so those two rows show the same
    // value in the first column. Reset stands apart below because the processor always starts in
    // emulation mode and has no native vector for it.
    constexpr Vector Vectors[] = {{"ABT", 0xFFF8, 0xFFE8},
                                  {"BRK", 0xFFFE, 0xFFE6},
                                  {"COP", 0xFFF4, 0xFFE4},
                                  {"IRQ", 0xFFFE, 0xFFEE},
                                  {"NMI", 0xFFFA, 0xFFEA}};
    constexpr u16 ResetVector = 0xFFFC;

    std::string text = "Vectors:\r\n\t8 Bit\t\t16 Bit\r\n";
    for (const Vector& vector : Vectors)
        text += fmt::format("{}\t$00:{:04X}\t$00:{:04X}\r\n", vector.Name, PeekBusWord(vector.Emulation),
                            PeekBusWord(vector.Native));
    text += fmt::format("RES  $00:{:04X}\r\n\r\nAPU vectors:", PeekBusWord(ResetVector));
    // Steps by two bytes and starts a row every 16, which gives eight words to a row. IplRomSize
    // has to be even, since the byte at i + 1 is read too.
    for (size_t i = 0; i < IplRomSize; i += 2) {
        if (i % 16 == 0)
            text += fmt::format("\r\n{:04X} ", IplRomStart + i);
        text += fmt::format("{:04X} ", MakeWord(soundUnitState.RamUnderIpl[i], soundUnitState.RamUnderIpl[i + 1]));
    }
    return text + "\r\n";
}

std::string DescribeSampleAddresses() {
    // The register holds only the high byte of the directory's address: 3C means 3C00.
    const u16 directory = soundUnitState.DspRegisters[SampleDirectoryRegister] << 8;
    std::string text = fmt::format("SPC700 sample addresses at 0x{:04x}:\r\n", directory);
    for (int sample = 0; sample < 256; ++sample) {
        // An entry is four bytes, the sample's start and then its loop point. The sum is cut to 16
        // bits, so with a directory at FF00 sample 64 is read from 0000.
        const u16 entry = directory + 4 * sample;
        text += fmt::format("{:04X} {:04X}; {}", SoundRamWord(entry), SoundRamWord(entry + 2),
                            sample % 8 == 7 ? "\r\n" : "");
    }
    return text;
}

std::string DescribeSoundUnit() {
    const auto& ram = soundCpuState.SoundRam;
    std::string text = "APU Status:\r\n";
    // The two directions are kept in different places: what the sound CPU reads lies in its RAM
    // image at F4 to F7, what it has written in OutPorts.
    text += DescribePorts("in", &ram[SoundInPorts]);
    text += DescribePorts("out", soundUnitState.OutPorts.data());
    text += fmt::format("ROM/RAM switch: {}\n", Bit(ram[SoundControl], 7) ? "ROM" : "RAM");
    for (int timer = 0; timer < SoundTimerCount; ++timer)
        if (soundUnitState.TimerEnabled[timer])
            text += fmt::format("Timer{} enabled, Value: 0x{:03X}, 4-bit: 0x{:02X}, Target: 0x{:03X}\r\n", timer,
                                soundUnitState.TimerCounters[timer], ram[SoundTimerOutputs + timer],
                                soundUnitState.TimerTargets[timer]);
    DumpSoundDspStatus(text);
    return text;
}

std::string DescribeSprites() {
    constexpr std::string_view Sizes[8][2] = {
        {"8x8", "16x16"},   {"8x8", "32x32"},   {"8x8", "64x64"},   {"16x16", "32x32"},
        {"16x16", "64x64"}, {"32x32", "64x64"}, {"16x32", "32x64"}, {"16x32", "32x32"},
    };
    const PictureUnitState& ppu = pictureUnitState;
    // The top three bits of OBSEL choose the pair of sizes: 60 gives index 3, which is 16x16 and
    // 32x32.
    const auto& sizes = Sizes[Bits(memoryState.IoShadow[reg::OBSEL], 5, 3)];
    std::string text =
        fmt::format("Sprites: Small: {}, Large: {}, OAMAddr: 0x{:04x}, OBJNameBase: 0x{:04x}, "
                    "OBJNameSelect: 0x{:04x}, First: {}\r\n",
                    sizes[0], sizes[1], ppu.OamAddress, ppu.SpriteTileBase, ppu.SpriteNameSelect, ppu.FirstSprite);
    for (int i = 0; i < SpriteCount; ++i) {
        const Sprite& sprite = ppu.Sprites[i];
        // A capital letter means that the flag is set: V and H for the flips, S for the large
        // size. The digit between them is the priority.
        text +=
            fmt::format("X:{:3} Y:{:3} {}{}{}{} {}", sprite.XPos, sprite.YPos, sprite.VFlip ? 'V' : 'v',
                        sprite.HFlip ? 'H' : 'h', sprite.Priority, sprite.Large ? 'S' : 's', i % 4 == 3 ? "\r\n" : "");
    }
    return text;
}

std::string DescribePalette() {
    std::string text = "Palette:\r\n";
    // A colour has five bits each for red, green and blue, red lowest. They are printed unscaled,
    // from 00 to 1f, so 03E0 appears as 001f00.
    for (const u16 colour : pictureUnitState.Cgram)
        text += fmt::format("{:02x}{:02x}{:02x}  ", Bits(colour, 0, 5), Bits(colour, 5, 5), Bits(colour, 10, 5));
    return text + "\r\n";
}

} // namespace vorlen
