#pragma once

#include "base/types.h"

#include <optional>
#include <span>

// The bus drops writes to ROM, so a cheat there changes the image itself. What it covers is remembered here, by place
// in the image, so that it comes back exactly whatever mirrors, bank switches or cheat files have to say.
namespace vorlen {

/// Changes the byte of the image that a bus address leads to, and returns what the cartridge has there.
/// Nothing if the address is not ROM.
std::optional<u8> PatchRom(u32 address, u8 value);

void RemoveRomPatch(u32 address);
void RemoveAllRomPatches();

/// Takes the patches out of a copy of the image. A byte that was edited after it was patched keeps its edit.
void UndoRomPatchesIn(std::span<u8> image);

} // namespace vorlen
