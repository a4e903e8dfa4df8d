#pragma once

#include "base/types.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The file around a freeze image. A path without an extension means slot 0.
namespace vorlen {

/// The image in a freeze file, which need not be compressed. Nothing if the file cannot be opened; no bytes, which is
/// no format's image, if its gzip stream is damaged.
std::optional<std::vector<u8>> OpenFreezeFile(const std::string& path);

/// Compresses an image and writes it safely. A failure is told on the message line.
bool WriteFreezeFile(const std::string& path, std::span<const u8> image);

/// What follows the last '/' or, without one, the last '\'.
std::string_view FileNamePart(std::string_view path);

/// The ROM that an image was made with has another name than the loaded one.
bool IsAnotherGame(std::string_view romPath);
/// Says so on the message line, if it has.
void WarnIfOfAnotherGame(std::string_view romPath);

} // namespace vorlen
