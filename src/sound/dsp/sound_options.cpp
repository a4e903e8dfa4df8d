/*
 * Copies the player's sound options into a record that is read under the lock, and on a change
 * reapplies the volumes and the echo voices.
 */
#include "sound/dsp/sound_options.h"

#include "base/emulator_settings.h"
#include "sound/dsp/dsp_registers.h"
#include "sound/dsp/synth_controls.h"

namespace vorlen {

void AdoptSoundOptions() {
    const EmulatorSettings& settings = emulatorSettings;
    const SoundOptions chosen{.AltSampleDecode = settings.AltSampleDecode,
                              .SyncSound = settings.SyncSound,
                              .InterpolatedSound = settings.InterpolatedSound,
                              .ReverseStereo = settings.ReverseStereo,
                              .DisableEcho = settings.DisableEcho,
                              .FixFrequency = settings.FixFrequency,
                              .MuteSound = settings.MuteSound};
    // Register writes come here often, so the usual case ends at this comparison.
    if (chosen == soundOptions)
        return;

    // A game may never write its volumes or its echo voices again.
    soundOptions = chosen;
    // Both calls read soundOptions, so the new values have to be stored first.
    RouteVolumes();
    SetEchoEnable(DspRegister(DspEon));
}

} // namespace vorlen
