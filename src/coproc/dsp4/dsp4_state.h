#pragma once

#include "base/types.h"

#include <array>

namespace vorlen::dsp4 {

/// What the game calls a distance is a scale: this at the eye, and falling toward the horizon.
constexpr s16 FullScale = 0x7FFF;

/// How large something looks from that distance, rounded toward zero.
constexpr s32 Foreshorten(s16 size, s16 distance) { return size * distance / FullScale; }

constexpr int LaneCount = 4;

/// The highest that the road has climbed on the screen. What lies further away and lower is hidden behind it.
struct Crest {
    s16 Distance = 0;
    s16 Line = 0;
};

/// What the road and the sprites share. The road is drawn upward, from the nearest segment to the furthest. The chip
/// has few variables, and placing sprites overwrites some that the road uses. A reset leaves them as they are.
struct Dsp4State {
    s16 HorizonLine = 0;
    s16 ViewBase = 0;     ///< the bottom line of the view
    s16 PreviousLine = 0; ///< of the last segment that could be seen
    s16 LaneDistance = 0;
    u8 LaneCounter = 0;
    std::array<Crest, LaneCount> Crests{};

    void NextLane() { LaneCounter = (LaneCounter + 1) % LaneCount; }
};

inline Dsp4State dsp4State;

} // namespace vorlen::dsp4
