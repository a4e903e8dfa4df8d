#include "platform/sound_device.h"

#include <SDL.h>
#include <algorithm>
#include <bit>

namespace vorlen {
namespace {

/// The device takes about this much at a time.
constexpr u32 PeriodMilliseconds = 8;
/// How late the owner may be, less one period, before a gap is heard.
constexpr u32 QueueMilliseconds = 48;

/// SDL converts for a device that lacks the format, so the one asked for is always the one in use.
SDL_AudioDeviceID OpenDefaultDevice(const PcmFormat& format) {
    SDL_AudioSpec wanted{};
    wanted.freq = static_cast<int>(format.Rate);
    wanted.format = format.SixteenBit ? AUDIO_S16SYS : AUDIO_U8;
    wanted.channels = static_cast<u8>(format.Channels());
    wanted.samples = static_cast<u16>(std::bit_ceil(format.Rate * PeriodMilliseconds / 1000));
    return SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
}

} // namespace

bool StartSoundSystem() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    // A driver may start although it has no device behind it.
    const SDL_AudioDeviceID device = OpenDefaultDevice({.Rate = 48000});
    if (device == 0) {
        StopSoundSystem();
        return false;
    }
    SDL_CloseAudioDevice(device);
    return true;
}

void StopSoundSystem() { SDL_QuitSubSystem(SDL_INIT_AUDIO); }

std::unique_ptr<SoundDevice> SoundDevice::Open(const PcmFormat& format, size_t ringBytes) {
    const SDL_AudioDeviceID device = OpenDefaultDevice(format);
    return std::unique_ptr<SoundDevice>(device == 0 ? nullptr : new SoundDevice(device, format, ringBytes));
}

SoundDevice::SoundDevice(u32 device, const PcmFormat& format, size_t ringBytes)
    : device_(device), blockAlign_(format.BlockAlign()),
      queueBytes_(format.Rate * QueueMilliseconds / 1000 * blockAlign_), ring_(ringBytes, format.Silence()) {
    SDL_PauseAudioDevice(device_, 0);
}

SoundDevice::~SoundDevice() { SDL_CloseAudioDevice(device_); }

bool SoundDevice::Play(size_t limit) {
    const size_t room = queueBytes_ - std::min<size_t>(SDL_GetQueuedAudioSize(device_), queueBytes_);
    const size_t count = std::min({room, limit, ring_.size() - cursor_}) / blockAlign_ * blockAlign_;
    if (count == 0 || SDL_QueueAudio(device_, &ring_[cursor_], static_cast<u32>(count)) != 0)
        return false;
    cursor_ = (cursor_ + count) % ring_.size();
    return true;
}

} // namespace vorlen
