#pragma once

#include "base/types.h"

namespace vorlen {

/// The machine's one source of chance. A hard reset seeds it, so that runs repeat.
class RandomSource {
public:
    void Seed(u32 seed = 1) { state_ = seed; }

    u16 Next() {
        state_ = state_ * 1664525 + 1013904223;
        return static_cast<u16>(state_ >> 16);
    }

private:
    u32 state_ = 1;
};

inline RandomSource randomSource;

} // namespace vorlen
