#pragma once

#include <string>

namespace vorlen {

/// Appends the Debug Console's report on the volumes, the echo, the noise and each voice.
void DumpSoundDspStatus(std::string& text);

} // namespace vorlen
