#pragma once

namespace vorlen {

/// Runs the machine until the frame ends or the debugger stops it.
void RunCpuFrame();

} // namespace vorlen
