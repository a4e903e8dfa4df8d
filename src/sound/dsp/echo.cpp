#include "sound/dsp/echo.h"

#include "sound/dsp/synth_state.h"

#include <algorithm>

namespace vorlen {
namespace {

/// Feedback through a filter with gain grows without end. This is 32 times full scale, and as much as the filter's
/// and the volumes' products can take in 32 bits.
constexpr s32 LoudestEcho = (1 << 20) - 1;

constexpr u32 HistoryValues = 2 * FirTapCount;

std::array<s32, EchoBufferValues> echoBuffer;

// The newest value is at firHistoryIndex and older ones follow. Each is held twice, so that no read has to wrap.
std::array<s32, 2 * HistoryValues> firHistory;
u32 firHistoryIndex;

template <int Channels>
s32 Filter(s32 value) {
    firHistoryIndex = (firHistoryIndex - 1) % HistoryValues;
    firHistory[firHistoryIndex] = firHistory[firHistoryIndex + HistoryValues] = value;
    const auto history = std::span(firHistory).subspan(firHistoryIndex);
    s32 sum = 0;
#pragma GCC unroll 8
    for (size_t tap = 0; tap < FirTapCount; ++tap)
        sum += soundMixState.FirTaps[tap] * history[tap * Channels];
    return sum / 128;
}

} // namespace

void ClearEcho() {
    echoBuffer = {};
    firHistory = {};
}

template <int Channels>
void MixWithEcho(std::span<s32> mix, std::span<const s32> echoed) {
    const SoundMixState state = soundMixState;
    const s32 feedback = soundSynthState.EchoFeedback;
    const s32 size = soundSynthState.EchoSize;
    s32 position = soundSynthState.EchoPos;
    for (size_t i = 0; i < mix.size(); ++i) {
        s32& slot = echoBuffer[position];
        const s32 echo = state.FirPassThrough ? slot : Filter<Channels>(slot);
        slot = std::clamp(feedback * echo / 128 + echoed[i], -LoudestEcho, LoudestEcho);
        if (++position >= size)
            position = 0;
        mix[i] = state.MasterVolume[i % Channels] * (mix[i] + echoed[i]) + state.EchoVolume[i % Channels] * echo;
    }
    soundSynthState.EchoPos = position;
}

template void MixWithEcho<1>(std::span<s32>, std::span<const s32>);
template void MixWithEcho<2>(std::span<s32>, std::span<const s32>);

} // namespace vorlen
