#include "cart/cheats/rom_patches.h"

#include "core/bus/bus.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace vorlen {
namespace {

struct RomPatch {
    u32 Address;
    size_t Offset; ///< in the image
    u8 Value;
    u8 Covered = 0; ///< which may be the value of an earlier patch
};

/// Oldest first.
std::vector<RomPatch> patches;

std::optional<size_t> ImageOffsetOf(u32 address) {
    if (!memoryState.BlockIsRom[BlockOf(address)])
        return std::nullopt;
    const size_t offset = reinterpret_cast<std::uintptr_t>(GetMemPointer(address).data()) -
                          reinterpret_cast<std::uintptr_t>(memoryState.Rom.data());
    return offset < memoryState.Rom.size() ? std::optional(offset) : std::nullopt;
}

void Lay(RomPatch patch) {
    patch.Covered = memoryState.Rom[patch.Offset];
    memoryState.Rom[patch.Offset] = patch.Value;
    patches.push_back(patch);
}

} // namespace

std::optional<u8> PatchRom(u32 address, u8 value) {
    const auto offset = ImageOffsetOf(address);
    if (!offset)
        return std::nullopt;
    RemoveRomPatch(address);
    Lay({address, *offset, value});
    return std::ranges::find(patches, *offset, &RomPatch::Offset)->Covered;
}

void RemoveRomPatch(u32 address) {
    if (std::ranges::find(patches, address, &RomPatch::Address) == patches.end())
        return;
    // Another patch may lie over this one through a mirror, so all come off and the others go back on.
    const std::vector<RomPatch> old = patches;
    RemoveAllRomPatches();
    for (const RomPatch& patch : old)
        if (patch.Address != address)
            Lay(patch);
}

void RemoveAllRomPatches() {
    UndoRomPatchesIn(memoryState.Rom);
    patches.clear();
}

void UndoRomPatchesIn(std::span<u8> image) {
    for (auto patch = patches.rbegin(); patch != patches.rend(); ++patch)
        if (patch->Offset < image.size() && image[patch->Offset] == patch->Value)
            image[patch->Offset] = patch->Covered;
}

} // namespace vorlen
