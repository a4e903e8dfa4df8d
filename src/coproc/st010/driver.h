#pragma once

namespace vorlen::st010 {

/// Moves one of the computer's cars on by a frame: it steers for its waypoint and brakes for the bend.
void DriveCar();

} // namespace vorlen::st010
