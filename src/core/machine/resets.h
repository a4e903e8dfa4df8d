#pragma once

namespace vorlen {

/// The console's reset button.
void SoftResetMachine();
/// Power on. Neither reset touches S-RAM or the image.
void HardResetMachine();

} // namespace vorlen
