#pragma once

namespace vorlen {

/// The console's reset button.
void SoftResetMachine();
/// Power on. Neither reset touches S-RAM, the image or the maps.
void HardResetMachine();

} // namespace vorlen
