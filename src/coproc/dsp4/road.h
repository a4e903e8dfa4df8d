#pragma once

// The commands that turn segments of road into a row for each line of the screen. Each takes a first block and then
// records, until the terminator.

namespace vorlen::dsp4 {

// Rows of scroll positions
void Dsp4ProjectRoad();
void Dsp4ProjectRoadLanes();
/// For a second road beside the last Dsp4ProjectRoad's, whose segments the game has projected itself.
void Dsp4ProjectRoadFromTable();

/// Rows of window positions, for the left and right edges of two roads.
void Dsp4ProjectEdges();

} // namespace vorlen::dsp4
