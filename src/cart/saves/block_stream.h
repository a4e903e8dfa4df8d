#pragma once

#include "base/byte_writer.h"
#include "cart/saves/state_result.h"

#include <optional>

// The frame that both of our freeze formats share: a signature line, and then blocks that each begin "NAM:000123:".
namespace vorlen::freeze {

void WriteSignature(ByteWriter& writer, std::string_view signature, u32 version);
void WriteBlockHeader(ByteWriter& writer, std::string_view name, size_t length);

/// The blocks of an image, to be taken in their order. They are views into it.
class BlockStream {
public:
    /// Succeeds if the signature is right and whole blocks fill the rest of the image.
    StateResult Open(std::span<const u8> image, std::string_view signature, u32 newestVersion);

    u32 Version() const { return version_; }

    /// The data of the next block. None, and the stream stays where it is, if that has another name.
    std::span<const u8> Take(std::string_view name);

private:
    std::span<const u8> rest_;
    u32 version_ = 0;
};

/// The ROM path in a name block.
std::string_view RomPathIn(std::span<const u8> nameBlock);

} // namespace vorlen::freeze
