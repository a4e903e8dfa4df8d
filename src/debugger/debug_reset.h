#pragma once

namespace vorlen {

/// "Reset Debug", also run after each game that is opened from the menu: ends the CPU trace, and forgets the trace
/// window, the call depth, what "Trace Once" has seen and the usage map.
void ResetDebugState();

/// Switches off every trace and logger, and closes their files.
void StopAllLogging();

/// The console's "Reset": powers the machine on again, halted and with every logger off.
void ResetFromConsole();

} // namespace vorlen
