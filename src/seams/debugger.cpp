/*
 * Lets callers of the two trace hooks link, recording nothing.
 */
#include "debugger/cpu_trace.h"

namespace vorlen {

void TraceCpuInstruction() {}
void TraceException(TracedException) {}

} // namespace vorlen
