/*
 * Judges whether the bytes at a possible header position are a cartridge header, and reads fields
 * from them. CartridgeHeader copies the surroundings of a title, so the checks need no bounds
 * tests against the image. The two scoring functions add evidence for their own mapping to a
 * shared score, and the results are meant to be compared with each other; a satellite header
 * instead passes or fails as a whole.
 */
#include "cart/loading/cartridge_header.h"

#include "base/bits.h"
#include "base/text.h"

#include <algorithm>

namespace vorlen {
namespace {

using enum HeaderField;

constexpr size_t TitleLength = 22;
constexpr u8 Sa1MapByte = 0x23;

constexpr bool IsPrintable(u8 byte) { return byte >= 0x20 && byte <= 0x7E; }

/// The evidence that counts the same in both positions.
int ScoreEitherHeader(const CartridgeHeader& header) {
    int score = 0;
    // The sum is formed as int and cannot wrap: $1234 and $EDCB give $FFFF. A zero checksum with
    // complement $FFFF fits too, but earns a point less.
    if (header.Word(Checksum) + header.Word(Complement) == 0xFFFF)
        score += header.Word(Checksum) != 0 ? 3 : 2;
    if (header.Byte(OldMaker) == ExtendedHeaderMark)
        score += 2;
    if ((header.Byte(MapByte) & 0x0F) < 4)
        score += 2;

    // In bank 0 the cartridge's ROM is seen from $8000 up, so a lower start address is strong
    // evidence against a header.
    if (header.Word(ResetVector) < 0x8000)
        score -= 6;
    if (header.Word(ResetVector) > 0xFFB0)
        score -= 2;
    // The remainder drops the upper three bits, so $29 counts as 9.
    if (const int sizeCode = header.Byte(RomSizeCode) % 32; sizeCode < 6 || sizeCode > 12)
        score -= 1;
    if (!std::ranges::all_of(header.Bytes(MakerCode, 6), IsPrintable))
        score -= 1;
    if (!std::ranges::all_of(header.Bytes(Title, TitleLength), IsPrintable))
        score -= 1;
    return score;
}

/// A satellite title is 16 bytes of Shift JIS, padded with zeros.
bool CheckSatelliteTitle(const CartridgeHeader& header) {
    constexpr size_t Length = 16;
    const auto title = header.Bytes(Title, Length + 1); // the last character may have a second byte
    int accepted = 0;
    for (size_t i = 0; i < Length; ++i) {
        const u8 byte = title[i];
        // Zeros are padding only after a character; a leading zero falls through to the next test
        // and fails.
        if (byte == 0 && accepted > 0)
            continue;
        if (byte < 0x20)
            return false;
        if ((byte >= 0x80 && byte <= 0x9F) || byte >= 0xE0) {
            // Steps over the second byte of a pair. For a pair that starts at index 15 this reads
            // index 16, hence the extra byte in the span.
            const u8 second = title[++i];
            if (second < 0x20 && !(second == 0 && accepted == 11))
                return false;
        }
        ++accepted;
    }
    return true;
}

} // namespace

CartridgeHeader::CartridgeHeader(std::span<const u8> image, u32 titleOffset) {
    // An offset past the end leaves an empty rest, and bytes_ keeps its zeros. For a title at
    // $7FC0 the copy covers $7FB0 to $7FFF.
    const auto rest = image.subspan(std::min<size_t>(titleOffset - BytesBeforeTitle, image.size()));
    std::copy_n(rest.begin(), std::min(rest.size(), bytes_.size()), bytes_.begin());
}

std::span<const u8> CartridgeHeader::Bytes(HeaderField field, size_t count) const {
    // MakerCode, at -$10, lands on index 0. The caller must keep field and count within the 80
    // bytes, and the span is valid only as long as this object.
    return std::span(bytes_).subspan(BytesBeforeTitle + static_cast<int>(field), count);
}

u16 CartridgeHeader::Word(HeaderField field) const {
    const auto bytes = Bytes(field, 2);
    return MakeWord(bytes[0], bytes[1]);
}

std::string CartridgeHeader::Text(HeaderField field, size_t count) const {
    const auto text = AsText(Bytes(field, count));
    return std::string(text.substr(0, text.find('\0')));
}

std::string CartridgeHeader::Title() const {
    const std::string title = Text(HeaderField::Title, TitleLength);
    // For a title of nothing but spaces the search gives npos, and npos + 1 wraps to 0, which
    // leaves an empty string.
    return title.substr(0, title.find_last_not_of(' ') + 1);
}

bool CartridgeHeader::TitleBegins(std::string_view text) const {
    return AsText(Bytes(HeaderField::Title, TitleLength)).starts_with(text);
}

int ScoreLoRomHeader(std::span<const u8> image, u32 offset, u32 imageSize) {
    const CartridgeHeader header(image, LoRomHeaderAt + offset);
    int score = ScoreEitherHeader(header);
    if (!Bit(header.Byte(MapByte), 0))
        score += 3;
    if (header.Byte(MapByte) == Sa1MapByte)
        score += 2;
    // An unknown size, passed as 0, earns these points too.
    if (imageSize <= 0x1000000)
        score += 2;
    return score;
}

int ScoreHiRomHeader(std::span<const u8> image, u32 offset, u32 imageSize) {
    const CartridgeHeader header(image, HiRomHeaderAt + offset);
    int score = ScoreEitherHeader(header);
    if (Bit(header.Byte(MapByte), 0))
        score += 2;
    // $23 is odd and has just earned two points as HiROM; this cancels them, while the LoROM score
    // gains two.
    if (header.Byte(MapByte) == Sa1MapByte)
        score -= 2;
    if (header.Byte(LastTitleByte) == ' ')
        score += 2;
    if (imageSize > 0x300000)
        score += 4;
    return score;
}

bool CheckSatelliteHeader(const CartridgeHeader& header) {
    const auto bytes = header.Bytes(Title, 0x1B);
    const u16 date = MakeWord(bytes[0x16], bytes[0x17]);
    const u8 mapMode = bytes[0x18];
    const u8 fileType = bytes[0x19];
    const u8 mark = bytes[0x1A];

    const bool blocksFit = bytes[0x13] == 0x00 || bytes[0x13] == 0xFF;
    const bool startLimitFits = bytes[0x14] == 0 && (bytes[0x15] & 3) == 0;
    // Either all ones, or a word whose low byte holds at most 12 in its upper four bits and
    // nothing in the lower four.
    const bool dateFits = date == 0xFFFF || ((date & 0x040F) == 0 && LowByte(date) <= 0xC0);
    // Leaves $10, $11, $20, $21, $30 and $31.
    const bool mapModeFits = (mapMode & 0xCE) == 0 && (mapMode & 0x30) != 0;
    return blocksFit && startLimitFits && dateFits && mapModeFits && (fileType & 0x4F) == 0 &&
           (mark == ExtendedHeaderMark || mark == 0xFF) && CheckSatelliteTitle(header);
}

std::string SanitizeText(std::string_view text) {
    std::string clean(text);
    for (char& c : clean)
        if (!IsPrintable(c))
            c = '?';
    return clean;
}

} // namespace vorlen
