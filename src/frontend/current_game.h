#pragma once

#include "cart/cheats/cheat_codes.h"

#include <string>

// Opening and closing games, with the files that belong to them.
namespace vorlen {

/// Cheats to add to those of the next game that is loaded.
void SetCheatsForFirstGame(std::vector<DecodedCheat> cheats);

/// The game that the command line names.
void OpenFirstGame(const std::string& path);
/// A game that the user has chosen. The files of the current one are saved first; after a refusal it runs on.
void OpenGame(const std::string& path);
/// At exit.
void CloseGame();

void SaveGameSram();
void SaveGameCheats();

enum class FreezeDirection { Save, Load };
/// Slots are numbered 0 to 9.
void SaveOrLoadFreezeSlot(int slot, FreezeDirection direction);

} // namespace vorlen
