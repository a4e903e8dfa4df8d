#pragma once

#include <string>

namespace vorlen {

/// "What's Missing": the features that the game has used since the program started.
std::string DescribeUsedFeatures();

/// "What's Used": the present state of the picture unit and the DMA channels.
std::string DescribeVideoState();

} // namespace vorlen
