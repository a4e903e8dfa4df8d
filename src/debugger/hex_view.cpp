/*
 * Gives the hex editor windows onto live memory. MakeHexView sorts and limits the two ends, then
 * cuts VRAM and sound RAM straight from their arrays, or follows the bus's read map for ROM and
 * RAM. A view holds a span of the machine's own bytes and no copy, so edits take effect at once.
 * Searching the maps, writing and freezing all rely on AddressOf to turn an offset into an
 * address.
 */
#include "debugger/hex_view.h"

#include "base/bits.h"
#include "core/bus/memory_state.h"
#include "debugger/hex_freeze.h"
#include "render/tile_cache.h"
#include "sound/cpu/sound_memory.h"

namespace vorlen {
namespace {

constexpr u32 HalfBankSize = 0x8000;

/// Counts the bytes of the banks' upper halves from $00:8000. A lower half counts as the upper.
constexpr u32 HalfBankPosition(u32 address) { return BankOf(address) * HalfBankSize + address % HalfBankSize; }

u8* MappedByte(const BusMap& map, u32 address) {
    u8* const block = map[BlockOf(address)].Block;
    return block ? block + (address & BlockMask) : nullptr;
}

/// The memory that a map has behind a part of a view, for as far as it runs on unbroken. A register page, a mirror
/// or the end of a chip breaks it.
std::span<u8> MappedRun(const BusMap& map, const HexView& view, size_t offset, size_t count) {
    u8* const first = MappedByte(map, view.AddressOf(offset));
    size_t length = 0;
    // Goes on while the next address's memory lies right behind what has been taken. The first
    // step may cover only the rest of a block, and the last may overshoot, hence the limit on
    // return. Without memory at the start, the span is empty.
    while (first && length < count) {
        const u32 address = view.AddressOf(offset + length);
        if (MappedByte(map, address) != first + length)
            break;
        length += BlockSize - (address & BlockMask);
    }
    return {first, std::min(length, count)};
}

HexView ViewOfBus(HexArea area, u32 first, u32 last) {
    HexView view{.Area = area, .FirstAddress = first, .HalfBanks = area == HexArea::Rom && memoryState.LoRom};
    if (view.HalfBanks) {
        view.FirstAddress |= HalfBankSize;
        first = HalfBankPosition(first);
        // Folding the lower halves can put the end before the start: $00:7000 to $00:8000 become
        // positions $7000 and 0. Without the maximum, the unsigned count would wrap around.
        last = std::max(first, HalfBankPosition(last));
    }
    view.Bytes = MappedRun(memoryState.ReadMap, view, 0, last - first + 1);
    return view;
}

// A start past the end shows the chip's last byte. The memory must not be empty, or `highest`
// would wrap.
HexView ViewOfChip(HexArea area, std::span<u8> memory, u32 first, u32 last) {
    const u32 highest = memory.size() - 1;
    first = std::min(first, highest);
    return {.Area = area, .Bytes = memory.subspan(first, std::min(last, highest) - first + 1), .FirstAddress = first};
}

} // namespace

HexRange PresetHexRange(HexArea area) {
    switch (area) {
    case HexArea::Rom:
        return memoryState.LoRom ? HexRange{area, 0x808000, 0xBFFFFF} : HexRange{area, 0xC00000, 0xFFFFFF};
    case HexArea::Ram: return {area, WorkRamBase, WorkRamBase + WorkRamSize - 1};
    default: return {area, 0, 0xFFFF};
    }
}

u32 HexView::AddressOf(size_t offset) const {
    if (!HalfBanks)
        return FirstAddress + offset;
    // Steps over the lower halves: one byte after $80:FFFF is position $408000, which turns back
    // into $81:8000.
    const u32 position = HalfBankPosition(FirstAddress) + offset;
    return MakeAddress(position / HalfBankSize, HalfBankSize | position % HalfBankSize);
}

// The offset is not checked and must lie within Bytes. Tiles are invalidated after the byte has
// changed, so that they are decoded from the new value.
void HexView::Write(size_t offset, u8 value) const {
    if (Area == HexArea::Aram)
        PatchSoundRam(AddressOf(offset), value);
    else
        Bytes[offset] = value;
    if (Area == HexArea::Vram)
        InvalidateTilesAt(AddressOf(offset));
}

HexView MakeHexView(const HexRange& range) {
    const u32 first = std::min({range.Start, range.End, AddressMask});
    const u32 last = std::min(std::max(range.Start, range.End), AddressMask);
    switch (range.Area) {
    case HexArea::Vram: return ViewOfChip(range.Area, memoryState.Vram, first, last);
    case HexArea::Aram: return ViewOfChip(range.Area, soundCpuState.SoundRam, first, last);
    default: return ViewOfBus(range.Area, first, last);
    }
}

bool FreezeBytes(const HexView& view, size_t offset, size_t count) {
    if ((view.Area != HexArea::Rom && view.Area != HexArea::Ram) || offset >= view.Bytes.size())
        return false;
    // Looks in the write map, so a view of ROM without writable memory behind it yields nothing.
    // The run may be shorter than asked for; that shorter piece is then frozen and the result is
    // still true.
    const auto memory = MappedRun(memoryState.WriteMap, view, offset, std::min(count, view.Bytes.size() - offset));
    if (memory.empty())
        return false;
    // Replaces any earlier freeze. The saved bytes match the span in length, as RestoreFrozenBytes
    // needs.
    hexFreezeRecord = {memory, {memory.begin(), memory.end()}};
    return true;
}

} // namespace vorlen
