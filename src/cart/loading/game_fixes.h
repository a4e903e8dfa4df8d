#pragma once

#include "cart/loading/load_report.h"

namespace vorlen {

/// Sets all that a game needs and its header does not announce, and the usual values for every other game. It goes by
/// the title as the header has it, so it runs before the texts are made printable.
void ApplyGameFixes(ReportColour& colour);

} // namespace vorlen
