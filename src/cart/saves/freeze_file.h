#pragma once

#include "base/types.h"
#include "cart/saves/state_result.h"

#include <span>
#include <string>

// The whole machine in a file. Saving and loading are for between two calls of RunCpuFrame, and tell how they went on
// the message line.
namespace vorlen {

bool SaveFreezeFile(const std::string& path);

/// Takes the current, the old and the foreign format. A file that is refused, or missing, changes nothing.
bool LoadFreezeFile(const std::string& path);

/// The same for contents that are in memory and not compressed. `name` is what the messages call them.
StateResult ReadFreezeStream(std::span<const u8> bytes, std::string_view name);

} // namespace vorlen
