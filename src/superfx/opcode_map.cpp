/*
 * Builds the dispatch tables through which the interpreter finds a handler for an opcode, given
 * the ALT mode and the context left by a prefix. FormsOf gives the four ALT variants of one
 * opcode, and FillContext spreads them over the slots of one context. Handlers that depend on the
 * prefix before them take the context as a template argument, so they need no test of it in the
 * table lookup. The slot order has to agree with FirstSlotOf and with the ALT bits in Selection.
 */
#include "superfx/arithmetic_instructions.h"
#include "superfx/control_instructions.h"
#include "superfx/memory_instructions.h"
#include "superfx/plotting.h"
#include "superfx/prefix_instructions.h"

#include <utility>

namespace vorlen::superfx {
namespace {

/// An opcode's handlers without a prefix and after ALT1, ALT2 and ALT3.
using Forms = std::array<Handler, AltModeCount>;

constexpr Forms Only(Handler handler) { return {handler, handler, handler, handler}; }
constexpr Forms WithAlt1(Handler usual, Handler alt1) { return {usual, alt1, usual, usual}; }

/// ALT1 chooses the second operation, ALT2 the constant in place of the register.
template <unsigned N, auto First, auto Second>
constexpr Forms Arithmetic() {
    // The order is that of the ALT modes. For opcode 0x53 with Add and Adc: Add with R3, Adc with
    // R3, Add with 3, Adc with 3.
    return {Compute<First, Register<N>>, Compute<Second, Register<N>>, Compute<First, Constant<N>>,
            Compute<Second, Constant<N>>};
}

/// The opcode map. N is the opcode's low nibble.
template <Context C, unsigned N>
constexpr Forms FormsOf(u32 opcode) {
    // Whole opcodes are matched before rows, so 0x4C is Plot and never reaches the Ldw row. N has
    // to equal the low nibble of the opcode passed in; nothing here checks that.
    switch (opcode) {
    case 0x00: return Only(Stop);
    case 0x01: return Only(Nop);
    case 0x02: return Only(Cache);
    case 0x03: return Only(Compute<Lsr>);
    case 0x04: return Only(Compute<Rol>);
    case 0x05: return Only(Branch<C, Condition::Always>);
    case 0x06: return Only(Branch<C, Condition::Ge>);
    case 0x07: return Only(Branch<C, Condition::Lt>);
    case 0x08: return Only(Branch<C, Condition::Ne>);
    case 0x09: return Only(Branch<C, Condition::Eq>);
    case 0x0A: return Only(Branch<C, Condition::Pl>);
    case 0x0B: return Only(Branch<C, Condition::Mi>);
    case 0x0C: return Only(Branch<C, Condition::Cc>);
    case 0x0D: return Only(Branch<C, Condition::Cs>);
    case 0x0E: return Only(Branch<C, Condition::Vc>);
    case 0x0F: return Only(Branch<C, Condition::Vs>);
    case 0x3C: return Only(Loop);
    case 0x3D: return Only(Alt<C, 1>);
    case 0x3E: return Only(Alt<C, 2>);
    case 0x3F: return Only(Alt<C, 3>);
    case 0x4C: return WithAlt1(Plot, Rpix);
    case 0x4D: return Only(Compute<Swap>);
    case 0x4E: return WithAlt1(Color, Cmode);
    case 0x4F: return Only(Compute<Not>);
    case 0x70: return Only(Merge);
    case 0x90: return Only(Sbk);
    case 0x95: return Only(Compute<Sex>);
    case 0x96: return WithAlt1(Compute<Asr>, Compute<Div2>);
    case 0x97: return Only(Compute<Ror>);
    case 0x9E: return Only(TakeByte<LowByte>);
    case 0x9F: return WithAlt1(MultiplyWords<false>, MultiplyWords<true>);
    case 0xC0: return Only(TakeByte<HighByte>);
    case 0xDF: return {Getc, Getc, Ramb, Romb};
    case 0xEF: return {Getb, Getbh, Getbl, Getbs};
    }

    // The rest of each row names a register or a constant.
    switch (opcode & 0xF0) {
    case 0x10: return Only(To<C, N>);
    case 0x20: return Only(With<N>);
    case 0x30: return WithAlt1(Stw<N>, Stb<N>);
    case 0x40: return WithAlt1(Ldw<N>, Ldb<N>);
    case 0x50: return Arithmetic<N, Add, Adc>();
    // Written out because ALT3 is a compare here, not Sbc with a constant as Arithmetic would make
    // it.
    case 0x60: return {Compute<Sub, Register<N>>, Compute<Sbc, Register<N>>, Compute<Sub, Constant<N>>, Cmp<N>};
    case 0x70: return Arithmetic<N, And, Bic>();
    case 0x80: return Arithmetic<N, Mult, Umult>();
    // Links are 0x91 to 0x94. The cases above take 0x90, 0x95 to 0x97, 0x9E and 0x9F, which leaves
    // 0x98 to 0x9D for the jumps.
    case 0x90: return N <= 4 ? Only(Link<N>) : WithAlt1(Jmp<N>, Ljmp<N>);
    case 0xA0: return {Ibt<N>, LoadRegister<N, FetchShortAddress>, StoreRegister<N, FetchShortAddress>, Ibt<N>};
    case 0xB0: return Only(From<C, N>);
    case 0xC0: return Arithmetic<N, Or, Xor>();
    case 0xD0: return Only(Increment<N, 1>);
    case 0xE0: return Only(Increment<N, -1>);
    // Only row 0xF0 gets here, since all sixteen opcodes of row 0x00 have cases of their own
    // above.
    default: return {Iwt<N>, LoadRegister<N, FetchWord>, StoreRegister<N, FetchWord>, Iwt<N>};
    }
}

template <Context C, unsigned... N>
constexpr void FillContext(SuperFxDispatchTables& tables, std::integer_sequence<unsigned, N...>) {
    // One instance of FormsOf for each low nibble, because a register number has to be a template
    // argument.
    constexpr std::array Columns{FormsOf<C, N>...};
    for (u32 opcode = 0; opcode < OpcodeCount; ++opcode) {
        // Opcode 0x53 goes to column 3. Its ALT1 form then lands in slot 0x153 for Plain and in
        // 0x953 for AfterWith, whose slots start at 0x800.
        const Forms forms = Columns[opcode % Columns.size()](opcode);
        for (u32 mode = 0; mode < AltModeCount; ++mode)
            tables[FirstSlotOf(C) + mode * OpcodeCount + opcode] = forms[mode];
    }
}

} // namespace

// Filled at compile time. The extern declaration in pipeline.h gives it external linkage, which a
// constexpr variable would otherwise lack.
constexpr SuperFxDispatchTables DispatchTables = [] {
    constexpr auto Nibbles = std::make_integer_sequence<unsigned, 16>();
    SuperFxDispatchTables tables{};
    FillContext<Context::Plain>(tables, Nibbles);
    FillContext<Context::AfterR15>(tables, Nibbles);
    FillContext<Context::AfterWith>(tables, Nibbles);
    return tables;
}();

} // namespace vorlen::superfx
