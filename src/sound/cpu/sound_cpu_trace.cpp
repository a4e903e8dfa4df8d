/*
 * Formats the instruction at an address as a line with its bytes, mnemonic, registers, flags and
 * both clocks, and writes it to a log while the trace is on. The Text of the opcode table is a
 * pattern whose % codes stand for operands: InstructionLength derives the size from them, and
 * FormatOperand replaces each with a value from sound RAM. Step calls the trace before it
 * executes, so a line shows the registers as the instruction finds them.
 */
#include "sound/cpu/sound_cpu_trace.h"

#include "base/bits.h"
#include "base/game_files.h"
#include "base/text.h"
#include "base/trace_file.h"
#include "core/machine/cpu_timing.h"
#include "sound/cpu/opcode_table.h"
#include "sound/cpu/sound_cpu_state.h"
#include "sound/sound_unit_state.h"

#include <fmt/core.h>

namespace vorlen {
namespace {

TraceFile traceFile;

// Reads the array directly, so tracing never clears a timer output or counts as a port read. The
// u16 parameter wraps $FFFF + 1 to 0.
u8 ByteAt(u16 address) { return soundCpuState.SoundRam[address]; }

int InstructionLength(std::string_view pattern) {
    const auto has = [&](std::string_view operand) { return pattern.find(operand) != pattern.npos; };
    // A word operand makes three bytes with the opcode; otherwise each one-byte operand adds one.
    // %b is not counted, since it shares its word with %m.
    return has("%w") || has("%m") ? 3 : 1 + has("%1") + has("%2") + has("%r");
}

std::string FormatOperand(char code, u16 position, int length) {
    const u16 word = MakeWord(ByteAt(position + 1), ByteAt(position + 2));
    switch (code) {
    case '1': return fmt::format("{:02X}", LowByte(word));
    case '2': return fmt::format("{:02X}", HighByte(word));
    case 'w': return fmt::format("{:04X}", word);
    // %m and %b split one word into a 13-bit address and a bit number: $A123 is bit 5 of $0123.
    case 'm': return fmt::format("{:04X}", Bits(word, 0, 13));
    case 'b': return fmt::format("{}", Bits(word, 13, 3));
    default:
        // A branch offset is the last byte and counts from the following instruction: at $0200,
        // with length 2 and offset $FE, the target is $0200 + 2 - 2 = $0200.
        return fmt::format("{:04X}", (position + length + static_cast<s8>(ByteAt(position + length - 1))) & 0xFFFF);
    }
}

std::string FormatFlags() {
    // N, V, Z and C are stale in Psw while the CPU runs, so they must be folded in first.
    PackSoundCpuPsw();
    std::string letters = "NVPBHIZC";
    for (int i = 0; i < 8; ++i) {
        if (!Bit(soundCpuRegisters.Psw, 7 - i))
            letters[i] = ToLowerAscii(letters[i]);
    }
    return letters;
}

} // namespace

int FormatSoundCpuTraceLine(u16 position, std::string& text) {
    const std::string_view pattern = SoundCpuOpcodeTable[ByteAt(position)].Text;
    const int length = InstructionLength(pattern);

    std::string column = fmt::format("{:04X}", position);
    for (int i = 0; i < length; ++i)
        column += fmt::format(" {:02X}", ByteAt(position + i));

    std::string mnemonic;
    for (size_t i = 0; i < pattern.size(); ++i) {
        // The character after % is consumed here as well, so a pattern must not end in a lone %.
        if (pattern[i] == '%')
            mnemonic += FormatOperand(pattern[++i], position, length);
        else
            mnemonic += pattern[i];
    }

    const SoundCpuRegisters& registers = soundCpuRegisters;
    text = fmt::format("{:14} {:20} A:{:02X} X:{:02X} Y:{:02X} S:{:02X} P:{} {:03}l {:04}l {:04}l", column, mnemonic,
                       LowByte(registers.YA), registers.X, HighByte(registers.YA), registers.SP, FormatFlags(),
                       cpuTiming.CurrentLine, cpuTiming.Cycles, soundUnitState.SoundCycles);
    return length;
}

void TraceSoundCpuInstruction() {
    // The trace bit stays set even if neither file could be opened, and the lines are then dropped
    // here.
    if (!traceFile.IsOpen())
        return;
    std::string line;
    FormatSoundCpuTraceLine(soundCpuState.LivePc, line);
    traceFile.WriteLine(line);
}

void SetSoundCpuTrace(bool on) {
    if (on) {
        soundUnitState.TraceFlags |= SoundCpuTraceBit;
        if (!traceFile.IsOpen() && !traceFile.Open(MakeRomFileName(".apu.log")))
            traceFile.Open("apu_trace.log");
    } else {
        soundUnitState.TraceFlags &= ~SoundCpuTraceBit;
        traceFile.Close();
    }
}

void FlushSoundCpuTrace() { traceFile.Flush(); }

} // namespace vorlen
