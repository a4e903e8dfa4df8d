#pragma once

#include "base/types.h"

// The commands that make entries for the sprite table. They ration the sprites on each band of eight lines and collect
// the two extra bits of every entry.

namespace vorlen::dsp4 {

void Dsp4ResetRowCounts(u8 limit);
void Dsp4ClearOamHigh();
void Dsp4ReadOamHigh();
void Dsp4AddSprite();

/// Takes groups of sprites, each a header that places it on the road and then its members, until the terminator.
void Dsp4PlaceSprites();

} // namespace vorlen::dsp4
