#include "cart/saves/sram_file.h"

#include "base/emulator_settings.h"
#include "base/file_io.h"
#include "base/game_files.h"
#include "base/host.h"
#include "base/overlay_message.h"
#include "cart/loading/cartridge_setup.h"
#include "cart/loading/game_quirks.h"
#include "core/bus/memory_state.h"
#include "core/machine/cpu_timing.h"

#include <algorithm>
#include <fmt/core.h>

namespace vorlen {
namespace {

/// The S-RTC's state follows the S-RAM, in the buffer and in the file.
constexpr u32 SrtcStateSize = 25;

enum class SaveResult { Saved, NoSram, Failed };

/// Super FX and SA-1 boards have RAM for the chip whether or not a battery keeps it.
bool RamIsVolatile() {
    return (emulatorSettings.SuperFx && memoryState.CartridgeType < 0x15) ||
           (emulatorSettings.Sa1 && memoryState.CartridgeType == 0x34);
}

/// The S-RAM as it was last loaded or saved.
std::vector<u8> storedSram;

void NoteSramStored() { storedSram.assign(memoryState.Sram.begin(), memoryState.Sram.begin() + SramSize()); }

/// A chip's RAM is mostly written as plain memory, by either processor, and so without setting SramDirty.
bool HasChipRamChanged() {
    return (emulatorSettings.Sa1 || emulatorSettings.SuperFx) && !RamIsVolatile() &&
           !std::equal(storedSram.begin(), storedSram.end(), memoryState.Sram.begin());
}

SaveResult WriteSram(const std::string& path) {
    if (gameFiles.RomFilePath.empty())
        return SaveResult::NoSram;
    if (RamIsVolatile())
        return SaveResult::Saved;

    // SEAM(chips): SaveSrtcToSram() with the S-RTC; SaveSdd1DataLog() with the S-DD1
    const u32 size = std::min(SramSize() + (emulatorSettings.Srtc ? SrtcStateSize : 0), SramBufferSize);
    if (size == 0)
        return SaveResult::NoSram;
    if (!WriteFileSafely(path, std::span(memoryState.Sram).first(size)))
        return SaveResult::Failed;
    NoteSramStored();
    // SEAM(chips): SaveSpc7110RtcFile() with Spc7110Rtc; its failure is a failure of the save
    return SaveResult::Saved;
}

std::string FailureText(const std::string& path) { return fmt::format("Could not save the S-RAM to \"{}\".", path); }

} // namespace

bool LoadSramFile(const std::string& path) {
    std::ranges::fill(memoryState.Sram, gameQuirkFlags.SramFillByte);
    NoteSramStored();
    // SEAM(chips): LoadSdd1DataLog() with the S-DD1
    if (SramSize() == 0)
        return true;

    // SEAM(chips): ResetSrtc()
    const auto file = ReadFileStart(path, SramBufferSize + CopierHeaderSize + 1);
    if (!file)
        return false;
    const auto bytes = std::span(*file).subspan(file->size() == SramSize() + CopierHeaderSize ? CopierHeaderSize : 0);
    std::copy_n(bytes.begin(), std::min<size_t>(bytes.size(), SramBufferSize), memoryState.Sram.begin());
    NoteSramStored();
    // SEAM(chips): if bytes.size() == SramSize() + SrtcStateSize and that fits the buffer, LoadSrtcFromSram(), with
    // no digit index and mode 0; LoadSpc7110RtcFile() with Spc7110Rtc
    return true;
}

bool SaveSramFile(const std::string& path) {
    const SaveResult result = WriteSram(path);
    if (result == SaveResult::Failed)
        host->ShowError("Error", FailureText(path));
    return result == SaveResult::Saved;
}

void TickSramAutoSave() {
    cpuTiming.SramDirty = cpuTiming.SramDirty || HasChipRamChanged();
    if (!cpuTiming.SramDirty)
        return;
    if (cpuTiming.SramSaveCountdown == 0) {
        cpuTiming.SramSaveCountdown = memoryState.FramesPerSecond * emulatorSettings.AutoSaveDelay;
        cpuTiming.SramDirty = cpuTiming.SramSaveCountdown != 0;
    } else if (--cpuTiming.SramSaveCountdown == 0) {
        // A failure does not stop the game with a box, and the save is tried again after the same delay.
        const std::string path = MakeRomFileName(".srm");
        cpuTiming.SramDirty = WriteSram(path) == SaveResult::Failed;
        if (cpuTiming.SramDirty) {
            host->ShowStatusMessage(FailureText(path));
            SetOverlayMessage(FailureText(path)); // the console is behind the game while it is played
        }
    }
}

} // namespace vorlen
