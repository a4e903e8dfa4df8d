/*
 * Gives the sound unit's functions bodies without effect. AllocSoundMemory returns true without
 * allocating, port reads give 0 whatever was written, and DumpSoundDspStatus leaves the caller's
 * string as it was.
 */
#include "sound/cpu/sound_cpu_trace.h"
#include "sound/dsp/dsp_log.h"
#include "sound/dsp/dsp_status.h"
#include "sound/sound_unit.h"

namespace vorlen {

bool AllocSoundMemory() { return true; }
void FreeSoundMemory() {}
void ResetSoundCpu() {}
void SetSoundCpuCycleMultiplier(s32) {}
void CatchUpSoundCpu() {}
void StepSoundTimers() {}
void RunSoundCpuToNextEvent() {}
void RebaseSoundClocks(s32) {}
void StoreSoundCpuRegisters() {}
void WriteSoundInputPort(int, u8) {}
u8 ReadSoundOutputPort(int) { return 0; }
void LogHdmaToSoundPorts() {}
void SetSoundCpuTrace(bool) {}
void SetSoundDspLog(bool) {}
void DumpSoundDspStatus(std::string&) {}

} // namespace vorlen
