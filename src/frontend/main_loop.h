#pragma once

namespace vorlen {

enum class WhenIdle { Sleep, Return };

/// Serves the windows, and then runs a frame if one may run and is due. A stop of the machine is shown in the Debug
/// Console. While no frame may run, the pass can sleep until the next event.
void RunMainLoopPass(WhenIdle whenIdle = WhenIdle::Sleep);

/// The machine is somewhere else now: if it is halted, the Debug Console shows the new place.
void ForgetShownStop();

/// Has the main loop end. Nothing is torn down before it has.
void RequestExit();
bool IsExitRequested();

} // namespace vorlen
