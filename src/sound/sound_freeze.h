#pragma once

// What a freeze file needs of the sound unit. Hold a SynthesisLock from before the first record is read or replaced
// until the last of these has been called; the mixer then never sees half a state, and nothing has to be muted.
namespace vorlen {

/// Before SoundSynthState is saved: fills in each voice's HistoryCopy.
void PrepareSoundForSave();

/// After a load, with Cycles in place. If the file held the sound records, starts the sound CPU from
/// SoundCpuRegisters and unmutes the output, unless the game had muted it. If not, switches the sound CPU off.
void ResumeSoundCpuAfterLoad(bool soundLoaded);

/// After a load: forces every stored field of the synthesiser into its range and rebuilds those that are not stored.
/// A voice takes its decoder history from HistoryCopy and goes on at the start of its next block.
void ResyncSoundAfterLoad();

} // namespace vorlen
