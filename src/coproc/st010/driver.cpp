/*
 * Moves one car a step on toward its waypoint, working on its record in the S-RAM. DriveCar
 * measures the turn from the old heading, takes the speed from the size of the turn and the new
 * heading from its sign, and then moves both coordinates. PassWaypoint comes before the moves, so
 * it judges the position that the bearing was taken from, and before Approach is cleared, since it
 * reads it.
 */
#include "coproc/st010/driver.h"

#include "coproc/st010/chip_ram.h"
#include "coproc/st010/trigonometry.h"

#include <cstdlib>

namespace vorlen::st010 {
namespace {

/// The car's record in the RAM.
enum Field : u32 {
    TargetX = 0xC0,
    TargetY = 0xC2,
    PositionX = 0xC4, ///< 16.16
    PositionY = 0xC8,
    Heading = 0xCC,
    Marker = 0xD2,
    Speed = 0xD4,
    Acceleration = 0xD6,
    TopSpeed = 0xD8,
    Approach = 0xDA, ///< 0 if the waypoint is a gate to be crossed along y
    Flags = 0xDC,
    NextTargetX = 0xDE,
    NextTargetY = 0xE0,
};

constexpr u16 WaypointReached = 0x0008;
constexpr u32 PositionMask = 0x1FFFFFFF;

constexpr int SteeringStep = 640;
constexpr int SteeringSlack = 128;
constexpr int BrakingAngle = 0x1000;
constexpr u16 AboutTurnSpeed = 0x0100;
constexpr u16 HighestSpeed = 0xFF00;

/// The short way round. An about-turn keeps the sign of the plain difference.
int TurnToward(Angle target, Angle heading) {
    // From heading 0x1000 to target 0xF000 the plain difference is 0xE000; cut to 16 signed bits
    // it is -0x2000.
    const int turn = target - heading;
    return std::abs(turn) > HalfTurn ? static_cast<s16>(turn) : turn;
}

u16 WantedSpeed(u16 speed, int bend) {
    if (bend == HalfTurn)
        return AboutTurnSpeed;
    if (bend >= BrakingAngle)
        return speed - bend / 16;
    const u16 faster = speed + LoadWord(Acceleration);
    return faster > LoadWord(TopSpeed) ? LoadWord(TopSpeed) : faster;
}

/// The chip takes any great leap for a sum that has wrapped.
u16 NextSpeed(u16 speed, int bend) {
    const u16 wanted = WantedSpeed(speed, bend);
    // Speed 0x0050 less a braking of 0x0100 wraps to 0xFF50, a leap upward, and becomes 0. A leap
    // downward comes from acceleration past 0xFFFF and becomes HighestSpeed.
    if (std::abs(wanted - speed) <= 0x8000)
        return wanted;
    return wanted > speed ? 0 : HighestSpeed;
}

Angle Steer(Angle heading, int turn) {
    if (turn > SteeringSlack)
        return heading + SteeringStep;
    return turn <= -SteeringSlack ? heading - SteeringStep : heading;
}

s32 WholeUnitsTo(Field target, Field position) {
    // The shift rounds down: half a unit past the target gives -1.
    return static_cast<s32>((u32{LoadWord(target)} << 16) - LoadLong(position)) >> 16;
}

bool IsInGate(s32 through, s32 across) { return through >= -8 && through <= 6 && across >= -128 && across <= 126; }

void PassWaypoint() {
    const s32 dx = WholeUnitsTo(TargetX, PositionX);
    const s32 dy = WholeUnitsTo(TargetY, PositionY);
    if (!(LoadWord(Approach) != 0 ? IsInGate(dx, dy) : IsInGate(dy, dx)))
        return;
    StoreWord(TargetX, LoadWord(NextTargetX));
    StoreWord(TargetY, LoadWord(NextTargetY) & 0x7FFF);
    StoreWord(Flags, LoadWord(Flags) | WaypointReached);
}

// The low byte of the speed does not count, so below 0x0100 the car stands. At 0x0100 and a
// component of 32767 the step is 2 * 1023 * 1 = 2046, in 1/65536 of a unit.
void Move(Field position, s16 component, u16 speed) {
    StoreLong(position, (LoadLong(position) - 2 * (component >> 5) * HighByte(speed)) & PositionMask);
}

} // namespace

void DriveCar() {
    const Bearing target =
        St010Atan(LoadWord(TargetX) - (LoadLong(PositionX) >> 16), LoadWord(TargetY) - (LoadLong(PositionY) >> 16));
    const int turn = TurnToward(target.Direction, LoadWord(Heading));
    const u16 speed = NextSpeed(LoadWord(Speed), std::abs(turn));
    const Angle heading = Steer(LoadWord(Heading), turn);

    PassWaypoint();
    Move(PositionX, Sin(heading), speed);
    Move(PositionY, Cos(heading), speed);
    StoreWord(Heading, heading);
    StoreWord(Speed, speed);
    StoreWord(Marker, 0xFFFF);
    StoreWord(Approach, 0);
}

} // namespace vorlen::st010
