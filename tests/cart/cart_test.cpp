/*
 * Supplies the cartridge tests with byte helpers, recognisable ROM images and a view of the test
 * folder by checksum.
 */
#include "cart/cart_test.h"

#include <cstdlib>
#include <zlib.h>

namespace vorlen {

Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Bytes BytesOf(std::string_view text) { return {text.begin(), text.end()}; }
Bytes Slice(const Bytes& bytes, size_t start, size_t count) { return {&bytes[start], &bytes[start] + count}; }
u32 CrcOf(std::span<const u8> bytes) { return crc32(0, bytes.data(), bytes.size()); }

Bytes MakeMarkedCartridge(const CartridgeLayout& layout) {
    Bytes image = MakeCartridge(layout);
    // The mark is the block's number plus one, so block 2 has a 3 at 0x11000. Marks would repeat
    // after 256 blocks.
    for (size_t block = 0; block < image.size() / 0x8000; ++block)
        image[block * 0x8000 + 0x1000] = static_cast<u8>(block + 1);
    return image;
}

Bytes WithCopierHeader(const Bytes& image) { return Bytes(512, 0xC5) + image; }

std::map<std::string, u32> CartTest::Files() const {
    std::map<std::string, u32> files;
    for (const std::string& name : folder.List())
        files[name] = CrcOf(folder.Read(name));
    return files;
}

std::string CartTest::Zip(const std::string& archive, const std::string& names) const {
    // The shell splits names, which is left unquoted, so it can list several files.
    EXPECT_EQ(std::system(("cd '" + folder.Path() + "' && zip -qm " + archive + " " + names).c_str()), 0);
    return folder / archive;
}

} // namespace vorlen
