#pragma once

#include <string>

namespace vorlen {

/// All that is known of the loaded cartridge, a fact to a line.
std::string RomInformationText();

} // namespace vorlen
