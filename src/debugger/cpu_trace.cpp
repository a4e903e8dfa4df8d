/*
 * Decides before each main-CPU instruction whether it gets a line in the log, and writes that
 * line. TraceCpuInstruction first passes over an instruction that was taken back and has its line
 * already, then asks the trace window, then the "Trace Once" bitmap. Lines go through
 * WriteCountedLine, which has numbered files opened as they are needed. A failed write to the CPU
 * file leads to EndTrace, so it is not tried again at the next instruction. The SA-1's trace has a
 * file of its own, and counts as on while that is open.
 */
#include "debugger/cpu_trace.h"

#include "base/game_files.h"
#include "base/host.h"
#include "base/overlay_message.h"
#include "base/trace_file.h"
#include "coproc/sa1/sa1_state.h"
#include "core/bus/memory_state.h"
#include "core/cpu/cpu_state.h"
#include "core/machine/cpu_timing.h"
#include "debugger/call_depth.h"
#include "debugger/disassembler.h"
#include "debugger/trace_options.h"

#include <algorithm>
#include <fmt/core.h>
#include <optional>
#include <utility>

namespace vorlen {
namespace {

constexpr u32 LinesPerFile = 0xFFFF;

/// Where the machine stands before an instruction, to know it again.
struct InstructionMoment {
    u32 Address = 0;
    u32 Frame = 0;
    s32 Cycles = 0;

    bool operator==(const InstructionMoment&) const = default;
};

InstructionMoment Now() {
    return {MakeAddress(cpuRegisters.PB, cpuRegisters.PC), cpuExecState.FrameCounter, cpuTiming.Cycles};
}

struct DebuggerState {
    TraceFile CpuFile;
    TraceFile Sa1File;
    bool Tracing = false; ///< goes off as a trace window closes, while CpuFlagTrace stays
    u16 NextFileNumber = 0;
    u32 LinesInFile = 0;
    u16 LastDepthWritten = 0;
    // Whether these have had their line since the last instruction's, which "Trace Once" can hold back for long.
    bool NmiMark = false;
    bool IrqMark = false;
    std::optional<InstructionMoment> TakenBack; ///< the instruction that has its line but has not yet run
};

DebuggerState debuggerState;

void Announce(std::string_view text) {
    SetOverlayMessage({});
    host->AppendConsoleText(fmt::format("{}\r\n", text));
}

void EndTrace() {
    SetCpuTrace(false);
    Announce("Tracing End");
}

bool OpenCpuFile(const std::string& path) {
    debuggerState.LinesInFile = 0;
    return debuggerState.CpuFile.Open(path);
}

/// Makes sure of a file with room for another line.
bool PrepareCpuFile() {
    if (debuggerState.CpuFile.IsOpen() && (!traceOptions.Split || debuggerState.LinesInFile < LinesPerFile))
        return true;
    return OpenCpuFile(MakeRomFileName(fmt::format("{:04X}.log", debuggerState.NextFileNumber++)));
}

bool WriteCountedLine(std::string_view text) {
    if (!PrepareCpuFile())
        return false;
    ++debuggerState.LinesInFile;
    return debuggerState.CpuFile.WriteLine(text);
}

// Keeps one bit for each address: 0x008005 is bit 5 of byte 0x1000. The exchange sets the bit and
// hands back the byte as it was, so asking counts as a visit.
bool IsFirstVisit(u32 address) {
    u8& bits = memoryState.ExecutedAddressBitmap[address / 8];
    return !Bit(std::exchange(bits, bits | 1 << address % 8), address % 8);
}

bool WriteInstruction() {
    // An empty line sets each subroutine apart from its caller.
    const u16 depth = callDepthState.CallDepth;
    // Worked out before the ||, so that LastDepthWritten is brought up to date either way.
    // DepthDropped catches what the depth alone would miss: a return from 3 to 2 and a call back
    // to 3 between two lines.
    const bool depthChanged = std::exchange(debuggerState.LastDepthWritten, depth) != depth;
    if ((std::exchange(callDepthState.DepthDropped, false) || depthChanged) && !WriteCountedLine(""))
        return false;

    TextLine line;
    DisassembleCpuInstruction(cpuRegisters, line);
    debuggerState.NmiMark = debuggerState.IrqMark = false;
    return WriteCountedLine(line.Text());
}

/// Counts an arrival at the window's start, and says whether the window is open.
bool EnterWindow(u32 address) {
    TraceWindow& window = traceWindow;
    // With FromPassesLeft at 2, the first arrival makes it 1 and stays outside; the second makes
    // it 0 and opens the window, so that instruction is traced. At 0 this end stays open whatever
    // the address.
    if (window.FromAddress != 0 && window.FromPassesLeft != 0 &&
        (address != window.FromAddress || --window.FromPassesLeft != 0))
        return false;
    return window.ToAddress == 0 || window.ToPassesLeft != 0;
}

void LeaveWindow(u32 address) {
    TraceWindow& window = traceWindow;
    // Runs only after EnterWindow has found the window open, so ToPassesLeft is not 0 at a
    // ToAddress in use and cannot wrap.
    if (window.ToAddress == 0 || address != window.ToAddress || --window.ToPassesLeft != 0)
        return;
    if (window.CaptureEveryPass) {
        window.FromPassesLeft = window.ToPassesLeft = 1;
    } else {
        // EndTrace would clear CpuFlagTrace as well, so it is not used here. With both addresses
        // at 0, a trace that is started again has no window.
        window.FromAddress = window.ToAddress = 0;
        debuggerState.Tracing = false;
        debuggerState.CpuFile.Close();
    }
}

// Exception lines of both CPUs go to the CPU file while it is open, and otherwise to the SA-1's.
// They do not count towards LinesPerFile.
void WriteTraceLine(std::string_view text) {
    if (!debuggerState.CpuFile.IsOpen())
        debuggerState.Sa1File.WriteLine(text);
    else if (!debuggerState.CpuFile.WriteLine(text))
        EndTrace();
}

} // namespace

void TraceCpuInstruction() {
    // Must come before EnterWindow, or an instruction that was taken back would count as two
    // arrivals. The exchange forgets the moment at once, so it excuses a single call.
    if (std::exchange(debuggerState.TakenBack, std::nullopt) == Now())
        return;
    const u32 address = MakeAddress(cpuRegisters.PB, cpuRegisters.PC);
    if (!debuggerState.Tracing || !EnterWindow(address))
        return;
    if ((!traceOptions.TraceOnce || IsFirstVisit(address)) && !WriteInstruction())
        EndTrace();
    // Comes after the line is written, so that the instruction at ToAddress is still in the log.
    LeaveWindow(address);
}

void KeepCpuTraceLine() { debuggerState.TakenBack = Now(); }

bool TraceSa1Instruction(const CpuRegisters& registers, PeekFunction peek) {
    TextLine line;
    DisassembleSa1Instruction(registers, peek, line);
    return debuggerState.Sa1File.WriteLine(line.Text()) && debuggerState.Sa1File.Flush();
}

void TraceException(TracedException exception) {
    constexpr std::string_view Lines[] = {"*** NMI", "*** IRQ", "*** COP", "*** BRK"};
    if ((exception == TracedException::Nmi && std::exchange(debuggerState.NmiMark, true)) ||
        (exception == TracedException::Irq && std::exchange(debuggerState.IrqMark, true)))
        return;
    WriteTraceLine(Lines[static_cast<int>(exception)]);
}

void SetCpuTrace(bool on) {
    debuggerState.Tracing = on;
    // Otherwise a trace switched on at an instruction that was taken back would start without its
    // line.
    debuggerState.TakenBack.reset();
    if (on) {
        cpuTiming.CpuFlags |= CpuFlagTrace;
    } else {
        cpuTiming.CpuFlags &= ~CpuFlagTrace;
        debuggerState.CpuFile.Close();
    }
}

bool IsCpuTraceOn() { return cpuTiming.CpuFlags & CpuFlagTrace; }

void SetSa1Trace(bool on) {
    if (!on)
        debuggerState.Sa1File.Close();
    else if (!IsSa1TraceOn())
        debuggerState.Sa1File.Open(MakeRomFileName(".sa1.log"));
    // Taken from the file, so a failed Open leaves the trace off.
    SetSa1TraceFlag(IsSa1TraceOn());
}

bool IsSa1TraceOn() { return debuggerState.Sa1File.IsOpen(); }

// The file is open before the first instruction, so PrepareCpuFile does not begin with a numbered
// one.
void StartCpuTraceInto(const std::string& path) { SetCpuTrace(OpenCpuFile(path)); }

void ToggleFullCpuTrace() {
    ToggleCpuTrace();
    traceOptions.TraceOnce = !debuggerState.Tracing;
}

void ToggleCpuTrace() {
    if (debuggerState.Tracing) {
        traceOptions.TraceOnce = true;
        EndTrace();
    } else {
        SetCpuTrace(true);
        Announce("Tracing Start");
    }
}

void FlushCpuTrace() {
    if (!debuggerState.CpuFile.Flush())
        EndTrace();
}

void ResetCpuTrace() {
    if (debuggerState.Tracing)
        EndTrace();
    traceWindow = {.CaptureEveryPass = traceWindow.CaptureEveryPass};
    std::ranges::fill(memoryState.ExecutedAddressBitmap, 0);
    debuggerState.NextFileNumber = 0;
    debuggerState.LastDepthWritten = 0;
}

} // namespace vorlen
