#pragma once

#include "base/types.h"

#include <optional>
#include <span>
#include <string_view>

// The ".zst" state files of another emulator, version 0.6. They are only read.
namespace vorlen {

/// The sections of a file that holds all that the loaded cartridge needs, as views into its bytes. Those of a unit
/// that is switched off or not fitted are empty.
struct ForeignState {
    std::span<const u8> Header, Registers, Ram, Vram;
    std::span<const u8> SoundRam, SoundUnit, DspRegisters;
    std::span<const u8> ChipRam; ///< the Super FX's or the SA-1's
    std::span<const u8> SuperFx, Sa1, Spc7110Buffer, Spc7110Values;
};

/// The text that such a file begins with.
std::string_view ForeignStateSignature();

/// Nothing if the bytes are not such a file, or are cut short.
std::optional<ForeignState> ParseForeignState(std::span<const u8> bytes);

/// Replaces the machine's state.
void ApplyForeignState(const ForeignState& state);

} // namespace vorlen
