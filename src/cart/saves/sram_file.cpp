#include "cart/saves/sram_file.h"

#include "base/emulator_settings.h"
#include "base/file_io.h"
#include "base/game_files.h"
#include "base/guarded_file.h"
#include "base/host.h"
#include "base/overlay_message.h"
#include "cart/loading/cartridge_setup.h"
#include "cart/loading/game_quirks.h"
#include "cart/saves/movie.h"
#include "coproc/sdd1/data_log.h"
#include "coproc/spc7110/clock.h"
#include "coproc/srtc/srtc.h"
#include "core/bus/memory_state.h"
#include "core/machine/cpu_timing.h"

#include <algorithm>
#include <fmt/core.h>

namespace vorlen {
namespace {

enum class SaveResult { Saved, NoSram, Failed, ClockFailed };

// Cartridge types
constexpr u8 FirstSuperFxWithBattery = 0x15;
constexpr u8 Sa1WithoutBattery = 0x34;

GuardedFile sramFile;
/// The S-RAM as it was last loaded, saved or replaced. Empty until the game's file has been loaded or saved.
std::vector<u8> knownSram;

/// Super FX and SA-1 boards have RAM for the chip whether or not a battery keeps it.
bool RamIsVolatile() {
    return (emulatorSettings.SuperFx && memoryState.CartridgeType < FirstSuperFxWithBattery) ||
           (emulatorSettings.Sa1 && memoryState.CartridgeType == Sa1WithoutBattery);
}

void NoteSramStored() { knownSram.assign(memoryState.Sram.begin(), memoryState.Sram.begin() + SramSize()); }

bool IsMoviePlaying() { return movieState.Mode == MovieMode::Playing; }

u32 BatteryBackedSize() { return SramSize() + (emulatorSettings.Srtc ? SrtcRecordSize : 0); }

SaveResult WriteSram(const std::string& path, SramSave kind) {
    if (gameFiles.RomFilePath.empty())
        return SaveResult::NoSram;
    if (RamIsVolatile())
        return SaveResult::Saved;

    SaveSrtcToSram();
    if (emulatorSettings.Sdd1)
        SaveSdd1DataLog();
    const u32 size = std::min(BatteryBackedSize(), SramBufferSize);
    if (size == 0)
        return SaveResult::NoSram;
    if (kind == SramSave::Automatic && !HasUnsavedSram() && sramFile.IsUnseen(path))
        return SaveResult::Saved;
    if (!sramFile.Write(path, std::span(memoryState.Sram).first(size)))
        return SaveResult::Failed;
    NoteSramStored();
    if (emulatorSettings.Spc7110Rtc && !SaveSpc7110RtcFile())
        return SaveResult::ClockFailed;
    return SaveResult::Saved;
}

bool IsFailure(SaveResult result) { return result == SaveResult::Failed || result == SaveResult::ClockFailed; }

std::string FailureText(SaveResult result, const std::string& path) {
    if (result == SaveResult::ClockFailed)
        return fmt::format("Could not save the clock to \"{}\".", MakeRomFileName(".rtc"));
    return fmt::format("Could not save the S-RAM to \"{}\".", path);
}

} // namespace

// SramDirty does not tell: a power-on clears it, and chips, the hex editor and some boards write past the handlers
// that set it.
bool HasUnsavedSram() {
    return !RamIsVolatile() && !IsMoviePlaying() &&
           !std::equal(knownSram.begin(), knownSram.end(), memoryState.Sram.begin());
}

bool LoadSramFile(const std::string& path) {
    std::ranges::fill(memoryState.Sram, gameQuirkFlags.SramFillByte);
    NoteSramStored();
    if (emulatorSettings.Sdd1)
        LoadSdd1DataLog();
    if (BatteryBackedSize() == 0)
        return true;

    ResetSrtc();
    const auto file = sramFile.Read(path, SramBufferSize + CopierHeaderSize + 1);
    if (!file) {
        if (FileExists(path))
            host->ShowError("Error", fmt::format("Could not read the S-RAM from \"{}\".", path));
        return SramSize() == 0;
    }
    const auto bytes = std::span(*file).subspan(file->size() == SramSize() + CopierHeaderSize ? CopierHeaderSize : 0);
    std::copy_n(bytes.begin(), std::min<size_t>(bytes.size(), SramBufferSize), memoryState.Sram.begin());
    NoteSramStored();
    if (bytes.size() > BatteryBackedSize())
        sramFile.Forget(); // a save would cut it short, and it may be of a patched game that has more S-RAM
    if (bytes.size() == SramSize() + SrtcRecordSize) {
        LoadSrtcFromSram();
        ClearSrtcIndex();
    }
    if (emulatorSettings.Spc7110Rtc)
        LoadSpc7110RtcFile();
    return true;
}

bool SaveSramFile(const std::string& path, SramSave kind) {
    const SaveResult result = WriteSram(path, kind);
    if (IsFailure(result))
        host->ShowError("Error", FailureText(result, path));
    return result == SaveResult::Saved;
}

void TickSramAutoSave() {
    if (IsMoviePlaying())
        NoteSramReplaced(); // what the game saves now is the movie's, not the player's
    cpuTiming.SramDirty = cpuTiming.SramDirty || HasUnsavedSram();
    if (!cpuTiming.SramDirty)
        return;
    if (cpuTiming.SramSaveCountdown == 0) {
        cpuTiming.SramSaveCountdown = memoryState.FramesPerSecond * emulatorSettings.AutoSaveDelay;
        cpuTiming.SramDirty = cpuTiming.SramSaveCountdown != 0;
    } else if (--cpuTiming.SramSaveCountdown == 0) {
        // A failure does not stop the game with a box, and the save is tried again after the same delay.
        const std::string path = MakeRomFileName(".srm");
        const SaveResult result = WriteSram(path, SramSave::Automatic);
        cpuTiming.SramDirty = IsFailure(result);
        if (cpuTiming.SramDirty) {
            host->ShowStatusMessage(FailureText(result, path));
            SetOverlayMessage(FailureText(result, path)); // the console is behind the game while it is played
        }
    }
}

void ProtectSramFile() {
    if (HasUnsavedSram())
        SaveSramFile(MakeRomFileName(".srm"));
    sramFile.Forget();
}

void NoteSramReplaced() { std::copy_n(memoryState.Sram.begin(), knownSram.size(), knownSram.begin()); }

void ForgetSramFile() {
    sramFile.Forget();
    knownSram.clear();
}

} // namespace vorlen
