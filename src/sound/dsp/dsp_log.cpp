/*
 * Turns writes to DSP registers into readable lines and appends them to a log, with the line
 * counter in front. LogSoundDspWrite first asks DescribeWrite, which covers registers worth a line
 * even when the value repeats, and turns to DescribeChange only if that returned nothing and the
 * value is new. An empty string means that there is nothing to log.
 */
#include "sound/dsp/dsp_log.h"

#include "base/bits.h"
#include "base/emulator_settings.h"
#include "base/game_files.h"
#include "base/trace_file.h"
#include "core/cpu/cpu_state.h"
#include "sound/dsp/dsp_registers.h"
#include "sound/dsp/synth_state.h"
#include "sound/sound_unit.h"

#include <fmt/core.h>

namespace vorlen {
namespace {

TraceFile logFile;

/// The voices that are or were on, with a mark on those that have just been switched.
std::string VoiceMarks(u8 previous, u8 value, std::string_view steadyMark) {
    // Going from $05 to $06 with a comma as the steady mark gives "0(off),1(on),2,": voice 0 was
    // dropped, voice 1 added and voice 2 kept.
    std::string marks;
    for (int voice = 0; voice < VoiceCount; ++voice) {
        if (Bit(previous & value, voice))
            marks += fmt::format("{}{}", voice, steadyMark);
        else if (Bit(previous | value, voice))
            marks += fmt::format("{}({}),", voice, Bit(value, voice) ? "on" : "off");
    }
    return marks;
}

// Passing the same bits as old and new makes each set voice a steady one, so $03 gives "0,1," with
// no on or off.
std::string VoiceList(u8 voices) { return VoiceMarks(voices, voices, ","); }

/// The line of a register that is logged at every write, or nothing.
std::string DescribeWrite(u8 index, u8 value) {
    switch (index) {
    // Writing zero keys nothing on and gets no line from here, whereas a zero written to the
    // key-off register is still logged, with an empty list.
    case DspKon: return value == 0 ? "" : "Key on:" + VoiceList(value);
    case DspKoff: return "Key off:" + VoiceList(value);
    // Reset hides mute when both bits are set.
    case DspFlg: return value & FlgReset ? "DSP reset" : value & FlgMute ? "Mute sound" : "";
    case DspEndx: return "Reset ENDX";
    case DspDir: return fmt::format("Sample directory to: {:02x}", value);
    default: break;
    }
    // In a voice's registers the high digit of the index is the voice and the low digit the field,
    // so $32 is field 2 of voice 3.
    const int voice = index >> 4;
    // Volumes are signed, so $C0 is shown as -64; the pitch bytes are printed unsigned.
    const int signedValue = static_cast<s8>(value);
    switch (index & 0x0F) {
    case DspVolL: return fmt::format("{} volume left: {}", voice, signedValue);
    case DspVolR: return fmt::format("{} volume right: {}", voice, signedValue);
    case DspPitchL: return fmt::format("{} freq low: {}", voice, value);
    case DspPitchH: return fmt::format("{} freq high: {}", voice, value);
    default: return "";
    }
}

/// The line of a register that is logged when it changes, or nothing.
std::string DescribeChange(u8 index, u8 previous, u8 value) {
    const int signedValue = static_cast<s8>(value);
    switch (index) {
    case DspMvolL: return fmt::format("Master volume left:{}", signedValue);
    case DspMvolR: return fmt::format("Master volume right:{}", signedValue);
    case DspEvolL: return fmt::format("Echo volume left:{}", signedValue);
    case DspEvolR: return fmt::format("Echo volume right:{}", signedValue);
    // With an empty mark, steady voices run together: $03 to $07 reads "012(on),", where the noise
    // line below would read "0,1,2(on),".
    case DspPmon: return "FreqMod:" + VoiceMarks(previous, value, "");
    case DspNon: return "Noise:" + VoiceMarks(previous, value, ",");
    case DspEon: return "Echo:" + VoiceMarks(previous, value, "");
    default: break;
    }
    const int voice = index >> 4;
    switch (index & 0x0F) {
    case DspSrcn: return fmt::format("{} sample number: {}", voice, value);
    case DspAdsr1: return fmt::format("{} adsr1: {:02x}", voice, value);
    case DspAdsr2: return fmt::format("{} adsr2: {:02x}", voice, value);
    case DspGain: return fmt::format("{} gain: {:02x}", voice, value);
    default: return "";
    }
}

} // namespace

void SetSoundDspLog(bool on) {
    // The setting is what LogHdmaToSoundPorts tests, so it changes together with the file.
    // Switching on again while the log is open leaves the file alone.
    emulatorSettings.TraceSoundDsp = on;
    if (!on)
        logFile.Close();
    else if (!logFile.IsOpen())
        logFile.Open(MakeRomFileName(".dsp.log"));
}

void FlushSoundDspLog() { logFile.Flush(); }

void LogSoundDspWrite(u8 index, u8 previous, u8 value) {
    std::string line = DescribeWrite(index, value);
    // Writing the same volume twice therefore gives two lines, but the same gain twice gives at
    // most one.
    if (line.empty() && value != previous)
        line = DescribeChange(index, previous, value);
    if (!line.empty())
        logFile.WriteLine(fmt::format("[{}] {}", cpuExecState.LineCounter, line));
}

void LogHdmaToSoundPorts() {
    // The setting is tested here, whereas LogSoundDspWrite formats and writes without looking at
    // it.
    if (emulatorSettings.TraceSoundDsp)
        logFile.WriteLine("Spooling data!!!");
}

} // namespace vorlen
