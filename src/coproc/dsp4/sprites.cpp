#include "coproc/dsp4/sprites.h"

#include "coproc/dsp4/dsp4_state.h"
#include "coproc/dsp4/port_state.h"

#include <algorithm>
#include <span>

namespace vorlen::dsp4 {
namespace {

constexpr size_t OamEntries = 128;

// An entry of the answer follows a word of 1. A word of 0 says that there are no more.
constexpr u16 EntryFollows = 1;
constexpr u16 NoMoreEntries = 0;

/// How far above the bottom line of the view a group of no height stands.
constexpr s16 EyeLevel = 51;

constexpr u8 VehicleHeader = 0x90;

// A group can ask for a second sprite under each of its members that is near the bottom of the screen.
constexpr unsigned UnderlayBit = 3;
constexpr u16 UnderlayTile = 0x00EE;
constexpr int UnderlayDrop = 6;
constexpr s16 VehicleUnderlayLine = 0xCC;
constexpr s16 SceneryUnderlayLine = 0xBB;

struct SpriteTables {
    std::array<u16, 32> RowCounts{};
    u8 RowLimit = 0;
    std::array<u8, OamEntries / 4> OamHigh{};
    size_t OamCount = 0;
};

struct View {
    s16 XBase = 0;
    s16 XMin = 0;
    s16 XMax = 0;
};

struct Group {
    s16 X = 0;
    s16 Y = 0;
    u16 TileBase = 0;
    bool BigSprites = false;
    s16 UnderlayLine = 0;
};

SpriteTables tables;
View view;
Group group;
Dsp4PortState& port = dsp4PortState;

void Dsp4OamHighBits(bool big, bool ninthBit) {
    if (tables.OamCount == OamEntries)
        return;
    tables.OamHigh[tables.OamCount / 4] |= (big << 1 | ninthBit) << tables.OamCount % 4 * 2;
    ++tables.OamCount;
}

void PutEntry(s16 x, s16 y, u16 tile, bool big, bool ninthBit) {
    port.PutWord(EntryFollows);
    port.PutByte(x);
    port.PutByte(y);
    port.PutWord(tile);
    Dsp4OamHighBits(big, ninthBit);
}

bool IsBelowScreen(s16 y) { return y >= 0 && (y & 0x1FF) >= 235; }

/// A big sprite takes two places in each of two bands.
bool ClaimBands(s16 y, bool big) {
    const size_t size = big ? 2 : 1;
    const auto below = std::span(tables.RowCounts).subspan(LowByte(y) / 8);
    const auto bands = below.first(std::min(size, below.size()));
    if (std::ranges::any_of(bands, [&](u16 count) { return count + size > tables.RowLimit; }))
        return false;
    for (u16& count : bands)
        count += size;
    return true;
}

/// Lines are compared by whole bands.
bool IsBehindCrest(s16 y) {
    const Crest& crest = dsp4State.Crests[dsp4State.LaneCounter];
    return dsp4State.LaneDistance <= crest.Distance && y >> 3 >= crest.Line >> 3;
}

bool Admit(s16 x, s16 y) {
    const int overhang = group.BigSprites ? 15 : 7;
    if (x < view.XMin - overhang || x > view.XMax || y < dsp4State.HorizonLine || y > dsp4State.ViewBase)
        return false;
    if (IsBehindCrest(y))
        return false;
    return y < -overhang || IsBelowScreen(y) || ClaimBands(y, group.BigSprites);
}

// The steps of Dsp4PlaceSprites. A header is known by its second word, a member by its first.

void AwaitHeader();
void AwaitMember();

void TakeMember() {
    const auto y = static_cast<s16>(group.Y + port.Word(1));
    const auto x = static_cast<s16>(group.X + port.Word(2));
    if (Admit(x, y)) {
        const bool ninthBit = x < 0 || x > 255;
        if (Bit(group.TileBase, UnderlayBit) && y >= group.UnderlayLine)
            PutEntry(x, y + UnderlayDrop, UnderlayTile, group.BigSprites, ninthBit);
        PutEntry(x, y, group.TileBase + port.Word(0), group.BigSprites, ninthBit);
    }
    port.PutWord(NoMoreEntries);
    AwaitMember();
}

void BeginGroup(s32 x, s32 height, s16 distance, s16 underlayLine) {
    dsp4State.PreviousLine = port.Word(0);
    dsp4State.LaneDistance = distance;
    group.X = view.XBase + x;
    group.Y = dsp4State.ViewBase - EyeLevel + height;
    group.BigSprites = true;
    group.UnderlayLine = underlayLine;
}

void TakeVehicleLook() {
    group.Y += port.Word(0);
    group.TileBase = port.Word(1);
    AwaitMember();
}

/// The game is told how far to the side the vehicle is, and picks its tiles by that.
void TakeVehicleHeader() {
    const s16 distance = port.Word(7);
    const auto offset = static_cast<s16>(port.Word(8) - port.Word(6));
    BeginGroup(Foreshorten(offset, distance), Foreshorten(port.Word(3), distance), distance, VehicleUnderlayLine);
    port.PutWord(offset);
    port.Expect(2, TakeVehicleLook);
}

void TakeSceneryHeader() {
    const s16 distance = port.Word(1);
    BeginGroup(Foreshorten(port.Word(4), distance) - port.Word(2), Foreshorten(port.Word(5), distance) + port.Word(0),
               distance, SceneryUnderlayLine);
    group.TileBase = port.Word(6);
    AwaitMember();
}

void TakeHeaderStart() {
    const s16 word = port.Word(1);
    if (word == Terminator)
        return;
    switch (HighByte(word)) {
    case 0: AwaitHeader(); break;
    case VehicleHeader: port.Expect(9, TakeVehicleHeader, 2); break;
    default: port.Expect(7, TakeSceneryHeader, 2); break;
    }
}

/// The word in hand is the terminator, or the second of a header whose first was left out.
void TakeShortHeaderStart() {
    std::copy_n(port.Input.begin(), 2, port.Input.begin() + 2);
    std::fill_n(port.Input.begin(), 2, 0);
    TakeHeaderStart();
}

void TakeMemberStart() {
    const s16 word = port.Word(0);
    if (word == 0) {
        group.BigSprites = !group.BigSprites;
        AwaitMember();
        return;
    }
    switch (HighByte(word)) {
    case 0x20:
    case 0x40:
    case 0x60:
    case 0xA0:
    case 0xC0:
    case 0xE0: port.Expect(3, TakeMember, 1); break;
    case 0x00:
    case 0xFF: port.Expect(2, TakeHeaderStart, 1); break;
    default: TakeShortHeaderStart(); break;
    }
}

void AwaitHeader() { port.Expect(2, TakeHeaderStart); }
void AwaitMember() { port.Expect(1, TakeMemberStart); }

} // namespace

void Dsp4ResetRowCounts(u8 limit) {
    tables.RowCounts = {};
    tables.RowLimit = limit;
}

void Dsp4ClearOamHigh() {
    tables.OamHigh = {};
    tables.OamCount = 0;
}

void Dsp4ReadOamHigh() {
    for (const u8 bits : tables.OamHigh)
        port.PutByte(bits);
}

void Dsp4AddSprite() {
    const s16 y = port.Word(1);
    if (!IsBelowScreen(y) && ClaimBands(y, false))
        PutEntry(port.Word(0), y, port.Word(2), false, false);
}

void Dsp4PlaceSprites() {
    view = {.XBase = port.Word(0), .XMin = port.Word(3), .XMax = port.Word(4)};
    dsp4State.HorizonLine = port.Word(5);
    dsp4State.ViewBase = port.Word(6);
    dsp4State.NextLane();
    AwaitHeader();
}

} // namespace vorlen::dsp4
