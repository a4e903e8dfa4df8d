/*
 * Turns the machine into the current freeze format and back. The Blocks table drives all three
 * passes: writing packs the fields of each unit in use, parsing takes the blocks in the same order
 * and checks that units are whole, and applying unpacks them and then rebuilds what the blocks do
 * not hold. Some chips have no block of their own; their state travels in the SRAM or the I/O
 * shadow, so it is put there before a save and fetched after a load.
 */
#include "cart/saves/freeze_image.h"

#include "base/emulator_settings.h"
#include "base/game_files.h"
#include "cart/saves/block_stream.h"
#include "cart/saves/freeze_tables.h"
#include "cart/saves/state_load.h"
#include "coproc/sa1/sa1_freeze.h"
#include "coproc/sa1/sa1_state.h"
#include "coproc/sdd1/sdd1.h"
#include "coproc/spc7110/clock.h"
#include "coproc/spc7110/spc7110.h"
#include "coproc/srtc/srtc.h"
#include "core/ports/cpu_io_ports.h"
#include "core/ports/io_shadow.h"
#include "sound/sound_freeze.h"
#include "sound/sound_unit.h"
#include "superfx/superfx_freeze.h"

#include <bitset>

namespace vorlen {
namespace {

using namespace freeze;

constexpr std::string_view Signature = "#!vorlen";
constexpr u32 Version = 1;

/// A unit's blocks are in a file all together or not at all.
enum Unit { Console, Sound, Sa1, Spc7110, Spc7110Rtc, UnitCount };
using Units = std::bitset<UnitCount>;

// Fields is a function, so the table of pointers into the machine is built anew for each use.
struct FreezeBlock {
    std::string_view Name;
    u32 Length; ///< zeros follow the fields up to it
    Unit Owner;
    FreezeFieldTable (*Fields)();
};

// Takes the memory area as a template argument, so that each instance is a plain function that
// fits FreezeBlock::Fields.
template <auto Area>
FreezeFieldTable Memory() {
    return {std::span<u8>(memoryState.*Area)};
}

// The order here is the order in the file. BlockStream::Take only looks at the front block, so
// moving an entry would make existing files unreadable. Lengths belong to the format too.
constexpr FreezeBlock Blocks[] = {
    {"CPU", 56, Console, TimingFields},
    {"REG", 16, Console, [] { return RegisterFields(cpuRegisters); }},
    {"PPU", 2774, Console, PictureUnitFields},
    {"DMA", 176, Console, DmaFields},
    {"VRA", 65536, Console, Memory<&MemoryState::Vram>},
    {"RAM", 131072, Console, Memory<&MemoryState::Ram>},
    {"SRA", 131072, Console, Memory<&MemoryState::Sram>},
    {"FIL", 32768, Console, Memory<&MemoryState::IoShadow>},
    {"APU", 222, Sound, SoundUnitFields},
    {"ARE", 8, Sound, SoundRegisterFields},
    {"ARA", 65536, Sound, [] { return FreezeFieldTable{soundCpuState.SoundRam}; }},
    {"SOU", 1500, Sound, SynthFields},
    {"SA1", 32849, Sa1, Sa1Fields},
    {"SAR", 16, Sa1, [] { return RegisterFields(sa1Registers); }},
    {"SP7", 65596, Spc7110, Spc7110Fields},
    {"RTC", 24, Spc7110Rtc, Spc7110RtcFields},
};

/// The console, its sound unit and the chips of the loaded cartridge.
Units FittedUnits() {
    const EmulatorSettings& settings = emulatorSettings;
    return Units()
        .set(Console)
        .set(Sound)
        .set(Sa1, settings.Sa1)
        .set(Spc7110, settings.Spc7110)
        .set(Spc7110Rtc, settings.Spc7110Rtc);
}

/// Without their blocks, the sound CPU is switched off and the SA-1 stays as a reset leaves it.
Units RequiredUnits() { return FittedUnits().reset(Sound).reset(Sa1); }

/// Brings what lives outside the stored records into them.
void PrepareForSave() {
    if (emulatorSettings.SuperFx)
        SaveSuperFxState();
    UpdateSpc7110Clock();
    SaveSrtcToSram();
    if (emulatorSettings.Sa1)
        SaveSa1State();
    StoreSoundCpuRegisters();
    PrepareSoundForSave();
}

void WriteFreezeBlock(ByteWriter& writer, const FreezeBlock& block) {
    WriteBlockHeader(writer, block.Name, block.Length);
    const size_t end = writer.Size() + block.Length;
    for (const FreezeField& field : block.Fields())
        field.Pack(writer);
    // The fields must not exceed Length, or this subtraction would wrap around.
    writer.WriteZeros(end - writer.Size());
}

void UnpackFreezeBlock(std::span<const u8> data, const FreezeBlock& block) {
    ByteReader reader(data, std::endian::big);
    for (const FreezeField& field : block.Fields())
        field.Unpack(reader);
}

void WriteMovieBlocks(ByteWriter& writer, std::span<const u8> movieBlock) {
    WriteBlockHeader(writer, "MOV", sizeof(u32));
    writer.Write<u32>(movieBlock.size());
    WriteBlockHeader(writer, "MID", movieBlock.size());
    writer.WriteBytes(movieBlock);
}

std::span<const u8> TakeMovieBlock(BlockStream& stream) {
    // MOV has to be taken first, as MID cannot be reached while MOV is at the front.
    const u32 length = ByteReader(stream.Take("MOV"), std::endian::big).Read<u32>();
    return ByteReader(stream.Take("MID")).Take(length);
}

void ResumePorts() {
    // The value is already in the shadow; writing it again makes the port handler act on it.
    WriteCpuIoRegister(reg::HDMAEN, Shadow(reg::HDMAEN));

    // Files from before the I/O port was emulated hold zeros for it, which would hold the counter latch shut.
    if (Shadow(reg::RDIO) == 0)
        Shadow(reg::RDIO) = Shadow(reg::WRIO);
    // WRIO was zero as well, so both get the value with all lines of the port high.
    if (Shadow(reg::RDIO) == 0)
        Shadow(reg::RDIO) = Shadow(reg::WRIO) = 0xFF;
}

} // namespace

std::vector<u8> WriteFreezeStream(std::span<const u8> movieBlock) {
    // Held until the image is complete, so that sound synthesis cannot change the state between
    // its preparation and its packing.
    const SynthesisLock lock;
    PrepareForSave();

    ByteWriter writer(std::endian::big);
    WriteSignature(writer, Signature, Version);
    // The extra byte is the zero at which RomPathIn stops.
    WriteBlockHeader(writer, "NAM", gameFiles.RomFilePath.size() + 1);
    writer.WriteText(gameFiles.RomFilePath);
    writer.WriteZeros(1);

    // With the sound CPU switched off its blocks are left out, and a load of that file switches it
    // off again.
    const Units written = FittedUnits().set(Sound, emulatorSettings.ApuEnabled);
    for (const FreezeBlock& block : Blocks)
        if (written[block.Owner])
            WriteFreezeBlock(writer, block);
    if (!movieBlock.empty())
        WriteMovieBlocks(writer, movieBlock);
    return writer.Bytes();
}

StateResult ParseFreezeImage(std::span<const u8> bytes, FreezeImage& image) {
    BlockStream stream;
    if (const StateResult result = stream.Open(bytes, Signature, Version); result != StateResult::Success)
        return result;
    const auto name = stream.Take("NAM");
    image = {.RomPath = RomPathIn(name)};

    // A unit must be whole if it is required or if any block of it is present. With APU but no
    // ARE, Sound is both wanted and incomplete, and the image is refused. With none of the four
    // sound blocks it is only incomplete, which is allowed.
    Units wanted = RequiredUnits();
    Units incomplete;
    for (const FreezeBlock& block : Blocks) {
        // Absent blocks are stored as empty spans, so that an index in image.Blocks is the same in
        // the Blocks table.
        const auto data = image.Blocks.emplace_back(stream.Take(block.Name));
        if (!data.empty())
            wanted.set(block.Owner);
        if (data.size() < block.Length)
            incomplete.set(block.Owner);
    }
    image.MovieBlock = TakeMovieBlock(stream);
    return name.empty() || (wanted & incomplete).any() ? StateResult::WrongFormat : StateResult::Success;
}

void ApplyFreezeImage(const FreezeImage& image) {
    const StateLoad load;
    Units loaded;
    for (size_t i = 0; i < image.Blocks.size(); ++i) {
        // Blocks of a chip that the loaded cartridge lacks are passed over.
        if (!image.Blocks[i].empty() && FittedUnits()[Blocks[i].Owner]) {
            UnpackFreezeBlock(image.Blocks[i], Blocks[i]);
            loaded.set(Blocks[i].Owner);
        }
    }
    load.Finish(loaded[Sound]);
    ResumePorts();

    if (loaded[Sa1])
        FixSa1AfterSnapshotLoad();
    // Asks the settings, since this chip has no block to tell that it was loaded.
    if (emulatorSettings.SuperFx)
        RestoreSuperFxState();
    if (loaded[Spc7110])
        FixSpc7110AfterLoad();
    if (loaded[Spc7110Rtc])
        UpdateSpc7110Clock();
    // The counterpart of SaveSrtcToSram, so the SRA block must have been unpacked by now.
    LoadSrtcFromSram();
    if (emulatorSettings.Sdd1)
        RemapSdd1AfterLoad();
}

} // namespace vorlen
