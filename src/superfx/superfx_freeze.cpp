/*
 * Converts the chip's state to and from the fixed image inside IoShadow. ForEachField is the
 * single list of offsets for both directions, so saving and restoring can't drift apart.
 * Addresses, the pipeline byte and the RAM bank count are handled outside it because they aren't
 * stored as plain fields.
 */
#include "superfx/superfx_freeze.h"

#include "base/byte_reader.h"
#include "superfx/engine.h"
#include "superfx/plotting.h"

#include <type_traits>

namespace vorlen {
namespace {

using namespace superfx;

static_assert(sizeof chip.Image == SuperFxImageSize);

// Every field is a little-endian word of 32 bits, but for the pipeline byte.
constexpr u32 RamAddressAt = 0x078;
constexpr u32 RomBufferAt = 0x084;
constexpr u32 PipelineByteAt = 0x088;
constexpr u32 RamBankCountAt = 0x090;

/// The fields that are stored as they stand.
void ForEachField(auto visit) {
    for (u32 number = 0; number < chip.R.size(); ++number)
        visit(4 * number, chip.R[number]);
    visit(0x040, chip.Sfr);
    visit(0x044, chip.Bramr);
    visit(0x048, chip.Pbr);
    visit(0x04C, chip.Rombr);
    visit(0x050, chip.Cfgr);
    visit(0x054, chip.Scbr);
    visit(0x058, chip.Clsr);
    visit(0x05C, chip.Scmr);
    visit(0x064, chip.Rambr);
    visit(0x068, chip.Cbr);
    visit(0x06C, chip.Colr);
    visit(0x070, chip.Por);
    visit(0x07C, chip.Dreg);
    visit(0x080, chip.Sreg);
    visit(0x0A0, chip.CbrLatch);
    visit(0x0A4, chip.Carry);
    visit(0x0A8, chip.LastResult);
    visit(0x0AC, chip.BFlag);
    visit(0x0B0, chip.Overflow);
}

std::span<u8> Image() { return std::span(memoryState.IoShadow).subspan(SuperFxImageAt, SuperFxImageSize); }

// Reads through a byte reader, so the offset needs no alignment.
u32 GetField(u32 offset) { return ByteReader(Image().subspan(offset)).Read<u32>(); }

void PutField(u32 offset, u32 value) {
    for (u32 byte = 0; byte < sizeof value; ++byte)
        Image()[offset + byte] = LowByte(value >> 8 * byte);
}

// The two addresses are stored as signed distances from the start of the bank that is selected now.
u32 RamBankStart() { return MakeAddress(chip.Rambr, 0); }
u32 RomBankStart() { return MakeAddress(chip.Rombr, 0); }

} // namespace

void SaveSuperFxState() {
    // The whole image goes first and the live fields overwrite their parts of it. Bytes that no
    // field covers thus survive a restore and a later save.
    std::ranges::copy(chip.Image, Image().begin());
    ForEachField(PutField);
    // The difference is negative if the bank has changed since the last access. It wraps as
    // unsigned, and the addition on restoring wraps it back.
    PutField(RamAddressAt, chip.RamAddress - RamBankStart());
    PutField(RomBufferAt, chip.RomBufferAddress - RomBankStart());
    PutField(RamBankCountAt, SuperFxRamBankCount);
    Image()[PipelineByteAt] = chip.PipelineByte;
}

void RestoreSuperFxState() {
    std::ranges::copy(Image(), chip.Image.begin());
    // A bool takes only the first byte of its word; other types take the word cut to their width.
    ForEachField([]<class T>(u32 offset, T& field) {
        field = static_cast<T>(std::is_same_v<T, bool> ? Image()[offset] : GetField(offset));
    });
    // Both index R, so a value from the image has to be brought into range before a handler uses
    // it.
    chip.Sreg %= chip.R.size();
    chip.Dreg %= chip.R.size();
    // Has to come before the next line, which works out the start of the bank from Rambr.
    chip.Rambr %= SuperFxRamBankCount;
    chip.RamAddress = RamBankStart() + GetField(RamAddressAt);
    chip.RomBufferAddress = RomBankStart() + GetField(RomBufferAt);
    chip.PipelineByte = Image()[PipelineByteAt];

    pacing.Allowance = FullAllowance;
    // The plot mode isn't in the image. It is derived from POR and SCMR, so both must be restored
    // by now.
    SelectSuperFxPlotMode();
}

} // namespace vorlen
