/*
 * Clears what the debugger has gathered and switches its logs off. ResetFromConsole restarts the
 * machine and then does both, the logs first.
 */
#include "debugger/debug_reset.h"

#include "base/emulator_settings.h"
#include "base/host.h"
#include "cart/saves/movie.h"
#include "core/bus/memory_state.h"
#include "debugger/call_depth.h"
#include "debugger/cpu_trace.h"
#include "debugger/disassembler.h"
#include "debugger/run_control.h"
#include "sound/cpu/sound_cpu_trace.h"
#include "sound/dsp/dsp_log.h"

#include <algorithm>

namespace vorlen {

void ResetDebugState() {
    ResetCpuTrace();
    std::ranges::fill(memoryState.UsageMap, 0);
    callDepthState = {};
}

void StopAllLogging() {
    SetCpuTrace(false);
    SetSa1Trace(false);
    SetSoundCpuTrace(false);
    SetSoundDspLog(false);
    EmulatorSettings& settings = emulatorSettings;
    settings.TraceDma = settings.TraceHdma = settings.TraceVram = false;
    settings.TraceDsp = settings.TraceUnknownRegisters = false;
}

void ResetFromConsole() {
    StopMovie(true); // a movie has no way to hold a reset
    ResetAndHalt();
    host->AppendConsoleText("SNES reset.\r\n");
    // Logging stops first, so that ResetCpuTrace finds no trace running and does not announce its
    // end.
    StopAllLogging();
    ResetDebugState();
    // Comes after ResetDebugState, so that a call depth in this line is 0.
    host->AppendConsoleText(DescribeNextInstruction());
}

} // namespace vorlen
