#pragma once

#include "base/types.h"

#include <array>
#include <span>
#include <vector>

namespace vorlen {

enum class SearchRegion : u8 { Wram, Sram, Iram };

/// The live value stands on the left.
enum class SearchComparison : u8 { Less, Greater, LessOrEqual, GreaterOrEqual, Equal, NotEqual };

/// How the bytes at an address are read as a number. They are little-endian.
struct SearchValueType {
    u32 Size = 1; ///< 1 to 4 bytes
    bool Signed = false;
};

/// The search's knowledge of one memory. It is empty until the first reset.
struct SearchedMemory {
    std::vector<u8> Snapshot; ///< the "previous" values
    std::vector<bool> Candidates;
};

struct CheatSearchState {
    std::array<SearchedMemory, 3> Regions;

    SearchedMemory& operator[](SearchRegion region) { return Regions[static_cast<size_t>(region)]; }
};

inline CheatSearchState cheatSearchState;

/// All of work RAM, the first 64 KB of S-RAM, or the 8 KB from $3000 that hold the SA-1's I-RAM.
std::span<const u8> LiveSearchMemory(SearchRegion region);

/// The value at an offset in a live memory or a snapshot, within which all its bytes must lie.
s64 ReadSearchValue(std::span<const u8> memory, u32 offset, SearchValueType type);

/// Takes the snapshots and makes every address a candidate.
void ResetCheatSearch();
/// Makes the current values the previous ones.
void TakeCheatSearchSnapshots();

// Each pass drops the candidates that fail the comparison. With `update`, those that pass have their first byte copied
// to the snapshot.
void CheatSearchAgainstValue(SearchComparison comparison, SearchValueType type, u32 value, bool update = false);
void CheatSearchAgainstPrevious(SearchComparison comparison, SearchValueType type, bool update = false);

} // namespace vorlen
