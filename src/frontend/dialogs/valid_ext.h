#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// "Valid.Ext" says which files the Open ROM dialog lists: on each line an extension, then Y for an archive or N.
namespace vorlen {

struct ValidExtEntry {
    std::string Extension; ///< without its dot; empty stands for the names that have no dot
    bool Compressed = false;
};

inline std::vector<ValidExtEntry> validExtList;

std::vector<ValidExtEntry> ParseValidExt(std::string_view text);

/// At start-up. Writes the default file into the settings folder if there is none; false if that fails too.
[[nodiscard]] bool ReadValidExt();

/// The first entry that accepts a file's name.
std::optional<ValidExtEntry> MatchValidExt(std::string_view name);

} // namespace vorlen
