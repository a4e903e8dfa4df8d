#pragma once

#include "debugger/next_instruction.h"

namespace vorlen {

/// Tells at a glance that most instructions can touch no breakpoint. It goes by the low bits of an address, which all
/// the mirrors of a byte share whatever the cartridge maps meanwhile.
class BreakpointFilter {
public:
    /// The smallest S-RAM repeats this often.
    static constexpr u32 MirrorStride = 0x800;

    void Clear() { marks_.fill(0); }
    void AddCode(u32 address) { Add(address, MaxInstructionLength, Code); }

    void AddData(u32 address) {
        Add(address, 3, Data);
        if (LowByte(address) == 0) // the second byte of a pointer that wraps in its page
            Add(address | 0xFF, 1, Data);
    }

    bool MayMatch(const NextInstruction& next) const {
        return Has(next.Address, Code) || (next.Data.Access && Has(next.Data.At.Address, Data)) ||
               (next.Source.Access && Has(next.Source.At.Address, Data));
    }

private:
    enum Mark : u8 { Code = 1, Data = 2 };

    /// Marks each start from which so many bytes reach the address.
    void Add(u32 address, u32 reach, Mark mark) {
        for (u32 i = 0; i < reach; ++i)
            marks_[(address - i) % MirrorStride] |= mark;
    }

    bool Has(u32 address, Mark mark) const { return marks_[address % MirrorStride] & mark; }

    std::array<u8, MirrorStride> marks_{};
};

/// Filled by ArmBreakpoints.
inline BreakpointFilter breakpointFilter;

} // namespace vorlen
