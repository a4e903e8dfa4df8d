#pragma once

#include "platform/pcm_format.h"

#include <memory>
#include <span>
#include <vector>

namespace vorlen {

/// Starts the host's sound system and says whether it can play anything.
bool StartSoundSystem();
void StopSoundSystem();

/// A ring of samples that is played in a loop. It belongs to one thread at a time.
///
/// Hosts take their sound in bursts that may be longer than the whole ring, so the cursor is not moved by the host: the
/// owner moves it with Play, and what it passes waits in a short queue. It can then never overtake the writer.
class SoundDevice {
public:
    /// The default device, playing a silent ring, or nothing if it cannot be opened.
    static std::unique_ptr<SoundDevice> Open(const PcmFormat& format, size_t ringBytes);

    SoundDevice(const SoundDevice&) = delete;
    SoundDevice& operator=(const SoundDevice&) = delete;
    ~SoundDevice();

    std::span<u8> Ring() { return ring_; }
    size_t PlayCursor() const { return cursor_; }

    /// Moves the cursor over what the device is ready for, but no more than `limit` bytes. False if it did not move.
    bool Play(size_t limit);

private:
    SoundDevice(u32 device, const PcmFormat& format, size_t ringBytes);

    u32 device_;
    size_t blockAlign_;
    size_t queueBytes_;
    std::vector<u8> ring_;
    size_t cursor_ = 0;
};

} // namespace vorlen
