#pragma once

#include "base/types.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vorlen {

struct ZipMember {
    std::string Name;
    u64 Size = 0;           ///< uncompressed, as the archive claims
    u64 DirectoryEntry = 0; ///< names need not be unique, so a member is found again by its place
};

/// A zip file that is open for reading.
class ZipArchive {
public:
    explicit ZipArchive(const std::string& path);
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;
    ~ZipArchive();

    /// The file is an archive and all of its directory could be read.
    bool IsValid() const { return valid_; }
    std::span<const ZipMember> Members() const { return members_; }
    const ZipMember* Find(std::string_view name) const;

    /// Nothing if the member is short or fails its CRC. The caller judges its size first.
    std::optional<std::vector<u8>> Read(const ZipMember& member) const;

private:
    bool ReadDirectory();

    void* file_;
    std::vector<ZipMember> members_;
    bool valid_;
};

} // namespace vorlen
