#pragma once

#include "base/types.h"

namespace vorlen {

/// The options of EmulatorSettings that are read off the main thread, which changes that record without a lock.
struct SoundOptions {
    u8 AltSampleDecode = 0;
    u8 SyncSound = 0;
    bool InterpolatedSound = false;
    bool ReverseStereo = false;
    bool DisableEcho = false;
    bool FixFrequency = false;
    bool MuteSound = false;

    bool operator==(const SoundOptions&) const = default;
};

inline SoundOptions soundOptions;

/// Copies the options over and puts them into effect. Called on the main thread under a SynthesisLock, at each register
/// write and frame's end.
void AdoptSoundOptions();

} // namespace vorlen
