#pragma once

#include "base/types.h"

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace vorlen {

// Where in an image the header's title lies. Either is what the CPU sees at $00:FFC0.
constexpr u32 LoRomHeaderAt = 0x7FC0;
constexpr u32 HiRomHeaderAt = 0xFFC0;

/// An image above this size has a second part, which may hold the header.
constexpr u32 ExtendedRomStart = 0x400000;

/// The header's fields, counted from the title.
enum class HeaderField : int {
    MakerCode = -0x10,
    GameCode = -0x0E,
    Title = 0x00,
    LastTitleByte = 0x14,
    MapByte = 0x15,
    CartridgeType = 0x16,
    RomSizeCode = 0x17,
    SramSizeCode = 0x18,
    Region = 0x19,
    OldMaker = 0x1A,
    Version = 0x1B,
    Complement = 0x1C,
    Checksum = 0x1E,
    ResetVector = 0x3C,
};

/// The value of the old maker byte which says that the maker code and the game code are there.
constexpr u8 ExtendedHeaderMark = 0x33;

/// A copy of the bytes at a place where a header may be. What lies past the end of the image reads as zero.
class CartridgeHeader {
public:
    CartridgeHeader(std::span<const u8> image, u32 titleOffset);

    u8 Byte(HeaderField field) const { return Bytes(field, 1)[0]; }
    u16 Word(HeaderField field) const;
    std::span<const u8> Bytes(HeaderField field, size_t count) const;
    /// At most `count` characters; a zero byte ends them.
    std::string Text(HeaderField field, size_t count) const;

    /// The title without its trailing spaces. It is read as 22 bytes, so the map byte counts as its last character.
    std::string Title() const;
    bool TitleBegins(std::string_view text) const;

private:
    static constexpr int BytesBeforeTitle = 0x10;
    std::array<u8, 0x50> bytes_{};
};

// How much the bytes at the LoROM or the HiROM position, `offset` further on, look like a header. `imageSize` is the
// size to be mapped, or 0 while it is not known.
int ScoreLoRomHeader(std::span<const u8> image, u32 offset, u32 imageSize);
int ScoreHiRomHeader(std::span<const u8> image, u32 offset, u32 imageSize);

/// Whether this is the header of a satellite download, whose fields are laid out in a way of their own.
bool CheckSatelliteHeader(const CartridgeHeader& header);

/// A copy with '?' for every byte that is not printable ASCII.
std::string SanitizeText(std::string_view text);

} // namespace vorlen
