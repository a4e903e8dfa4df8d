/*
 * Wraps one process-wide recursive mutex, which a thread that already holds it may lock again.
 */
#include "sound/dsp/synthesis_lock.h"

#include <mutex>

namespace vorlen {
namespace {

std::recursive_mutex synthesisMutex;

} // namespace

SynthesisLock::SynthesisLock() { synthesisMutex.lock(); }
SynthesisLock::~SynthesisLock() { synthesisMutex.unlock(); }

} // namespace vorlen
