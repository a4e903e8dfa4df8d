/*
 * Holds bytes at chosen values by writing them again on each ApplyAllCheats, and puts the old ones
 * back on request. A cheat on ROM goes through the patch list, which remembers what it covers; for
 * other memory the slot itself keeps the replaced byte. That byte must therefore be captured
 * before the first write.
 */
#include "cart/cheats/cheat_list.h"

#include "base/emulator_settings.h"
#include "cart/cheats/rom_patches.h"
#include "core/bus/bus.h"

namespace vorlen {
namespace {

/// Plain memory is reached past the bus, at no cost and whatever the hex editor has frozen.
void Store(u32 address, u8 value) {
    if (u8* const block = memoryState.WriteMap[BlockOf(address)].Block)
        block[address & BlockMask] = value;
    else
        WriteBusByte(value, address);
}

void Capture(CheatSlot& slot) {
    slot.ReplacedByte = PeekBusByte(slot.CheatAddress);
    slot.ReplacedSaved = true;
}

void ApplyCheat(CheatSlot& slot) {
    // Later passes skip this, or they would capture the cheat's own value.
    if (!slot.ReplacedSaved)
        Capture(slot);
    // PatchRom's answer is better than the captured byte, which may have been read through a patch
    // already laid.
    if (const auto original = PatchRom(slot.CheatAddress, slot.CheatByte))
        slot.ReplacedByte = *original;
    else
        Store(slot.CheatAddress, slot.CheatByte);
}

void RestoreCheat(const CheatSlot& slot) {
    // Without a saved byte, other memory is left alone; ReplacedByte would be just its default of
    // 0.
    if (memoryState.BlockIsRom[BlockOf(slot.CheatAddress)])
        RemoveRomPatch(slot.CheatAddress);
    else if (slot.ReplacedSaved)
        Store(slot.CheatAddress, slot.ReplacedByte);
}

// The pointer holds only until Slots grows or shrinks.
CheatSlot* SlotAt(size_t index) { return index < cheatList.Slots.size() ? &cheatList.Slots[index] : nullptr; }

} // namespace

bool AddCheat(u32 address, u8 value, bool capture, std::string_view description) {
    if (cheatList.Slots.size() >= MaxCheats)
        return false;
    cheatList.Slots.push_back({.CheatAddress = address & AddressMask,
                               .CheatByte = value,
                               .CheatDescription = std::string(description.substr(0, MaxCheatDescription))});
    if (capture)
        Capture(cheatList.Slots.back());
    return true;
}

void EnableCheat(size_t index) {
    if (CheatSlot* slot = SlotAt(index); slot && !slot->CheatEnabled) {
        slot->CheatEnabled = true;
        ApplyCheat(*slot);
    }
}

void DisableCheat(size_t index) {
    if (CheatSlot* slot = SlotAt(index); slot && slot->CheatEnabled) {
        RestoreCheat(*slot);
        slot->CheatEnabled = false;
    }
}

void DeleteCheat(size_t index) {
    if (!SlotAt(index))
        return;
    // Must come before the erase, while the slot still knows what to restore. Later slots then
    // move down by one index.
    DisableCheat(index);
    cheatList.Slots.erase(cheatList.Slots.begin() + index);
}

void ApplyAllCheats() {
    // Laid afresh, the patches follow the cartridge's bank switches and any change made to the slots.
    RemoveAllRomPatches();
    // With cheats switched off the ROM is back to its own bytes, but RAM keeps what was last
    // written.
    if (!emulatorSettings.ApplyCheats)
        return;
    for (CheatSlot& slot : cheatList.Slots)
        if (slot.CheatEnabled)
            ApplyCheat(slot);
}

void ApplyRomCheats() {
    for (const CheatSlot& slot : cheatList.Slots)
        if (slot.CheatEnabled && emulatorSettings.ApplyCheats)
            PatchRom(slot.CheatAddress, slot.CheatByte);
}

void RestoreAllCheats() {
    RemoveAllRomPatches();
    for (const CheatSlot& slot : cheatList.Slots)
        if (slot.CheatEnabled)
            RestoreCheat(slot);
}

} // namespace vorlen
