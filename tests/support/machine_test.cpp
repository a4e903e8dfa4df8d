/*
 * Makes up cartridge images and runs them on a whole emulated machine. The loading methods all end
 * in LoadImage, which writes the image to the temporary folder and has the ROM loader read it from
 * there, as it would a game's file.
 */
#include "support/machine_test.h"

#include "base/bits.h"
#include "base/file_io.h"
#include "base/overlay_message.h"
#include "cart/loading/rom_loader.h"
#include "core/machine/frame_loop.h"

#include <algorithm>
#include <bit>
#include <numeric>
#include <stdexcept>

namespace vorlen {

std::vector<u8> MakeCartridge(const CartridgeLayout& layout, std::span<const u8> program) {
    static constexpr u8 Loop[] = {0x80, 0xFE}; // bra *

    std::vector<u8> image(layout.Size);
    // Map byte $20 puts the header at 0x7FC0 of the image and $21 puts it at 0xFFC0. The size must
    // reach the end of the chosen bank.
    const bool hiRom = (Bit(layout.MapByte, 0) && layout.MapByte != 0x23) || layout.MapByte == 0x3A;
    const auto bank = std::span(image).subspan(hiRom ? 0x8000 : 0, 0x8000);
    std::ranges::copy(program.empty() ? Loop : program, bank.begin());

    const auto header = bank.subspan(0x7FC0);
    const auto putWord = [&](size_t offset, u16 word) {
        header[offset] = LowByte(word);
        header[offset + 1] = HighByte(word);
    };
    std::ranges::fill(header.first(21), ' ');
    std::ranges::copy(layout.Title, header.begin());
    header[0x15] = layout.MapByte;
    header[0x16] = layout.CartridgeType;
    // The power of two, in kilobytes, that holds the image: for 0x20000 bytes, 0x1FFFF / 1024 is
    // 127, which is 7 bits wide, and 1 << 7 is 128.
    header[0x17] = std::bit_width((layout.Size - 1) / 1024);
    header[0x18] = layout.SramSizeCode;
    header[0x19] = layout.Region;
    putWord(0x3C, 0x8000);

    putWord(0x1C, 0xFFFF); // a checksum and its complement always add the same to the sum
    // Cut to 16 bits. It is taken last, since a later change to the image would make it wrong.
    const u16 checksum = std::accumulate(image.begin(), image.end(), 0u);
    putWord(0x1C, ~checksum);
    putWord(0x1E, checksum);
    return image;
}

std::string TestRomPath(std::string_view name) { return VORLEN_TEST_ROMS "/" + std::string(name) + ".sfc"; }
std::string VectorFolder(std::string_view name) { return VORLEN_VECTORS "/" + std::string(name); }

void MachineTest::LoadImage(std::span<const u8> image) {
    if (!LoadRomFile(folder.Write("game.sfc", image)))
        throw std::runtime_error("the cartridge was refused");
    overlayMessage = {};
}

void MachineTest::LoadTestRom(std::string_view name) { LoadImage(ReadWholeFile(TestRomPath(name)).value()); }

void MachineTest::LoadProgram(std::initializer_list<u8> program, const CartridgeLayout& layout) {
    LoadImage(MakeCartridge(layout, program));
}

void MachineTest::RunFrames(int count) {
    while (count-- > 0)
        RunCpuFrame();
}

} // namespace vorlen
