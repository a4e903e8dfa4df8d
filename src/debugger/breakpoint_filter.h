#pragma once

#include "debugger/breakpoints.h"
#include "debugger/next_instruction.h"

#include <bit>
#include <functional>

namespace vorlen {

/// Tells at a glance that most instructions can touch no breakpoint. It looks entries up by the low bits of an address,
/// which all the mirrors of a byte share whatever the cartridge maps meanwhile.
class BreakpointFilter {
public:
    /// The smallest S-RAM repeats this often.
    static constexpr u32 MirrorStride = 0x800;

    void Clear() {
        code_.fill(0);
        data_.fill(0);
    }

    void AddCode(size_t entry, u32 address) { Add(code_, entry, address, MaxInstructionLength); }

    /// The address is the entry's own, or that of a port which may lead to it.
    void AddData(size_t entry, u32 address) {
        Add(data_, entry, address, 3);
        if (LowByte(address) == 0) // the second byte of a pointer that wraps in its page
            Add(data_, entry, address | 0xFF, 1);
    }

    bool MayMatch(const NextInstruction& next) const {
        const auto runs = [&](const Breakpoint& entry) { return next.Covers(entry.Address); };
        return AnyEntry(code_, next.Address, runs) || MayMatch(next.Source) || MayMatch(next.Data);
    }

private:
    /// For each start of an access, a bit for each entry of the table that it might reach.
    using Candidates = std::array<u8, MirrorStride>;

    static void Add(Candidates& candidates, size_t entry, u32 address, u32 reach) {
        for (u32 i = 0; i < reach; ++i)
            candidates[(address - i) % MirrorStride] |= 1 << entry;
    }

    static bool AnyEntry(const Candidates& candidates, u32 address, auto test) {
        for (u32 entries = candidates[address % MirrorStride]; entries != 0; entries &= entries - 1)
            [[unlikely]] if (test(breakpointTable[std::countr_zero(entries)])) return true;
        return false;
    }

    static const u8* PlainMemoryAt(u32 address) {
        const u8* block = memoryState.ReadMap[BlockOf(address)].Block;
        return block ? block + (address & BlockMask) : nullptr;
    }

    /// Exact for an operand in one page of plain memory; anything else is left to the full test.
    static bool MayTouch(const MemoryOperand& operand, const Breakpoint& entry) {
        const u8* first = PlainMemoryAt(operand.At.Address);
        if (!first || !operand.At.IsWithinPage(operand.Size))
            return true;
        if (!(entry.Flags & operand.Access))
            return false;

        // A handler's block may show the same S-RAM as a plain one.
        const u8* watched = PlainMemoryAt(entry.Address);
        if (!watched)
            watched = LocateBusAddress(entry.Address).Byte;
        return !std::less{}(watched, first) && std::less{}(watched, first + operand.Size);
    }

    bool MayMatch(const MemoryOperand& operand) const {
        const auto touches = [&](const Breakpoint& entry) { return MayTouch(operand, entry); };
        return operand.Access != AccessNone && AnyEntry(data_, operand.At.Address, touches);
    }

    Candidates code_{};
    Candidates data_{};
};

/// Filled by ArmBreakpoints.
inline BreakpointFilter breakpointFilter;

} // namespace vorlen
