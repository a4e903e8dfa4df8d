#pragma once

#include "superfx/chip_memory.h"

namespace vorlen::superfx {

/// How TO, FROM, the ALT prefixes and the branches behave depends on the prefix before them.
enum class Context : u8 {
    Plain,
    AfterR15,  ///< WITH R15 or FROM R15: the source register has to follow the program counter
    AfterWith, ///< WITH R0 to R14: TO and FROM are moves
};

constexpr u32 OpcodeCount = 0x100;
constexpr u32 AltModeCount = 4;
constexpr u32 ContextCount = 3;

/// What a handler returns: the opcode that it fetched last, and the bits below. A prefix or a branch *governs* that
/// opcode, and adds the context and the ALT mode to run it in, which makes up a slot of the dispatch tables.
using Next = u32;
constexpr Next SlotMask = 0xFFF;
constexpr Next Governs = 0x1000;
constexpr Next Branched = 0x2000;
constexpr Next Stopped = 0x4000;

constexpr u32 FirstSlotOf(Context context) { return static_cast<u32>(context) * AltModeCount * OpcodeCount; }

using Handler = Next (*)();
using SuperFxDispatchTables = std::array<Handler, ContextCount * AltModeCount * OpcodeCount>;
extern const SuperFxDispatchTables DispatchTables;

/// What the prefixes have chosen.
struct Selection {
    u8 Sreg = 0;
    u8 Dreg = 0;
    bool BFlag = false;
    bool ReloadRomBuffer = false; ///< R14 has been the destination
    u32 AltMode = 0;              ///< in bits 8 and 9, as both SFR and a slot have it
};

/// The part of the chip that exists only during a run.
struct Pipeline {
    Bank Program;
    u16 Pc = 0;
    Selection Selected;
    /// What is selected between instructions: nothing, unless the run began otherwise. Then that lasts until a prefix
    /// of the same kind has been used.
    Selection AtRest;
};

inline Pipeline pipeline;
inline constexpr Selection& selected = pipeline.Selected;

inline u8 Fetch() { return pipeline.Program[pipeline.Pc++]; }

inline u16 FetchWord() {
    const u8 low = Fetch();
    return MakeWord(low, Fetch());
}

inline u16 Source() { return chip.R[selected.Sreg]; }

/// A register that an opcode names.
template <unsigned N>
u16 Register() {
    return N == 15 ? pipeline.Pc : chip.R[N];
}

/// Ends an instruction by writing a register. The next opcode is fetched first, so a jump takes effect one
/// instruction late.
[[gnu::always_inline]] inline Next FinishWith(unsigned number, u16 value) {
    const Next next = Fetch();
    chip.R[number] = value;
    if (number >= 14) [[unlikely]] {
        if (number == 14)
            RefreshRomBuffer();
        else
            pipeline.Pc = value;
    }
    return next;
}

/// The same, and the value sets the zero and sign flags.
[[gnu::always_inline]] inline Next FinishWithResult(unsigned number, u16 value) {
    chip.LastResult = value;
    return FinishWith(number, value);
}

} // namespace vorlen::superfx
