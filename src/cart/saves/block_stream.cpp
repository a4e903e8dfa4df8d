/*
 * Writes and splits the frame of a freeze image. Open checks the signature line and walks through
 * all blocks once before anything is taken, and Take then hands them out from the front. Nothing
 * is copied, so the image must outlive the stream and the spans it returns.
 */
#include "cart/saves/block_stream.h"

#include "base/text.h"

#include <charconv>
#include <fmt/core.h>

namespace vorlen::freeze {
namespace {

// For "#!vorlen" this is 8 characters, a colon, 4 version digits and the line feed: 8 + 1 + 4 + 1
// = 14.
constexpr size_t SignatureLineSize = 14;
constexpr size_t NameSize = 3;

struct Block {
    std::string_view Name;
    std::span<const u8> Data;
};

/// Takes the block off the front of `bytes`. A length has six digits, or as many more as a long movie needs.
std::optional<Block> SplitOffBlock(std::span<const u8>& bytes) {
    const std::string_view text = AsText(bytes);
    if (text.size() <= NameSize || text[NameSize] != ':')
        return std::nullopt;

    size_t length = 0;
    const char* const digitsEnd = std::from_chars(text.begin() + NameSize + 1, text.end(), length).ptr;
    // In "NAM:000123:" the digits end at index 10, so the header takes 11 bytes and the data
    // starts there.
    const size_t headerSize = digitsEnd - text.begin() + 1;
    // A number too large for size_t leaves `length` at 0 and is refused here too. The end is
    // tested before the colon is read, which also keeps the subtraction from wrapping.
    if (length == 0 || digitsEnd == text.end() || *digitsEnd != ':' || length > text.size() - headerSize)
        return std::nullopt;

    const Block block{text.substr(0, NameSize), bytes.subspan(headerSize, length)};
    bytes = bytes.subspan(headerSize + length);
    return block;
}

} // namespace

void WriteSignature(ByteWriter& writer, std::string_view signature, u32 version) {
    writer.WriteText(fmt::format("{}:{:04}\n", signature, version));
}

void WriteBlockHeader(ByteWriter& writer, std::string_view name, size_t length) {
    writer.WriteText(fmt::format("{}:{:06}:", name, length));
}

StateResult BlockStream::Open(std::span<const u8> image, std::string_view signature, u32 newestVersion) {
    const std::string_view line = AsText(image).substr(0, SignatureLineSize);
    if (line.size() < SignatureLineSize || !line.starts_with(signature))
        return StateResult::WrongFormat;
    std::from_chars(line.begin() + signature.size() + 1, line.end(), version_);
    if (version_ > newestVersion)
        return StateResult::WrongVersion;

    // Some blocks may be absent, so one that is cut short must not pass for one that is not there.
    rest_ = image.subspan(SignatureLineSize);
    for (auto unchecked = rest_; !unchecked.empty();)
        if (!SplitOffBlock(unchecked))
            return StateResult::WrongFormat;
    return StateResult::Success;
}

std::span<const u8> BlockStream::Take(std::string_view name) {
    auto after = rest_;
    const auto block = SplitOffBlock(after);
    if (!block || block->Name != name)
        return {};
    rest_ = after;
    return block->Data;
}

std::string_view RomPathIn(std::span<const u8> nameBlock) {
    const std::string_view text = AsText(nameBlock);
    return text.substr(0, text.find('\0'));
}

} // namespace vorlen::freeze
