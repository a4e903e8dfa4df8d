/*
 * Fills the bank table, giving each entry a start in ROM or RAM and a mask for its addresses.
 */
#include "superfx/chip_memory.h"

namespace vorlen::superfx {
namespace {

constexpr u8 FirstLinearBank = 0x40;

Bank BankAt(u8 number) {
    // Bank 1 starts at ROM offset 0x8000, and its addresses $0000 and $8000 read the same byte.
    if (number < FirstLinearBank)
        return {&memoryState.Rom[number * 0x8000], 0x7FFF};
    if (number >= FirstRamBank && number < FirstRamBank + SuperFxRamBankCount)
        return {&RamByte(MakeAddress(number - FirstRamBank, 0)), 0xFFFF};
    return {&memoryState.Rom[MakeAddress(number - FirstLinearBank, 0)], 0xFFFF};
}

} // namespace

void BuildBankTable() {
    for (size_t number = 0; number < bankTable.size(); ++number)
        bankTable[number] = BankAt(number & BankMask);
}

} // namespace vorlen::superfx
