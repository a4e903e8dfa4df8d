#pragma once

#include "support/temp_folder.h"
#include "support/test_host.h"

#include <gtest/gtest.h>
#include <initializer_list>

namespace vorlen {

/// The header of a cartridge that a test makes up.
struct CartridgeLayout {
    std::string Title = "VORLEN TEST";
    u32 Size = 0x20000;
    u8 MapByte = 0x20; ///< the header is where a HiROM has it for odd ones but the SA-1's $23, and for $3A
    u8 CartridgeType = 0;
    u8 SramSizeCode = 0;
    u8 Region = 1;
};

/// An image with a good header and checksum that starts the program at $00:8000. Without one, it loops there.
std::vector<u8> MakeCartridge(const CartridgeLayout& layout = {}, std::span<const u8> program = {});

/// Where tests/roms/NAME.s was built to.
std::string TestRomPath(std::string_view name);

/// A folder of published CPU vectors, which need not exist.
std::string VectorFolder(std::string_view name);

/// A whole machine on a TestHost. The game's files go to a temporary folder.
class MachineTest : public testing::Test {
protected:
    /// Loads an image as "game.sfc" and takes the load report off the screen. Throws if it is refused.
    void LoadImage(std::span<const u8> image);
    void LoadTestRom(std::string_view name);
    void LoadProgram(std::initializer_list<u8> program, const CartridgeLayout& layout = {});
    static void RunFrames(int count);

    TempFolder folder;
    TestHost testHost;
};

} // namespace vorlen
