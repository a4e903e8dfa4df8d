#pragma once

namespace vorlen {

/// Keeps the mixer, which may run on another thread, away from the DSP's registers and the synthesiser's records for
/// as long as it lives. It is taken for a register access, a mix or a reset, never for an instruction, and may nest.
class SynthesisLock {
public:
    SynthesisLock();
    SynthesisLock(const SynthesisLock&) = delete;
    SynthesisLock& operator=(const SynthesisLock&) = delete;
    ~SynthesisLock();
};

} // namespace vorlen
