#pragma once

#include "base/types.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vorlen {

constexpr size_t LargestFile = size_t{256} << 20;

/// The first `limit` bytes of a regular file, or nothing if it cannot be read.
std::optional<std::vector<u8>> ReadFileStart(const std::string& path, size_t limit);

/// A whole regular file, or nothing if it cannot be read or is longer than `limit`.
std::optional<std::vector<u8>> ReadWholeFile(const std::string& path, size_t limit = LargestFile);

/// Replaces a file so that a crash or a full disk leaves the old contents or the new, never a part of them.
/// A symbolic link is followed, the file keeps its permissions, and a write-protected file is not replaced.
[[nodiscard]] bool WriteFileSafely(const std::string& path, std::span<const u8> bytes);
[[nodiscard]] bool WriteFileSafely(const std::string& path, std::string_view text);

/// For a file that may be written as the program ends, when there is no window left to say so in.
void ReportFailedWrite(const std::string& path);

bool FileExists(const std::string& path);
/// Whether a file or folder exists and may be written to.
bool CanWrite(const std::string& path);

/// The path of the existing file whose name is that of `path` in either letter case. The exact name is preferred.
std::optional<std::string> FindFileIgnoringCase(const std::string& path);

} // namespace vorlen
