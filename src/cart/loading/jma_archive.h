#pragma once

#include "base/types.h"

#include <ctime>
#include <span>
#include <string>
#include <vector>

namespace vorlen {

/// What JmaReader throws.
enum class JmaError : u8 {
    BadArchive = 3,
    UnsupportedVersion = 4,
    DecodeFailed = 6,
};

struct JmaMember {
    std::string Name;
    std::string Comment;
    u32 Size = 0;
    u32 Crc32 = 0; ///< not checked: each chunk has a CRC of its own
    std::time_t Modified = 0;
    u64 Start = 0; ///< in the stream that all the members' data form
};

/// A JMA archive held in memory: the members' data run together, cut into chunks that are each compressed with LZMA,
/// and followed by the file table.
class JmaReader {
public:
    explicit JmaReader(std::span<const u8> archive);

    const std::vector<JmaMember>& JmaListFiles() const { return members_; }
    /// The caller judges the member's size first. Nothing else that is allocated grows with the archive's claims.
    std::vector<u8> JmaExtractFile(const JmaMember& member) const;

private:
    void JmaReadFileTable(std::span<const u8> table);

    u32 chunkSize_ = 0; ///< uncompressed; 0 makes the whole stream one chunk
    std::span<const u8> chunks_;
    std::vector<JmaMember> members_;
};

/// The first of the largest members of at most `limit` bytes. Empty if there is none or the archive is damaged.
std::vector<u8> LoadLargestJmaMember(std::span<const u8> archive, size_t limit);

} // namespace vorlen
