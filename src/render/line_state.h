#pragma once

#include "core/ports/picture_unit_state.h"

// Games change the scroll and the mode 7 matrix on every line. These are noted as each line is shown, so that a
// write to them need not end a batch.
namespace vorlen::render {

constexpr int MostLines = OverscanScreenHeight;

struct Scroll {
    u16 Vertical = 0; ///< the register plus one, since the first line that the console shows is line 1
    u16 Horizontal = 0;

    bool operator==(const Scroll&) const = default;
};

/// The matrix has eight fraction bits.
struct Mode7Matrix {
    s16 A = 0;
    s16 B = 0;
    s16 C = 0;
    s16 D = 0;
    s16 CentreX = 0;
    s16 CentreY = 0;
};

inline std::array<std::array<Scroll, BackgroundCount>, MostLines> lineScroll;
inline std::array<Mode7Matrix, MostLines> lineMode7;

} // namespace vorlen::render
