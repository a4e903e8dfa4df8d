#pragma once

#include "fuzz/rig.h"

namespace vorlen::fuzz {

// Each makes files from the recipe, loads them as the program would, and plays on.
void FuzzRomFile(Rig& rig, Recipe& recipe);
void FuzzArchive(Rig& rig, Recipe& recipe);
void FuzzState(Rig& rig, Recipe& recipe);
void FuzzOldState(Rig& rig, Recipe& recipe);
void FuzzForeignState(Rig& rig, Recipe& recipe);
void FuzzMovie(Rig& rig, Recipe& recipe);
void FuzzSmallFile(Rig& rig, Recipe& recipe);

/// Plays a hostile game on the board that is in the rig: the rest of the recipe is a list of port accesses, code and
/// data for every processor, and frames.
void PlayHostileGame(Rig& rig, const Board& board, Recipe& recipe);

} // namespace vorlen::fuzz
