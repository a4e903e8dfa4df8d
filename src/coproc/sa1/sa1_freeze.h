#pragma once

namespace vorlen {

/// Before a freeze file is written: brings P up to date, and puts what the "SA1" block has no field for into IoShadow.
void SaveSa1State();

/// Rebuilds what follows from the records and IoShadow, once a freeze file has been laid over a reset machine.
void FixSa1AfterSnapshotLoad();

} // namespace vorlen
