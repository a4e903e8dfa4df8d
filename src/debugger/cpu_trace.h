#pragma once

namespace vorlen {

/// Before each main-CPU instruction while CpuFlagTrace is set. PC and P of the register record are current.
void TraceCpuInstruction();

enum class TracedException { Nmi, Irq, Cop, Brk };

/// Writes the "***" line as either 65c816 enters an exception while it is being traced.
void TraceException(TracedException exception);

} // namespace vorlen
