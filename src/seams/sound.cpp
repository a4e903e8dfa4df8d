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

} // namespace vorlen
