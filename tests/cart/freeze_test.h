#pragma once

#include "cart/cart_test.h"

namespace vorlen {

/// The tests' own reading of a freeze image, which shares nothing with the emulator's.
struct FreezeBlocks {
    std::string SignatureLine;
    std::vector<std::pair<std::string, Bytes>> Blocks;

    static FreezeBlocks FromFile(const std::string& path);
    Bytes& operator[](std::string_view name);
    void Remove(std::initializer_list<std::string_view> names);
    /// Such as "CPU:56 REG:16", without the name block.
    std::string Layout() const;
    Bytes Image() const;
};

/// Stores `width` bytes of a value, the lowest first.
void PutLittle(Bytes& bytes, size_t offset, u32 value, size_t width = 1);

inline const CartridgeLayout Sa1Cartridge{.MapByte = 0x23, .CartridgeType = 0x35, .SramSizeCode = 5};
inline const CartridgeLayout SuperFxCartridge{.CartridgeType = 0x15, .SramSizeCode = 5};

class FreezeTest : public CartTest {
protected:
    /// Saves the machine to "game.000".
    FreezeBlocks Save();
    /// Writes the bytes to a file as they are, and loads that.
    bool Load(const Bytes& bytes);

    /// Loading must fail with this message and leave the machine as it was.
    void ExpectRefused(const Bytes& bytes, std::string_view message);

    /// Runs frames with their sound, and gives for each the CRCs of the picture and of work RAM.
    std::vector<u32> Watch(int frames);

    /// Draws, mixes and reports on whatever was loaded, for the sanitizers to judge.
    void Exercise();
};

} // namespace vorlen
