#pragma once

#include "sound/dsp/synth_state.h"

// Samples lie in sound RAM as 9-byte blocks: a header, then sixteen 4-bit corrections to a prediction that is made
// from the last two samples. A directory gives the start and the loop point of each.
namespace vorlen {

/// Points a voice at the start of the sample that its Source names.
void StartSample(SoundVoice& voice);

/// Points a voice that has played its last block at its loop point, and flags it in ENDX.
void LoopSample(int index);

/// Decodes the block at BrrAddress into Block, in the way that AltSampleDecode chooses, and moves past it.
void DecodeBrrBlock(SoundVoice& voice);

} // namespace vorlen
