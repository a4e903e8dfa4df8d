#pragma once

#include "base/types.h"
#include "sound/dsp/synthesis_lock.h"

namespace vorlen::freeze {

/// What every format's load begins and ends with. Make one only once the file has been checked: it resets the
/// machine. The records may then be filled with any values at all before Finish is called.
class StateLoad {
public:
    StateLoad();

    /// Forces the console's records into range and rebuilds what follows from them. The debugger goes on as it was.
    void Finish(bool soundLoaded) const;

private:
    SynthesisLock lock_;
    u32 debuggerFlags_;
    u8 soundTraceFlags_;
};

} // namespace vorlen::freeze
