/*
 * Lists the live machine's variables, record by record, in the order a freeze file stores them.
 * The fields refer to the variables themselves, so unpacking one writes straight into the running
 * state. The lists for a single DMA channel and a single voice are building blocks that the DMA
 * and synth lists repeat. The reader of older freeze files shares several of these lists, so
 * moving, adding or dropping an entry can break both formats at once.
 */
#include "cart/saves/freeze_tables.h"

#include "coproc/sa1/sa1_state.h"
#include "coproc/spc7110/spc7110_state.h"
#include "core/machine/cpu_timing.h"
#include "core/ports/picture_unit_state.h"
#include "sound/cpu/sound_cpu_state.h"
#include "sound/sound_unit_state.h"

namespace vorlen::freeze {
namespace {

// Copies the fields, not the values they stand for, so the copies still refer to the same machine
// variables after a temporary list is gone.
void Append(FreezeFieldTable& table, const FreezeFieldTable& fields) {
    table.insert(table.end(), fields.begin(), fields.end());
}

} // namespace

FreezeFieldTable TimingFields() {
    CpuTiming& t = cpuTiming;
    // As fixes the stored size of FastRomSpeed at 32 bits; older files keep it in 16.
    return {t.CpuFlags,     t.BranchSkipPending, t.NmiActive,    t.IrqSource,
            t.WaitingInWai, t.NextEventKind,     t.Cycles,       t.NextEventCycle,
            t.CurrentLine,  t.MemSpeed,          t.MemSpeedWord, FreezeField::As<u32>(t.FastRomSpeed)};
}

// Takes the registers as an argument, so one order serves whichever CPU they belong to. Older
// files are read through it with cpuRegisters.
FreezeFieldTable RegisterFields(CpuRegisters& registers) {
    CpuRegisters& r = registers;
    return {r.PB, r.DB, r.P, r.A, r.D, r.S, r.X, r.Y, r.PC};
}

FreezeFieldTable PictureUnitFields() {
    PictureUnitState& p = pictureUnitState;
    FreezeFieldTable table = {p.BgMode, p.Bg3HighPriority, p.Brightness, p.VramIncrementOnHigh, p.VramIncrement};
    Append(table, {p.VramAddress, p.VramRemapMask, p.VramRemapCount, p.VramRemapShift});
    // The six fields of one layer come before the next layer's, so the file holds a run of layers
    // and not six arrays.
    for (BackgroundLayer& bg : p.Bg)
        Append(table, {bg.MapBase, bg.VScroll, bg.HScroll, bg.BigTiles, bg.TileBase, bg.MapSize});
    Append(table, {p.CgramHighNext, p.Cgram, p.FirstSprite});
    for (Sprite& s : p.Sprites)
        Append(table, {s.XPos, s.YPos, s.Tile, s.VFlip, s.HFlip, s.Priority, s.Palette, s.Large});
    Append(table, {p.OamPriorityRotation, p.OamAddress, p.OamByteToggle, p.OamReserved});
    Append(table, {p.VIrqLine, p.HIrqDot, p.VCounterLatched, p.HCounterLatched});
    Append(table, {p.HCounterHighNext, p.VCounterHighNext, p.CountersLatched});
    Append(table, {p.Mode7A, p.Mode7B, p.Mode7C, p.Mode7D, p.Mode7CentreX, p.Mode7CentreY});
    Append(table, {p.Pad1ReadPos, p.Pad2ReadPos, p.Pad3ReadPos, p.CgramAddress, p.FixedRed, p.FixedGreen, p.FixedBlue});
    Append(table, {p.SavedOamAddress, p.ScreenHeight, p.WramAddress});
    Append(table, {p.ForcedBlank, p.SpriteNameSelect, p.SpriteSizeSelect, p.SpriteTileBase, p.OamReadToggle});
    Append(table, {p.VTimerEnabled, p.HTimerEnabled, p.HTimerCycle, p.MosaicSize});
    Append(table, {p.Mode7HFlip, p.Mode7VFlip, p.Mode7Repeat});
    Append(table, {p.Window1Left, p.Window1Right, p.Window2Left, p.Window2Right});
    // Interleaved by layer: the five entries of layer 1 follow the five of layer 0. The older
    // format stores each of these arrays whole, so its reader cannot borrow this order.
    for (int i = 0; i < WindowedLayerCount; ++i)
        Append(table,
               {p.WindowLogic[i], p.Window1Enable[i], p.Window2Enable[i], p.Window1Inside[i], p.Window2Inside[i]});
    // The format has MultiplyPending twice.
    Append(table, {p.CgramReadHighNext, p.MultiplyPending, p.BgMosaic, p.OamData, p.MultiplyPending, p.MouseSpeed});
    return table;
}

// Older files hold these same fields, aligned, in 24 bytes a channel, so the order has to suit
// both formats.
FreezeFieldTable DmaChannelFields(DmaChannel& channel) {
    DmaChannel& c = channel;
    return {c.BToA,
            c.Fixed,
            c.Decrement,
            c.TransferMode,
            c.ABank,
            c.AAddress,
            c.HdmaTableAddress,
            c.BAddress,
            c.TransferCount,
            c.HdmaIndirect,
            c.IndirectAddress,
            c.IndirectBank,
            c.HdmaTransferOnce,
            c.HdmaLineCount,
            c.HdmaDoTransfer};
}

FreezeFieldTable DmaFields() {
    FreezeFieldTable table;
    for (DmaChannel& channel : dmaChannels)
        Append(table, DmaChannelFields(channel));
    return table;
}

FreezeFieldTable SoundUnitFields() {
    SoundUnitState& u = soundUnitState;
    return {u.SoundCycles, u.IplRomVisible, u.TraceFlags,   u.KeyedVoices,  u.OutPorts,          u.DspRegisters,
            u.RamUnderIpl, u.TimerCounters, u.TimerTargets, u.TimerEnabled, u.TimerTargetWritten};
}

FreezeFieldTable SoundRegisterFields() {
    SoundCpuRegisters& r = soundCpuRegisters;
    return {r.Psw, r.YA, r.X, r.SP, r.PC};
}

// Reserved must keep its place at the end: SynthFields puts the first voice right behind it.
FreezeFieldTable MixFields() {
    SoundSynthState& s = soundSynthState;
    return {s.MasterVolLeft, s.MasterVolRight, s.EchoVolLeft,      s.EchoVolRight,   s.EchoVoices,     s.EchoFeedback,
            s.EchoPos,       s.EchoSize,       s.EchoWriteEnabled, s.EchoOnRegister, s.PitchModVoices, s.Reserved};
}

// ConvertSynth pairs entry i of this list with VoiceOffsets[i], 28 of each. A change here without
// the same change there would load older files into the wrong variables.
FreezeFieldTable VoiceFields(SoundVoice& voice) {
    SoundVoice& v = voice;
    return {v.EnvState,    v.Noise,      v.VolLeft,     v.VolRight,    v.Frequency,    v.Position,   v.Loop,
            v.EnvLevel,    v.EnvVolLeft, v.EnvVolRight, v.EnvTarget,   v.EnvCounter,   v.EnvStep,    v.EnvDirection,
            v.AttackTime,  v.DecayTime,  v.SustainTime, v.ReleaseTime, v.SustainLevel, v.Sample,     v.Block,
            v.HistoryCopy, v.Source,     v.BlockEnd,    v.FirstBlock,  v.BrrAddress,   v.BlockIndex, v.EnvMode};
}

FreezeFieldTable SynthFields() {
    // With 12 mix fields and 28 a voice, entry 69 counted from zero is voice 2's Noise: 12 + 2 *
    // 28 + 1.
    FreezeFieldTable table = MixFields();
    for (SoundVoice& voice : soundSynthState.Voices)
        Append(table, VoiceFields(voice));
    return table;
}

FreezeFieldTable Sa1Fields() {
    Sa1CoreState& core = sa1CoreState;
    Sa1ArithmeticState& unit = sa1ArithmeticState;
    // One record drawn from two objects: four fields of the core, then five of the arithmetic
    // unit.
    return {core.Flags,      core.Spare, core.Sa1IrqSources, core.Waiting, unit.Multiplicand,
            unit.Multiplier, unit.Mode,  unit.Result,        unit.Overflow};
}

FreezeFieldTable Spc7110Fields() {
    Spc7110State& chip = spc7110State;
    return {chip.Registers, chip.DataRomOffset, chip.DataRomSize, chip.ReadPosition, chip.DataBuffer};
}

// Kept out of Spc7110Fields, since adding these there would lengthen the chip's own record.
FreezeFieldTable Spc7110RtcFields() {
    Spc7110RtcState& clock = spc7110RtcState;
    return {clock.Registers, clock.Index, clock.Mode, clock.CommandReceived, clock.HostTime};
}

} // namespace vorlen::freeze
