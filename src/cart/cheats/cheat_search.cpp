/*
 * Finds where a game keeps a value by narrowing down a set of addresses. A reset snapshots three
 * memories and marks every offset as a candidate; each pass then compares live values with a
 * number or with the snapshot and clears the marks that fail. Marks are set again only by a reset,
 * so passes combine as a logical AND.
 */
#include "cart/cheats/cheat_search.h"

#include "core/bus/memory_state.h"

#include <optional>

namespace vorlen {
namespace {

constexpr SearchRegion AllRegions[] = {SearchRegion::Wram, SearchRegion::Sram, SearchRegion::Iram};

bool Holds(SearchComparison comparison, s64 left, s64 right) {
    switch (comparison) {
    case SearchComparison::Less: return left < right;
    case SearchComparison::Greater: return left > right;
    case SearchComparison::LessOrEqual: return left <= right;
    case SearchComparison::GreaterOrEqual: return left >= right;
    case SearchComparison::Equal: return left == right;
    case SearchComparison::NotEqual: break;
    }
    return left != right;
}

/// Compares with the entered value or, without one, with the snapshot.
void Narrow(SearchComparison comparison, SearchValueType type, std::optional<s64> entered, bool update) {
    for (const SearchRegion region : AllRegions) {
        SearchedMemory& searched = cheatSearchState[region];
        const auto live = LiveSearchMemory(region);
        // Before the first reset Candidates is empty and nothing runs. Two-byte values in 8192
        // bytes are tested up to offset 8190; offset 8191 keeps its mark.
        for (u32 offset = 0; offset + type.Size <= searched.Candidates.size(); ++offset) {
            if (!searched.Candidates[offset])
                continue;
            const s64 other = entered ? *entered : ReadSearchValue(searched.Snapshot, offset, type);
            if (!Holds(comparison, ReadSearchValue(live, offset, type), other))
                searched.Candidates[offset] = false;
            else if (update)
                searched.Snapshot[offset] = live[offset];
        }
    }
}

} // namespace

std::span<const u8> LiveSearchMemory(SearchRegion region) {
    switch (region) {
    case SearchRegion::Sram: return std::span(memoryState.Sram).first(0x10000);
    case SearchRegion::Iram: return std::span(memoryState.IoShadow).subspan(0x3000, 0x2000);
    case SearchRegion::Wram: break;
    }
    return memoryState.Ram;
}

s64 ReadSearchValue(std::span<const u8> memory, u32 offset, SearchValueType type) {
    const auto bytes = memory.subspan(offset, type.Size);
    // The top byte alone carries the sign. Signed bytes FE FF start at -1, and -1 * 256 + 254
    // gives -2; unsigned they give 65534.
    s64 value = type.Signed ? s64{static_cast<s8>(bytes.back())} : s64{bytes.back()};
    for (size_t i = bytes.size() - 1; i-- > 0;)
        value = value * 256 + bytes[i];
    return value;
}

void ResetCheatSearch() {
    // Comes first, because the candidates take their count from the snapshots.
    TakeCheatSearchSnapshots();
    for (SearchedMemory& searched : cheatSearchState.Regions)
        searched.Candidates.assign(searched.Snapshot.size(), true);
}

void TakeCheatSearchSnapshots() {
    for (const SearchRegion region : AllRegions) {
        const auto live = LiveSearchMemory(region);
        cheatSearchState[region].Snapshot.assign(live.begin(), live.end());
    }
}

void CheatSearchAgainstValue(SearchComparison comparison, SearchValueType type, u32 value, bool update) {
    // The sign is taken from 32 bits whatever the type's size: -2 must come as $FFFFFFFE, as $FE
    // would stay 254, which no signed byte equals.
    Narrow(comparison, type, type.Signed ? s64{static_cast<s32>(value)} : s64{value}, update);
}

void CheatSearchAgainstPrevious(SearchComparison comparison, SearchValueType type, bool update) {
    Narrow(comparison, type, std::nullopt, update);
}

} // namespace vorlen
