#pragma once

#include "base/types.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vorlen {

/// A file that is read when a game is opened and written back later, and that never destroys what it has not seen:
/// a file that could not be read, one that was put there since, or one in a save folder that was chosen since.
class GuardedFile {
public:
    /// As ReadFileStart. A file that is longer than `limit` has not been seen.
    std::optional<std::vector<u8>> Read(const std::string& path, size_t limit);

    /// From now on the file counts as not seen.
    void Forget() { seen_.reset(); }

    /// There is a file, and it is not the one that was last read or written.
    bool IsUnseen(const std::string& path) const;

    /// As WriteFileSafely, but an unseen file is first renamed to "NAME.1.bak", or the next free number, and the host
    /// is told. A file that already holds the bytes is left alone.
    [[nodiscard]] bool Write(const std::string& path, std::span<const u8> bytes);

    /// False if the file could not be removed. An unseen one stays, which is no failure.
    [[nodiscard]] bool Remove(const std::string& path) const;

private:
    std::optional<std::vector<u8>> seen_;
};

} // namespace vorlen
