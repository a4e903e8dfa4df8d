#pragma once

#include <string>

namespace vorlen {

/// Before each main-CPU instruction while CpuFlagTrace is set. PC and P of the register record are current.
void TraceCpuInstruction();

enum class TracedException { Nmi, Irq, Cop, Brk };

/// Writes the "***" line as either 65c816 enters an exception while it is being traced.
void TraceException(TracedException exception);

/// The "CPU" box.
void SetCpuTrace(bool on);

/// Switches the trace on with a file of this name as its first. The command line's "-trace".
void StartCpuTraceInto(const std::string& path);

// The two keypad keys. Each starts or stops the trace, and says so in the console.
/// Keypad *: "Trace Once" goes off as the trace starts and on as it ends.
void ToggleFullCpuTrace();
/// Keypad /: "Trace Once" stays as it is at the start and goes on at the end.
void ToggleCpuTrace();

} // namespace vorlen
