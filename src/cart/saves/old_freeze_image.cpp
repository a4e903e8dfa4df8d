/*
 * Loads freeze images of an older format, whose records are laid out like C structs. Parsing only
 * gathers the records and checks that the required ones are there; applying then writes them into
 * the live machine, so a rejected image changes no machine state. Records whose order matches the
 * current format reuse its field lists, while the timing, picture unit and voice records need
 * offsets of their own, some of them depending on the version.
 */
#include "cart/saves/old_freeze_image.h"

#include "cart/saves/block_stream.h"
#include "cart/saves/freeze_tables.h"
#include "cart/saves/state_load.h"
#include "core/bus/memory_state.h"
#include "core/machine/cpu_timing.h"
#include "core/machine/timing_events.h"
#include "core/ports/picture_unit_state.h"
#include "sound/cpu/sound_cpu_state.h"

namespace vorlen {
namespace {

using namespace freeze;
using Record = std::span<const u8>;

constexpr std::string_view Signature = "#!tebrik";
constexpr u32 NewestVersion = 4;
constexpr size_t OldSramSize = 0x10000;

/// Fields from `offset` on, each at a multiple of its width as in a C struct.
void UnpackAlignedFields(Record record, const FreezeFieldTable& fields, size_t offset = 0) {
    ByteReader reader(record);
    reader.Seek(offset);
    for (const FreezeField& field : fields) {
        // The negated position modulo the width is the distance to the next multiple: from 13, a
        // four-byte field skips 3 bytes and starts at 16.
        reader.Skip(-reader.Position() % field.Width());
        field.Unpack(reader);
    }
}

void ConvertTiming(Record record, u32 version) {
    CpuTiming& t = cpuTiming;
    // These offsets hold for each version read here; the place and width of the three counters
    // below depend on it.
    UnpackPlacedFields(record, {{0, t.CpuFlags},
                                {12, t.BranchSkipPending},
                                {13, t.NmiActive},
                                {14, t.IrqSource},
                                {15, t.WaitingInWai},
                                {17, t.NextEventKind},
                                {32, FreezeField::As<u16>(t.FastRomSpeed)}});

    // The two fetch speeds are stored as well, but they follow from where the CPU stands.
    if (version == 3)
        UnpackPlacedFields(record, {{4, FreezeField::As<s16>(t.Cycles)},
                                    {6, FreezeField::As<s16>(t.NextEventCycle)},
                                    {10, FreezeField::As<u16>(t.CurrentLine)}});
    else
        UnpackAlignedFields(record, {t.Cycles, t.NextEventCycle, t.CurrentLine}, 48);
}

void ConvertPictureUnit(Record record, u32 version) {
    PictureUnitState& p = pictureUnitState;
    // Each call starts a run at a known offset and lets alignment place the fields after the
    // first. A new run is needed wherever the record's order departs from that of the list or
    // bytes have to be passed over.
    const auto from = [=](size_t offset, const FreezeFieldTable& fields) {
        UnpackAlignedFields(record, fields, offset);
    };

    from(0, {p.BgMode, p.Bg3HighPriority, p.Brightness});
    from(4,
         {p.VramIncrementOnHigh, p.VramIncrement, p.VramAddress, p.VramRemapMask, p.VramRemapCount, p.VramRemapShift});
    for (int i = 0; i < BackgroundCount; ++i) {
        BackgroundLayer& bg = p.Bg[i];
        // Layers are 22 bytes apart and each has two runs: layer 2 is read from 64 and from 72.
        from(20 + 22 * i, {bg.MapBase, bg.VScroll, bg.HScroll});
        from(28 + 22 * i, {bg.BigTiles, bg.TileBase, bg.MapSize});
    }
    from(102, {p.CgramHighNext, p.Cgram, p.FirstSprite});
    for (int i = 0; i < SpriteCount; ++i) {
        Sprite& s = p.Sprites[i];
        from(618 + 14 * i, {s.XPos, s.YPos, s.Tile, s.VFlip, s.HFlip, s.Priority, s.Palette, s.Large});
    }
    from(2424, {p.OamPriorityRotation, p.OamAddress, p.OamByteToggle, p.OamReserved});
    from(2432, {p.VIrqLine, p.HIrqDot, p.VCounterLatched, p.HCounterLatched});
    from(2440, {p.HCounterHighNext, p.VCounterHighNext, p.CountersLatched});
    from(2444, {p.Mode7A, p.Mode7B, p.Mode7C, p.Mode7D, p.Mode7CentreX, p.Mode7CentreY});
    from(2456, {p.Pad1ReadPos, p.Pad2ReadPos, p.CgramAddress, p.FixedRed, p.FixedGreen, p.FixedBlue});
    from(2462, {p.SavedOamAddress, p.ScreenHeight, p.WramAddress});
    from(2473, {p.ForcedBlank});
    from(2476, {p.SpriteSizeSelect, p.SpriteTileBase});
    from(2481, {p.OamReadToggle, p.OamData});
    from(3026, {p.VTimerEnabled, p.HTimerEnabled, p.HTimerCycle, p.MosaicSize, p.BgMosaic});
    from(3035,
         {p.Mode7HFlip, p.Mode7VFlip, p.Mode7Repeat, p.Window1Left, p.Window1Right, p.Window2Left, p.Window2Right});
    from(3084, {p.WindowLogic, p.Window1Enable, p.Window2Enable, p.Window1Inside, p.Window2Inside});
    from(3115, {p.CgramReadHighNext, p.SpriteNameSelect, p.MultiplyPending, p.Pad3ReadPos});

    // Version 2 has the base in words, and the second table's distance as OBSEL gives it.
    if (version == 2) {
        // Replaces what the last run above put in SpriteNameSelect. A stored 1 becomes 1 << 13 =
        // 0x2000, and a base of 0x2000 words becomes 0x4000 bytes.
        u8 nameSelect = 0;
        from(2477, {nameSelect});
        p.SpriteNameSelect = nameSelect << 13;
        p.SpriteTileBase *= 2;
    }
}

void ConvertDma(Record record) {
    // The distance from one channel to the next, so channel 2 starts at 48.
    constexpr size_t ChannelSize = 24;
    for (int i = 0; i < DmaChannelCount; ++i)
        UnpackAlignedFields(record, DmaChannelFields(dmaChannels[i]), ChannelSize * i);
}

void ConvertSynth(Record record) {
    constexpr size_t FirstVoice = 48;
    constexpr size_t VoiceSize = 8352;
    // One offset for each entry of VoiceFields, in the same order. They are spelled out because
    // alignment alone would not give jumps such as the one from 16 to 8212.
    constexpr u16 VoiceOffsets[] = {0,    4,    8,    10,   12,   16,   8212, 8216, 8220, 8222, 8224, 8228, 8232, 8236,
                                    8240, 8244, 8248, 8252, 8256, 8260, 8262, 8294, 8298, 8300, 8301, 8304, 8308, 8316};

    UnpackAlignedFields(record, MixFields());
    for (int voice = 0; voice < VoiceCount; ++voice) {
        const FreezeFieldTable fields = VoiceFields(soundSynthState.Voices[voice]);
        // Voice 1's Loop, entry 6, is at 48 + 8352 + 8212 = 16612.
        for (size_t i = 0; i < fields.size(); ++i)
            UnpackPlacedFields(record, {{FirstVoice + VoiceSize * voice + VoiceOffsets[i], fields[i]}});
    }
}

void CopyInto(std::span<u8> memory, Record record) { UnpackPlacedFields(record, {{0, memory}}); }

} // namespace

StateResult ParseOldFreezeImage(std::span<const u8> bytes, OldFreezeImage& image) {
    BlockStream stream;
    if (const StateResult result = stream.Open(bytes, Signature, NewestVersion); result != StateResult::Success)
        return result;

    bool complete = true;
    // An empty block counts as missing. The remaining blocks are still taken and the verdict comes
    // at the end, so a failed parse can leave `image` partly filled.
    const auto require = [&](std::string_view name) {
        const Record data = stream.Take(name);
        complete &= !data.empty();
        return data;
    };
    image = {.Version = stream.Version(), .RomPath = RomPathIn(require("NAM"))};
    // Must be present, but its contents are not used.
    require("HiR");
    image.Timing = require("CPU");
    image.Registers = require("REG");
    image.PictureUnit = require("PPU");
    image.Dma = require("DMA");
    image.Vram = require("VRA");
    image.Ram = require("RAM");
    image.Sram = require("SRA");
    image.IoShadow = require("FIL");
    // Sound is optional, but an image with this block must have the other three as well.
    image.SoundUnit = stream.Take("APU");
    if (!image.SoundUnit.empty()) {
        image.SoundRegisters = require("ARE");
        image.SoundRam = require("ARA");
        image.Synth = require("SOU");
    }
    return complete ? StateResult::Success : StateResult::WrongFormat;
}

void ApplyOldFreezeImage(const OldFreezeImage& image) {
    // Made before the first write to the machine, and finished only after the last field is in.
    const StateLoad load;
    ConvertTiming(image.Timing, image.Version);
    UnpackAlignedFields(image.Registers, RegisterFields(cpuRegisters));
    ConvertPictureUnit(image.PictureUnit, image.Version);
    ConvertDma(image.Dma);
    CopyInto(memoryState.Vram, image.Vram);
    CopyInto(memoryState.Ram, image.Ram);
    // Older files hold 64 KiB of S-RAM, so the copy is confined to that much of the buffer.
    CopyInto(std::span(memoryState.Sram).first(OldSramSize), image.Sram);
    CopyInto(memoryState.IoShadow, image.IoShadow);

    UnpackAlignedFields(image.SoundUnit, SoundUnitFields());
    UnpackAlignedFields(image.SoundRegisters, SoundRegisterFields());
    CopyInto(soundCpuState.SoundRam, image.SoundRam);
    ConvertSynth(image.Synth);

    // In an image without sound the four sound records are empty, and Finish is told so.
    load.Finish(!image.SoundUnit.empty());
    // Runs once the timing fields hold the loaded values.
    ScheduleNextEvent();
}

} // namespace vorlen
