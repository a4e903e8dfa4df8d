/*
 * Cuts a ZSNES 0.6 state into sections of fixed sizes and moves them into the running machine.
 * ParseForeignState only takes views and judges the length, so a file that is cut short is refused
 * before anything changes. ApplyForeignState then holds a StateLoad open while the CPU, ports and
 * memory are imported, followed by the sound unit and the chips whose sections are not empty.
 * Plain values are copied into their fields, while registers with an effect go through the port
 * handlers, which makes the order of steps matter.
 */
#include "cart/saves/foreign_state.h"

#include "base/emulator_settings.h"
#include "base/text.h"
#include "cart/saves/freeze_field.h"
#include "cart/saves/state_load.h"
#include "coproc/sa1/registers.h"
#include "coproc/sa1/sa1_freeze.h"
#include "coproc/sa1/sa1_ports.h"
#include "coproc/sa1/sa1_state.h"
#include "coproc/spc7110/registers.h"
#include "core/cpu/cpu_registers.h"
#include "core/machine/cpu_timing.h"
#include "core/machine/timing_events.h"
#include "core/ports/cpu_io_ports.h"
#include "core/ports/io_shadow.h"
#include "core/ports/picture_unit_ports.h"
#include "core/ports/picture_unit_state.h"
#include "sound/cpu/sound_memory.h"
#include "sound/cpu/sound_timers.h"
#include "sound/dsp/dsp_registers.h"
#include "superfx/superfx_freeze.h"

namespace vorlen {
namespace {

using namespace reg;
using Section = std::span<const u8>;

constexpr std::string_view HeaderText = "ZSNES Save State File V0.6";
constexpr size_t HeaderSize = 64;
constexpr size_t SoundFlagOffset = 36;
constexpr size_t BankSize = 0x10000;

PictureUnitState& ppu = pictureUnitState;

// Reads a little-endian word without a bounds check, so the offset must lie inside the section.
// UnpackPlacedFields, in contrast, skips what is beyond the end.
u16 WordAt(Section section, size_t offset) { return MakeWord(section[offset], section[offset + 1]); }

// The file sets aside 128 KB for a chip's RAM. The first 64 KB are used and the rest is stepped
// over, so that the next section is found at its place.
Section TakeChipRam(ByteReader& reader) {
    const Section ram = reader.Take(BankSize);
    reader.Skip(BankSize);
    return ram;
}

void ImportMainCpu(Section header) {
    CpuRegisters& r = cpuRegisters;
    UnpackPlacedFields(header, {{29, FreezeField::As<u16>(cpuTiming.CurrentLine)},
                                {41, r.A},
                                {43, r.DB},
                                {44, r.PB},
                                {45, r.S},
                                {47, r.D},
                                {49, r.X},
                                {51, r.Y},
                                {53, r.P},
                                {55, r.PC}});
}

void ImportInterrupts(Section registers) {
    // The H timer's cycle is worked out as it is enabled, so its position goes first.
    ppu.VIrqLine = Bits(WordAt(registers, 4), 0, 9);
    ppu.HIrqDot = Bits(WordAt(registers, 2527), 0, 9);
    // Written through the port, because this enables the timers whose positions were set just
    // above.
    WriteCpuIoRegister(NMITIMEN, registers[2]);
    // A read register on the console, so its byte goes straight to the shadow.
    Shadow(RDNMI) = registers[3];
    // One byte says that a timer interrupt is pending but not which timer raised it, so both
    // sources are set.
    if (registers[294] != 0)
        cpuTiming.IrqSource |= IrqHTimer | IrqVTimer;
}

/// The file gives each of the two sizes as a number of tiles.
u8 SpriteSizeSelectFor(u8 smallTiles, u8 largeTiles) {
    if (largeTiles == 4)
        return smallTiles == 1 ? 0 : 6;
    if (largeTiles == 16)
        return smallTiles == 1 ? 1 : 3;
    // A tile is 8 pixels square, so 1, 4, 16 and 64 tiles are squares of 8, 16, 32 and 64 pixels.
    // What reaches this line is taken to have a large size of 64: 16 and 64 tiles give select
    // value 5.
    return smallTiles == 1 ? 2 : smallTiles == 4 ? 4 : 5;
}

// Sends every byte to the same port, which moves its own address on. The bytes land from wherever
// that address stands at the call.
void WriteAll(u16 port, Section bytes) {
    for (const u8 value : bytes)
        WritePictureUnitRegister(port, value);
}

void ImportSprites(Section registers) {
    WriteAll(OAMDATA, registers.subspan(308, OamSize));
    ppu.SpriteTileBase = WordAt(registers, 9);
    // The file gives the place of the second tile table itself, the machine its distance from the
    // first, so SpriteTileBase has to be set before this.
    ppu.SpriteNameSelect = WordAt(registers, 13) - ppu.SpriteTileBase;
    ppu.SpriteSizeSelect = SpriteSizeSelectFor(registers[17], registers[18]);
    // The OAM addresses come after the sprite data, since writing OAMDATA moves the address on.
    UnpackPlacedFields(registers, {{25, ppu.OamAddress}, {27, ppu.SavedOamAddress}, {29, ppu.FirstSprite}});
}

void ImportBackgrounds(Section registers) {
    ppu.BgMode = registers[30];
    ppu.Bg3HighPriority = registers[31];
    // The file counts mosaic sizes from 0, the machine from 1.
    ppu.MosaicSize = registers[33] + 1;
    for (int i = 0; i < BackgroundCount; ++i) {
        ppu.BgMosaic[i] = Bit(registers[34], i);
        // Map and tile places are byte addresses in the file and word addresses here: $B000
        // becomes $5800. BgMosaic and BigTiles come from masks with one bit for each background.
        ppu.Bg[i] = {.MapBase = static_cast<u16>(WordAt(registers, 35 + 2 * i) / 2),
                     .VScroll = WordAt(registers, 89 + 2 * i),
                     .HScroll = WordAt(registers, 79 + 2 * i),
                     .BigTiles = Bit(registers[32], i),
                     .TileBase = static_cast<u16>(WordAt(registers, 71 + 2 * i) / 2),
                     .MapSize = registers[67 + i]};
    }
}

void ImportDataPorts(Section registers) {
    // The step is in bytes in the file and in words here, so 64 becomes 32.
    ppu.VramIncrement = LowByte(WordAt(registers, 97) / 2);
    ppu.VramIncrementOnHigh = registers[99];
    WritePictureUnitRegister(VMAIN, registers[2512]);
    WriteAll(CGDATA, registers.subspan(1488, 2 * ppu.Cgram.size()));
    // The addresses are restored last, because the palette bytes sent through CGDATA have moved
    // the palette address.
    UnpackPlacedFields(registers, {{101, ppu.VramAddress}, {105, ppu.CgramAddress}, {161, ppu.WramAddress}});
}

void ImportScreen(Section registers) {
    ppu.ForcedBlank = Bit(registers[8], 7);
    UnpackPlacedFields(registers, {{6, ppu.Brightness},
                                   {111, ppu.ScreenHeight},
                                   {120, ppu.HCounterLatched},
                                   {122, ppu.VCounterLatched},
                                   {127, ppu.Window1Left},
                                   {128, ppu.Window1Right},
                                   {129, ppu.Window2Left},
                                   {130, ppu.Window2Right},
                                   {142, ppu.Mode7A},
                                   {144, ppu.Mode7B},
                                   {146, ppu.Mode7C},
                                   {148, ppu.Mode7D},
                                   {150, ppu.Mode7CentreX},
                                   {152, ppu.Mode7CentreY},
                                   {450, ppu.FixedRed},
                                   {451, ppu.FixedGreen},
                                   {452, ppu.FixedBlue}});

    struct RegisterByte {
        u16 Offset;
        u16 Address;
    };
    // These bytes are only put into the shadow. Results such as RDMPYL and MPYL are read-only on
    // the console, so no port write could bring them back.
    constexpr RegisterByte Stored[] = {{108, TM},     {109, TS},     {113, WRMPYA}, {114, WRDIVL}, {115, WRDIVH},
                                       {116, RDDIVL}, {117, RDDIVH}, {118, RDMPYL}, {119, RDMPYH}, {156, MPYL},
                                       {157, MPYM},   {158, MPYH},   {2526, SETINI}};
    // These go through the port handler, so that the picture unit takes them in as if a game had
    // written them.
    constexpr RegisterByte Written[] = {{137, WBGLOG}, {138, WOBJLOG}, {139, TMW},    {140, TSW},
                                        {141, M7SEL},  {454, CGWSEL},  {455, CGADSUB}};
    for (const auto [offset, address] : Stored)
        Shadow(address) = registers[offset];
    for (const auto [offset, address] : Written)
        WritePictureUnitRegister(address, registers[offset]);

    // The file has a byte for each layer's windows, where the registers have two layers each.
    for (int pair = 0; pair < WindowedLayerCount / 2; ++pair)
        WritePictureUnitRegister(W12SEL + pair, registers[132 + 2 * pair] << 4 | registers[131 + 2 * pair]);
}

void ImportDma(Section registers) {
    u16 address = DMAP0;
    // 128 bytes are 16 for each of the 8 channels, written to $4300 through $437F. HDMA is enabled
    // only after them, when the channels are described.
    for (const u8 value : registers.subspan(165, 128))
        WriteCpuIoRegister(address++, value);
    WriteCpuIoRegister(HDMAEN, registers[296]);
}

/// The file holds no voices, so those that are keyed on start their notes again.
void ReplayDspRegisters(Section registers) {
    // Selects a register through the sound CPU's address port and then writes its value, as a
    // sound program would.
    const auto write = [](u8 index, u8 value) {
        StoreSoundRam(SoundDspAddressPort, index);
        WriteSoundDspRegister(value);
    };
    // Each write below changes the selected register. The program's own selection is kept and put
    // back at the end, or its next data access would go to the wrong one.
    const u8 selected = soundCpuState.SoundRam[SoundDspAddressPort];
    // KON is held back until pitch, volume and envelope of every voice are in place. KOFF is left
    // out, since it would release the voices that KON is to start. The reset flag is masked
    // because it would silence them as well.
    for (size_t index = 0; index < soundUnitState.DspRegisters.size(); ++index)
        if (index != DspKon && index != DspKoff)
            write(index, index == DspFlg ? registers[index] & ~FlgReset : registers[index]);
    write(DspKon, registers[DspKon]);
    StoreSoundRam(SoundDspAddressPort, selected);
}

void ImportSound(const ForeignState& state) {
    SoundCpuRegisters& cpu = soundCpuRegisters;
    SoundUnitState& unit = soundUnitState;
    const Section record = state.SoundUnit;

    // Sound RAM goes first: the control port below and the selected DSP register in
    // ReplayDspRegisters are read from it.
    std::ranges::copy(state.SoundRam, soundCpuState.SoundRam.begin());
    UnpackPlacedFields(record, {{0, cpu.PC},
                                {8, cpu.X},
                                {16, cpu.Psw},
                                {24, cpu.SP},
                                {32, unit.SoundCycles},
                                {36, unit.OutPorts},
                                {48, unit.RamUnderIpl}});
    // A and Y have separate places in the file; A becomes the low byte and Y the high one.
    cpu.YA = MakeWord(record[4], record[12]);
    unit.IplRomVisible = soundCpuState.SoundRam[SoundControlPort] & ControlIplRom;
    for (int timer = 0; timer < SoundTimerCount; ++timer) {
        unit.TimerEnabled[timer] = Bit(record[40], timer);
        WriteSoundTimerTarget(SoundTimerTarget0 + timer, record[41 + timer]);
        unit.TimerCounters[timer] = record[44 + timer];
    }
    // A key on may set off a waiting SPC dump, which takes PC and the flags from the running sound CPU.
    soundCpuState.LivePc = cpu.PC;
    UnpackSoundCpuPsw();
    ReplayDspRegisters(state.DspRegisters);
}

void ImportSa1(Section section) {
    WriteSa1Register(sa1::CCNT, section[4]);
    // Six bytes are the SA-1's reset, NMI and IRQ vectors, which lie next to each other from CRV
    // on.
    std::ranges::copy(section.subspan(12, 6), &Shadow(sa1::CRV));
    // The file holds the main CPU's window as the distance from $6000 to the bytes that it shows in bank $40.
    const u32 window = ByteReader(section.subspan(28)).Read<u32>();
    // The register counts blocks of 8 KB. If the window shows $406000, the file holds $406000 -
    // $6000 = $400000; adding $6000 and taking off $400000 leaves $6000, which is block 3. For
    // block 0 the file holds $3FA000, and the sum comes to 0.
    WriteSa1Register(sa1::BMAPS, (window + 0x6000 - 0x400000) >> 13);
    WriteSa1Register(sa1::SIE, section[36]);
    WriteSa1Register(sa1::SCNT, section[41]);

    CpuRegisters& r = sa1Registers;
    UnpackPlacedFields(
        section, {{592, r.A}, {596, r.X}, {600, r.Y}, {604, r.D}, {608, r.DB}, {612, r.PB}, {616, r.S}, {636, r.PC}});
    // The file keeps the two halves of P in separate places, low half first.
    r.P = MakeWord(section[620], section[624]);
    std::ranges::copy(section.subspan(692, sa1::IRamSize), &Shadow(sa1::IRam));
    // Vectors, I-RAM and CPU registers were stored past the port handlers, so this has to follow
    // them.
    FixSa1AfterSnapshotLoad();
}

/// Each register has a 32-bit value of the file, however narrow it is.
void ImportSpc7110(Section buffer, Section values) {
    using namespace spc7110;
    struct RegisterValue {
        size_t Number;
        Field Target;
    };
    constexpr RegisterValue Stored[] = {{0, Dividend},         {1, Multiplier},
                                        {2, Divisor},          {3, Result},
                                        {4, Remainder},        {5, {FirstBankSelector, 3}},
                                        {6, {ClockSelect, 1}}, {15, DataPointer},
                                        {17, DataOffset},      {18, DataStep},
                                        {19, {DataMode, 1}},   {20, {TableAddress.Address, 4}},
                                        {21, StartOffset},     {22, BytesLeft},
                                        {23, {StrideMode, 1}}, {25, {ArithmeticMode, 1}}};
    // A register's number is its index in the file's 32-bit values: number 17 starts at byte 68.
    const auto value = [&](size_t number) { return values.subspan(number * sizeof(u32)); };
    for (const auto [number, target] : Stored)
        Set(target, ByteReader(value(number)).Read<u32>());
    // The file has a single yes or no here, which turns into all five low bits or none.
    DataPortWritten() = value(24)[0] != 0 ? 0x1F : 0;
    // The clock's registers are read as one run from value 7 on, in the gap that the table leaves
    // before 15. Without a clock they are ignored.
    if (emulatorSettings.Spc7110Rtc)
        ByteReader(value(7)).ReadInto(spc7110RtcState.Registers);
    std::ranges::copy(buffer, spc7110State.DataBuffer.begin());
}

} // namespace

std::string_view ForeignStateSignature() { return HeaderText; }

std::optional<ForeignState> ParseForeignState(std::span<const u8> bytes) {
    if (bytes.size() < HeaderSize || !AsText(bytes).starts_with(HeaderText))
        return std::nullopt;

    ByteReader reader(bytes);
    ForeignState state;
    state.Header = reader.Take(HeaderSize);
    // Registers therefore begin at 64 + 8 = 72, and RAM at 72 + 3019 = 3091. Every later place
    // depends on the sections before it, so none may be left out or reordered.
    reader.Skip(8);
    state.Registers = reader.Take(3019);
    state.Ram = reader.Take(WorkRamSize);
    state.Vram = reader.Take(VramSize);
    // A state saved without sound lacks these sections altogether, and what follows moves up. The
    // header is known to be whole at this point, so the flag can be read.
    if (state.Header[SoundFlagOffset] != 0) {
        state.SoundRam = reader.Take(SoundRamSize);
        reader.Skip(16);
        state.SoundUnit = reader.Take(304);
        reader.Skip(1068);
        state.DspRegisters = reader.Take(256);
    }
    // Which chip sections to expect is decided by the loaded cartridge, not by the file. The Super
    // FX has its RAM before its registers, the SA-1 after them.
    if (emulatorSettings.SuperFx) {
        state.ChipRam = TakeChipRam(reader);
        state.SuperFx = reader.Take(SuperFxImageSize);
    }
    if (emulatorSettings.Sa1) {
        state.Sa1 = reader.Take(2741);
        state.ChipRam = TakeChipRam(reader);
    }
    if (emulatorSettings.Spc7110) {
        state.Spc7110Buffer = reader.Take(BankSize);
        state.Spc7110Values = reader.Take(26 * sizeof(u32));
    }
    // The reader remembers any attempt to go past the end, so one check covers all sections.
    return reader.Failed() ? std::nullopt : std::optional(state);
}

void ApplyForeignState(const ForeignState& state) {
    const freeze::StateLoad load;
    ImportMainCpu(state.Header);
    for (const auto import :
         {ImportInterrupts, ImportSprites, ImportBackgrounds, ImportDataPorts, ImportScreen, ImportDma})
        import(state.Registers);
    std::ranges::copy(state.Ram, memoryState.Ram.begin());
    std::ranges::copy(state.Vram, memoryState.Vram.begin());
    // ChipRam is empty without a Super FX or an SA-1, and then nothing is copied.
    std::ranges::copy(state.ChipRam, memoryState.Sram.begin());

    const bool hasSound = !state.SoundRam.empty();
    if (hasSound)
        ImportSound(state);
    if (!state.SuperFx.empty()) {
        // The chip's image is laid into the I/O shadow first, where RestoreSuperFxState picks it
        // up.
        std::ranges::copy(state.SuperFx, &Shadow(SuperFxImageAt));
        RestoreSuperFxState();
    }
    if (!state.Sa1.empty())
        ImportSa1(state.Sa1);
    if (!state.Spc7110Values.empty())
        ImportSpc7110(state.Spc7110Buffer, state.Spc7110Values);
    load.Finish(hasSound);
    // The line and the timer positions have changed, so the next event must be worked out anew.
    ScheduleNextEvent();
}

} // namespace vorlen
