#include "coproc/sdd1/sdd1.h"

#include "base/emulator_settings.h"
#include "coproc/sdd1/data_log.h"
#include "coproc/sdd1/decompressor.h"
#include "coproc/sdd1/graphics_pack.h"
#include "core/bus/bus.h"
#include "core/ports/io_shadow.h"

namespace vorlen {
namespace {

constexpr u16 RequestRegister = 0x4801;

constexpr u32 WindowCount = 4;
constexpr u32 WindowSize = 0x100000;
constexpr u32 FirstWindow = 0xC00000;

std::array<u8, 0x10000> unpacked;

/// The register that the chip takes as a bank's selector. It counts windows from $C0 even below it, so the banks
/// under $C0 reach back to the bytes before the selectors, as far as $47F8 for bank $00.
constexpr u16 SelectorRegisterOf(u8 bank) {
    return Sdd1FirstSelector + ((bank - static_cast<int>(FirstWindow >> 16)) >> 4);
}

static_assert(SelectorRegisterOf(0x00) == 0x47F8 && SelectorRegisterOf(0xBF) == Sdd1FirstSelector - 1);
static_assert(SelectorRegisterOf(0xFF) == Sdd1LastRegister);

} // namespace

void MapSdd1Bank(u32 window, u8 selector) {
    static_assert(8 * WindowSize <= MaxRomSize); // and past the image the buffer holds zeros
    for (u32 offset = 0; offset < WindowSize; offset += BlockSize)
        memoryState.ReadMap[BlockOf(FirstWindow + window * WindowSize + offset)] =
            MapEntry::Memory(&memoryState.Rom[(selector & 7) * WindowSize + offset]);
}

void ResetSdd1() {
    for (u32 i = 0; i < WindowCount; ++i) {
        Shadow(Sdd1FirstRegister + i) = 0;
        Shadow(Sdd1FirstSelector + i) = i;
    }
    RemapSdd1AfterLoad();
}

void RemapSdd1AfterLoad() {
    for (u32 window = 0; window < WindowCount; ++window)
        MapSdd1Bank(window, Shadow(Sdd1FirstSelector + window));
}

bool HasSdd1Request() { return emulatorSettings.Sdd1 && Shadow(RequestRegister) != 0; }
void ClearSdd1Request() { Shadow(RequestRegister) = 0; }

std::optional<std::span<const u8>> UnpackSdd1Source(u32 address, u32 count) {
    if (emulatorSettings.Sdd1Decompress) {
        const auto output = std::span(unpacked).first(count);
        DecompressSdd1(output, GetStorageFrom(address));
        return output;
    }

    const u8 selector = Shadow(SelectorRegisterOf(BankOf(address)));
    const auto graphics = FindSdd1Graphics(address % WindowSize << 4 | selector);
    if (!graphics)
        LogSdd1Miss(address, count, selector);
    return graphics;
}

} // namespace vorlen
