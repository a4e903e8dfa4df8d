/*
 * Computes the data ROM once from formulas and leaves the words it does not set at zero. Later
 * writes replace earlier ones, so the single-word corrections must follow the loops.
 */
#include "coproc/dsp1/data_rom.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vorlen::dsp1 {
namespace {

u16 AsFraction(double scaled) { return static_cast<u16>(std::min(scaled, 32767.0)); }

DataRom BuildDataRom() {
    DataRom rom{};

    for (int n = 0; n < 15; ++n)
        rom[RomPowersOfTwo + n] = 1 << n;
    for (int n = 1; n < 15; ++n)
        rom[RomShiftFactors - n] = 1 << n;
    rom[RomShiftFactors - 15] = 0x7FFF;
    rom[RomShiftFactors - 4] = 1; // a flaw of the chip, which shows in its results

    for (int i = 0; i < 128; ++i) {
        // Half the reciprocal, in 32768ths: i = 64 stands for 192/256 and gives 21845, or 2/3. At
        // i = 0 the result is 32768, which AsFraction caps.
        rom[RomReciprocalSeeds + i] = AsFraction(std::round(0x1p22 / (128 + i)));
        rom[RomSines + i] = AsFraction(32768 * std::sin(i * std::numbers::pi / 128));
    }
    // Starting below 16 would overwrite the last seeds.
    for (int i = 16; i <= 64; ++i)
        rom[RomSquareRoots + i] = AsFraction(32767 * std::sqrt(i / 64.0));

    rom[804] = SecantQuartic;
    rom[805] = SecantQuadratic;
    rom[807] = TangentLinear;
    rom[808] = TangentCubic;
    std::fill(rom.begin() + 815, rom.end(), 0xFFFF);
    return rom;
}

} // namespace

const DataRom Dsp1DataRom = BuildDataRom();

} // namespace vorlen::dsp1
