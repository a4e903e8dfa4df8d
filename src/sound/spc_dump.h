#pragma once

#include <string>

namespace vorlen {

/// Set to have a numbered ".spc" file written when the game next starts a note. Cleared as the dump is taken.
inline bool spcDumpRequest = false;

/// Saves the sound unit as a file that SPC players load.
[[nodiscard]] bool WriteSpcDump(const std::string& path);

/// Serves spcDumpRequest, and tells the user if it cannot.
void TakeRequestedSpcDump();

} // namespace vorlen
