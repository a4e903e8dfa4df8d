#pragma once

#include "debugger/operand_address.h"

#include <string>

// The instruction traces of the main CPU and the SA-1. A trace whose file fails is reported in the console and stops.
namespace vorlen {

/// The part of the run that "Trace From" has chosen. An address of 0 leaves that end open.
struct TraceWindow {
    u32 FromAddress = 0;
    u32 FromPassesLeft = 0; ///< arrivals at FromAddress until the window opens
    u32 ToAddress = 0;
    u32 ToPassesLeft = 0; ///< arrivals at ToAddress, inside the window, until it closes
    bool CaptureEveryPass = false;
};

inline TraceWindow traceWindow;

/// Before each main-CPU instruction while CpuFlagTrace is set. PC and P of the register record are current.
void TraceCpuInstruction();

/// As a breakpoint takes the traced instruction back. It has its line, written as it stood; as the machine resumes, it
/// runs from that very state and writes none again.
void KeepCpuTraceLine();

/// Before each SA-1 instruction while its trace is on. False when the trace has no file, and so should go off.
bool TraceSa1Instruction(const CpuRegisters& registers, PeekFunction peek);

enum class TracedException { Nmi, Irq, Cop, Brk };

/// Writes the "***" line as either 65c816 enters an exception while it is being traced.
void TraceException(TracedException exception);

// The "CPU" and "SA1" boxes. The first stays checked after a trace window has closed.
void SetCpuTrace(bool on);
bool IsCpuTraceOn();
void SetSa1Trace(bool on);
bool IsSa1TraceOn();

/// Switches the trace on with a file of this name as its first. The command line's "-trace".
void StartCpuTraceInto(const std::string& path);

// The two keypad keys. Each starts or stops the trace, and says so in the console.
/// Keypad *: "Trace Once" goes off as the trace starts and on as it ends.
void ToggleFullCpuTrace();
/// Keypad /: "Trace Once" stays as it is at the start and goes on at the end.
void ToggleCpuTrace();

/// As the machine halts, so that the file can be read up to the last instruction.
void FlushCpuTrace();

/// Ends the trace, and forgets its window, its file number and what "Trace Once" has seen.
void ResetCpuTrace();

} // namespace vorlen
