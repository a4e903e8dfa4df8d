/*
 * Carries out the ST-010's commands on operands in the S-RAM. A write to the chip's own port arms
 * it; after that, a command byte and a status byte with StatusRun set make RunCommand do the whole
 * job within the write of the status. Both registers are 0 again afterwards, so the game sees the
 * command as done at its next read. Operands and command have to be in place before the status.
 */
#include "coproc/st010/st010.h"

#include "base/diagnostics.h"
#include "base/truncate.h"
#include "coproc/st010/chip_ram.h"
#include "coproc/st010/driver.h"
#include "coproc/st010/trigonometry.h"
#include "core/machine/cpu_timing.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace vorlen {
namespace {

using namespace st010;

/// Set in banks $68-$6F, where the RAM is. Banks $60-$67 are the chip's own port.
constexpr unsigned RamSelectBit = 19;
constexpr u8 PortReady = 0x80;

constexpr u32 CommandRegister = 0x020;
constexpr u32 StatusRegister = 0x021;
constexpr u8 StatusRun = 0x80;

enum Place : u32 {
    OperandX = 0x00,
    OperandY = 0x02,
    ThirdOperand = 0x04,
    KeptY = 0x06,
    Result = 0x10,
    SortCount = 0x24,
    SortKeys = 0x40,
    SortValues = 0x80,
    // Each table is 176 words, or 0x160 bytes, and the next begins where it ends.
    MatrixTableA = 0x0F0,
    MatrixTableB = 0x250,
    MatrixTableC = 0x3B0,
    MatrixTableD = 0x510,
};

/// The ground's scale on each line below the horizon.
constexpr auto St010ScaleTable = [] {
    std::array<s16, 176> table{};
    for (int line = 0; line < std::ssize(table); ++line) {
        const int depth = 5 * line + 44;
        table[line] = (39424 + depth / 2) / depth;
    }
    return table;
}();

void FindAngle() {
    const Bearing bearing = St010Atan(LoadSigned(OperandX), LoadSigned(OperandY));
    // Kept first, because the row is about to take OperandY's place.
    StoreWord(KeptY, LoadWord(OperandY));
    StoreWord(OperandX, bearing.Column);
    StoreWord(OperandY, bearing.Row);
    StoreWord(ThirdOperand, bearing.Quadrant);
    StoreWord(Result, bearing.Direction);
}

void SwapWithNextWord(u32 offset) { StoreLong(offset, std::rotl(LoadLong(offset), 16)); }

/// Highest first. It has to be this bubble sort, since more than 32 keys run into the values.
void SortSt010Keys() {
    // At most 1984 pairs, so that the values end within the RAM.
    u32 count = std::min<u32>(LoadWord(SortCount), (RamSize - SortValues) / 2);
    // A pass carries its lowest key to the end, so the next can be one shorter. Counts of 0 and 1
    // stop here, before count - 1 could wrap.
    for (bool swapped = true; swapped && count > 1; --count) {
        swapped = false;
        for (u32 offset = 0; offset < 2 * (count - 1); offset += 2) {
            if (LoadWord(SortKeys + offset) >= LoadWord(SortKeys + offset + 2))
                continue;
            SwapWithNextWord(SortKeys + offset);
            SwapWithNextWord(SortValues + offset);
            swapped = true;
        }
    }
}

// The factor 2u makes the last step unsigned: -32768 times itself, doubled, is 0x80000000, too big
// for a signed int.
u32 DoubledProduct(Place a, Place b) { return 2u * (LoadSigned(a) * LoadSigned(b)); }

void ScaleVector() {
    StoreLong(Result, DoubledProduct(OperandX, ThirdOperand));
    StoreLong(Result + 4, DoubledProduct(OperandY, ThirdOperand));
}

void Multiply() { StoreLong(Result, DoubledProduct(OperandX, OperandY)); }

void FindDistance() {
    const s64 x = LoadSigned(OperandX);
    const s64 y = LoadSigned(OperandY);
    StoreWord(Result, TruncateToInteger(std::sqrt(static_cast<s32>(x * x + y * y))));
}

/// The mode 7 matrix of every line, for HDMA.
void BuildRotationTables() {
    const Angle angle = LoadWord(OperandX);
    for (u32 line = 0; line < St010ScaleTable.size(); ++line) {
        const s32 cosine = Scale(St010ScaleTable[line], Cos(angle));
        const s32 sine = Scale(St010ScaleTable[line], Sin(angle));
        StoreWord(MatrixTableA + 2 * line, cosine);
        StoreWord(MatrixTableB + 2 * line, sine);
        // The complement is one below the negative, so 100 gives -101; 0 is kept apart, since its
        // complement would be -1.
        StoreWord(MatrixTableC + 2 * line, sine == 0 ? 0 : ~sine);
        StoreWord(MatrixTableD + 2 * line, cosine);
    }
    // Takes the place of the angle, so a further run needs the angle written again.
    StoreWord(OperandX, HighByte(angle));
}

void RotateSt010Vector() {
    const s16 x = LoadSigned(OperandX);
    const s16 y = LoadSigned(OperandY);
    const Angle angle = LoadWord(ThirdOperand);
    StoreWord(Result, Scale(x, Cos(angle)) + Scale(y, Sin(angle)));
    StoreWord(Result + 2, Scale(y, Cos(angle)) - Scale(x, Sin(angle)));
}

void RunCommand(u8 command) {
    switch (command) {
    case 1: FindAngle(); break;
    case 2: SortSt010Keys(); break;
    case 3: ScaleVector(); break;
    case 4: FindDistance(); break;
    case 5: DriveCar(); break;
    case 6: Multiply(); break;
    case 7: BuildRotationTables(); break;
    case 8: RotateSt010Vector(); break;
    default: PrintDiagnostic("Unknown Op"); break;
    }
}

} // namespace

u8 ReadSt010Port(u32 address) {
    if (!Bit(address, RamSelectBit))
        return PortReady;
    switch (address % RamSize) {
    case CommandRegister: return st010State.Command;
    case StatusRegister: return st010State.Status;
    default: return memoryState.Sram[address & memoryState.SramMask];
    }
}

void WriteSt010Port(u32 address, u8 value) {
    if (!Bit(address, RamSelectBit)) {
        st010State.Armed = true;
        return;
    }

    const u32 offset = address % RamSize;
    // The command byte goes on into the RAM as well, unlike the status byte. Before the chip is
    // armed both are plain RAM.
    if (st010State.Armed && offset == CommandRegister)
        st010State.Command = value;
    if (st010State.Armed && offset == StatusRegister) {
        st010State.Status = value;
    } else {
        memoryState.Sram[address & memoryState.SramMask] = value;
        cpuTiming.SramDirty = true; // the game's saves come this way too
    }

    if (st010State.Status & StatusRun) {
        RunCommand(st010State.Command);
        // Clearing the status keeps the next write to the RAM from running the command again. An
        // unknown command is cleared too.
        st010State.Command = st010State.Status = 0;
    }
}

} // namespace vorlen
