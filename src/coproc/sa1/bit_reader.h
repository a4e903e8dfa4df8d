#pragma once

// VDP shows sixteen bits of a stream in memory, from any bit on.
namespace vorlen::sa1 {

/// Goes to the first bit at the address in VDA.
void RestartBitReader();

/// Moves on by the width in VBD.
void StepBitReader();

} // namespace vorlen::sa1
