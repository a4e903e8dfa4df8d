/*
 * Decides whether a file on disk may be overwritten or removed by comparing it with the bytes last
 * read or written. Those bytes are kept in full, so a change is found by content and not by time
 * stamp. A file that differs from them is moved to a backup name before the new one is written.
 */
#include "base/guarded_file.h"

#include "base/file_io.h"
#include "base/host.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fmt/core.h>

namespace vorlen {
namespace {

bool Holds(const std::string& path, std::span<const u8> bytes) {
    // With this limit a longer file is refused unread; a shorter one fails the comparison.
    const auto found = ReadWholeFile(path, bytes.size());
    return found && std::ranges::equal(*found, bytes);
}

std::string FreeBackupName(const std::string& path) {
    for (int number = 1;; ++number)
        if (std::string name = fmt::format("{}.{}.bak", path, number); !FileExists(name))
            return name;
}

/// Renaming keeps even a file that cannot be read.
bool WriteKeepingTheOld(const std::string& path, std::span<const u8> bytes) {
    std::error_code error;
    const std::string target = std::filesystem::canonical(path, error); // a link goes on leading to the current file
    // If the path could not be resolved, target is empty and is refused here.
    if (!std::filesystem::is_regular_file(target, error) || !CanWrite(target))
        return false;

    const std::string backup = FreeBackupName(target);
    if (std::rename(target.c_str(), backup.c_str()) != 0)
        return false;
    if (!WriteFileSafely(target, bytes)) {
        // The new file could not be written, so the old one gets its name back.
        std::rename(backup.c_str(), target.c_str());
        return false;
    }
    host->ShowStatusMessage(fmt::format("The earlier \"{}\" was kept as \"{}\".", path, backup));
    return true;
}

} // namespace

std::optional<std::vector<u8>> GuardedFile::Read(const std::string& path, size_t limit) {
    // Of a file beyond the limit only the start is kept, which can't match the whole file later.
    seen_ = ReadFileStart(path, limit);
    return seen_;
}

bool GuardedFile::IsUnseen(const std::string& path) const {
    return FileExists(path) && !(seen_ && Holds(path, *seen_));
}

bool GuardedFile::Write(const std::string& path, std::span<const u8> bytes) {
    // Equal contents are checked first, so even an unseen file needs no backup then.
    const bool written =
        Holds(path, bytes) || (IsUnseen(path) ? WriteKeepingTheOld(path, bytes) : WriteFileSafely(path, bytes));
    if (written)
        seen_.emplace(bytes.begin(), bytes.end());
    return written;
}

bool GuardedFile::Remove(const std::string& path) const {
    return !FileExists(path) || IsUnseen(path) || (CanWrite(path) && std::remove(path.c_str()) == 0);
}

} // namespace vorlen
