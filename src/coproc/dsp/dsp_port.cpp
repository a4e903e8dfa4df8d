/*
 * Passes reads and writes of the DSP port to the handlers of the chip chosen in the settings. The
 * choice is looked up again on each access, and the optional trace line goes out before the
 * handler runs.
 */
#include "coproc/dsp/dsp_port.h"

#include "base/emulator_settings.h"
#include "base/host.h"
#include "base/overlay_message.h"
#include "coproc/dsp1/dsp1.h"
#include "coproc/dsp2/dsp2.h"
#include "coproc/dsp3/dsp3.h"
#include "coproc/dsp4/dsp4.h"
#include "debugger/feature_usage.h"

#include <fmt/core.h>

namespace vorlen {
namespace {

struct DspPortHandlers {
    void (*Write)(u16 address, u8 value);
    u8 (*Read)(u16 address);
    void (*Reset)();
};

/// In the order of DspChip.
constexpr DspPortHandlers Variants[] = {
    {WriteDsp1Port, ReadDsp1Port, ResetDsp1Port},
    {WriteDsp2Port, ReadDsp2Port, ResetDsp2Port},
    {WriteDsp3Port, ReadDsp3Port, ResetDsp3Port},
    {WriteDsp4Port, ReadDsp4Port, ResetDsp4Port},
};

// DspKind is the index itself, so a new chip needs its row at the matching place.
const DspPortHandlers& ActiveVariant() { return Variants[static_cast<size_t>(emulatorSettings.DspKind)]; }

void LogAccess(std::string_view line) {
    SetOverlayMessage({});
    host->AppendConsoleText(line);
}

} // namespace

u8 TraceDspRead(u32 address) {
    // Keeps the offset and drops the bank: 0x308000 becomes 0x8000.
    const auto offset = static_cast<u16>(address);
    if (emulatorSettings.TraceDsp) [[unlikely]]
        LogAccess(fmt::format("DSP read: 0x{:04X}\r\n", offset));
    return ActiveVariant().Read(offset);
}

void TraceDspWrite(u32 address, u8 value) {
    const auto offset = static_cast<u16>(address);
    featureUsageFlags.UnknownDspWrite = offset;
    if (emulatorSettings.TraceDsp) [[unlikely]]
        LogAccess(fmt::format("DSP write: 0x{:04X}=0x{:02X}\r\n", offset, value));
    ActiveVariant().Write(offset, value);
}

// Resets every variant, so the result does not depend on which one is selected.
void ResetDsp1() {
    for (const DspPortHandlers& variant : Variants)
        variant.Reset();
}

} // namespace vorlen
