#pragma once

#include "base/types.h"

#include <array>

namespace vorlen::dsp1 {

using DataRom = std::array<u16, 1024>;

// Where its tables lie.
constexpr int RomPowersOfTwo = 34;      ///< 1 to 0x4000
constexpr int RomShiftFactors = 64;     ///< 2^n is n words below
constexpr int RomReciprocalSeeds = 101; ///< of 128/256 to 255/256
constexpr int RomSquareRoots = 213;     ///< of 0/64 to 64/64; those below 16/64 are left out and the seeds lie there
constexpr int RomSines = 278;           ///< half a turn in 128 steps

// The series that carry the view on past the steepest zenith.
constexpr s16 SecantQuartic = 0x0A26;
constexpr s16 SecantQuadratic = 0x277A;
constexpr s16 TangentLinear = 0x6488;
constexpr s16 TangentCubic = 0x14AC;

/// The chip's data ROM, as far as the arithmetic reads it, generated from the formulas behind its tables. The words
/// that only a dump shows are zero.
extern const DataRom Dsp1DataRom;

} // namespace vorlen::dsp1
