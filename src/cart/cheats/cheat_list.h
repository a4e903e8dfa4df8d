#pragma once

#include "base/types.h"

#include <string>
#include <string_view>
#include <vector>

namespace vorlen {

constexpr size_t MaxCheats = 75;
constexpr size_t MaxCheatDescription = 20;

/// One byte of the bus, held at a value.
struct CheatSlot {
    u32 CheatAddress = 0;
    u8 CheatByte = 0;
    u8 ReplacedByte = 0;
    bool CheatEnabled = true;
    bool ReplacedSaved = false; ///< ReplacedByte has been read; clear it when changing the address
    std::string CheatDescription;
};

struct CheatList {
    std::vector<CheatSlot> Slots; ///< at most MaxCheats, in the order they were added
};

inline CheatList cheatList;

/// Adds an enabled cheat, which the next ApplyAllCheats writes. `capture` notes the byte that is there now, and needs
/// a loaded game. False when the list is full.
bool AddCheat(u32 address, u8 value, bool capture, std::string_view description = {});

// An index past the end of the list is ignored. Disabling and deleting put the replaced byte back.
void EnableCheat(size_t index);
void DisableCheat(size_t index);
void DeleteCheat(size_t index);

/// Once a frame, and after a change of the list: writes the enabled cheats, if ApplyCheats is on.
void ApplyAllCheats();
/// The same for those on ROM alone, before power-on: the other memories still hold the last game's bytes, which a cheat
/// must not take for those that it replaced.
void ApplyRomCheats();
/// Puts back what the enabled cheats replaced.
void RestoreAllCheats();

/// Replaces the list. False, with an empty list, when the file is missing, or cannot be read, which is shown through
/// the host.
bool LoadCheatFile(const std::string& path);
/// An empty list removes the file, unless that is not the one that was loaded: see GuardedFile. A write that fails is
/// shown through the host.
bool SaveCheatFile(const std::string& path);

} // namespace vorlen
