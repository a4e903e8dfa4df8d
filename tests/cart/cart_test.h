#pragma once

#include "support/machine_test.h"

#include <map>

namespace vorlen {

using Bytes = std::vector<u8>;

Bytes operator+(Bytes a, const Bytes& b);
Bytes BytesOf(std::string_view text);
Bytes Slice(const Bytes& bytes, size_t start, size_t count);
u32 CrcOf(std::span<const u8> bytes);

/// A cartridge in which every 32 KB block differs from the others. Its checksum is not kept right.
Bytes MakeMarkedCartridge(const CartridgeLayout& layout = {});
Bytes WithCopierHeader(const Bytes& image);

class CartTest : public MachineTest {
protected:
    /// Every file of the folder, by name and CRC.
    std::map<std::string, u32> Files() const;
    /// Packs files of the folder with the zip tool, which removes them, and returns the archive's path.
    std::string Zip(const std::string& archive, const std::string& names) const;
};

} // namespace vorlen
