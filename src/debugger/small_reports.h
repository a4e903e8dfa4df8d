#pragma once

#include "base/types.h"

#include <string>

// The console's quick looks at the machine. Each gives its text, and none changes anything in the machine.
namespace vorlen {

/// "Dump RAM": writes a range of the bus to a file of the game's, and says how that went.
std::string DumpBusRange(u32 address, u32 count);

std::string DescribeVectors();
std::string DescribeSampleAddresses();
std::string DescribeSoundUnit();
std::string DescribeSprites();
std::string DescribePalette();

} // namespace vorlen
