#include "cart/loading/rom_loader.h"

#include "base/file_io.h"
#include "base/game_files.h"
#include "base/host.h"
#include "base/overlay_message.h"
#include "base/text.h"
#include "cart/cheats/cheat_list.h"
#include "cart/cheats/rom_patches.h"
#include "cart/loading/cartridge_setup.h"
#include "cart/loading/game_quirks.h"
#include "cart/loading/rom_layout.h"
#include "cart/saves/sram_file.h"
#include "coproc/sdd1/graphics_pack.h"
#include "core/bus/memory_state.h"
#include "core/machine/resets.h"
#include "debugger/hex_freeze.h"
#include "debugger/usage_map.h"

#include <filesystem>
#include <fmt/core.h>

namespace vorlen {
namespace {

constexpr std::string_view ErrorCaption = "Error";

constexpr std::string_view InterleaveQuestion =
    "This ROM appears to be interleaved.\r\nWhile interleaving is unimportant to emulation,\r\n"
    "it is possible that saving this ROM\r\ndeinterleaved may corrupt it.  Continue?";
constexpr std::string_view HeaderQuestion =
    "This ROM appears to have a header.\r\nHeaders are unimportant and serve no purpose to emulation.  Remove?";
constexpr std::string_view DeclinedText =
    "Certain features of this version of Vorlen are designed to be used only with headerless and non-interleaved "
    "ROMs.\r\nThis ROM will not be loaded.";
constexpr std::string_view WriteFailedText =
    "Could not open file for writing.  Make sure it\r\nis not read only or opened by another program";
constexpr std::string_view PatchMisfitText =
    "This ROM's IPS patch would not fit it once it is saved deinterleaved.\r\nThe ROM was not saved.";
constexpr std::string_view ScrambledText =
    "This ROM was deinterleaved on a guess that seems to be wrong.\r\nThe ROM was not saved.";

// Said on the message line, over the cartridge's information, when a cleaned image is not written back. A row of the
// line holds 36 characters.
constexpr std::string_view PatchedKeptText = "ROM not saved: it has an IPS patch.";
constexpr std::string_view ScrambledKeptText = "ROM not saved: no reset vector.";
constexpr std::string_view CopyKeptText = "ROM not saved: \"{}\" is kept.";

// What SaveRomImage needs of the loaded image besides the ROM buffer.
RomOrigin loadedOrigin;
size_t loadedLength = 0;      ///< of the image in the ROM buffer
std::vector<u8> overflowTail; ///< what a file holds past the largest image; no board reaches it

std::string SavePath(const RomOrigin& origin) {
    if (origin.WholeFile)
        return origin.Path;
    // The parts of a lettered series may be ".smc" files themselves.
    return MakeRomFileName(origin.Path, EndsWithIgnoringCase(origin.Path, ".smc") ? "-joined.smc" : ".smc");
}

bool WriteImage(const RomOrigin& origin, std::vector<u8> bytes) {
    // A header stays if it was only guessed at, or if a patch's offsets count it.
    if (origin.HeaderCount == 0 || origin.Patched)
        bytes.insert(bytes.begin(), origin.Header.begin(), origin.Header.end());
    if (WriteFileSafely(SavePath(origin), bytes))
        return true;
    host->ShowMessage(MessageIcon::None, ErrorCaption, WriteFailedText);
    return false;
}

/// Why a cleaned image must not be written back, or nothing if it may be.
std::string WhyFileIsKept(const RomOrigin& origin) {
    // A patch was made for the file as it is, and will be applied to it again at the next load.
    if (origin.Patched)
        return std::string(PatchedKeptText);
    if (origin.Scrambled)
        return std::string(ScrambledKeptText);
    // A copy that an archive or a series was given earlier may have been edited since.
    if (const std::string copy = SavePath(origin); !origin.WholeFile && FileExists(copy))
        return fmt::format(CopyKeptText, std::filesystem::path(copy).filename().string());
    return {};
}

/// The debugger's addresses are those of a clean image, so any other is loaded only if its file may be cleaned. The
/// question is put only where Yes would write the file; `keptBecause` tells why a file that is not is kept.
bool AgreeOnRewrite(const RomImage& image, RomFileRewrite rewrite, std::string& keptBecause) {
    const bool interleaved = image.Interleaved || emulatorSettings.ForceInterleaveGd24;
    if ((!interleaved && image.Origin.HeaderCount == 0) || rewrite == RomFileRewrite::Never)
        return true;
    keptBecause = WhyFileIsKept(image.Origin);
    if (!keptBecause.empty())
        return true;
    if (!host->AskYesNo(MessageIcon::Error, ErrorCaption, interleaved ? InterleaveQuestion : HeaderQuestion)) {
        host->ShowMessage(MessageIcon::Information, ErrorCaption, DeclinedText);
        return false;
    }
    return WriteImage(image.Origin, image.Bytes);
}

void InsertCartridge(const RomImage& image) {
    if (cartridgeUnloadHook)
        cartridgeUnloadHook();
    RemoveAllRomPatches();
    ForgetSramFile();
    hexFreezeRecord = {}; // or the last game's bytes would be written into this one's ROM or saves
    FreeSdd1GraphicsPack();

    // The boards map the whole image, a last bank that it only begins included, so the rest of the buffer must hold
    // nothing of the last game.
    loadedLength = std::min<size_t>(image.Bytes.size(), MaxRomSize);
    const auto end = image.Bytes.begin() + loadedLength;
    std::fill(std::copy(image.Bytes.begin(), end, memoryState.Rom.begin()), memoryState.Rom.end(), u8{0});
    overflowTail.assign(end, image.Bytes.end());
    loadedOrigin = image.Origin;

    gameFiles.RomFilePath = image.Origin.Path;
    memoryState.RomFileSize = image.Origin.FileSize;
    memoryState.HeaderCount = image.Origin.HeaderCount;
    memoryState.CalculatedSize = image.CalculatedSize;
    memoryState.MappedSize = (loadedLength + RomSizeStep - 1) / RomSizeStep * RomSizeStep;
    memoryState.ExtendedFormat = image.ExtendedFormat;
    memoryState.HiRom = image.HiRom;
    memoryState.LoRom = !image.HiRom;
    memoryState.EmptyPage = {};
    gameQuirkFlags = {};
    AllocUsageMap();
    InitCartridge(image.SecondHalfFirst, image.Colour);
}

/// Nothing if the load is refused, and the user has then been told why.
std::optional<RomImage> ObtainImage(const std::string& path, RomFileRewrite rewrite, std::string& keptBecause) {
    RomImage image;
    try {
        image = ArrangeRomImage(OpenRomImage(path), emulatorSettings);
    } catch (const LoadRefusal& refusal) {
        // The message line alone would not do: it is drawn only over a running game.
        SetOverlayMessage(refusal.what());
        host->ShowError(ErrorCaption, refusal.what());
        return std::nullopt;
    }
    if (!image.Notice.empty())
        SetOverlayMessage(std::string(image.Notice));
    if (!AgreeOnRewrite(image, rewrite, keptBecause))
        return std::nullopt;
    return image;
}

/// They were meant for one file. Left over from one that was refused, they could have the next cut or reordered.
void ClearLoadOverrides() {
    EmulatorSettings& settings = emulatorSettings;
    settings.ForceLoRom = settings.ForceHiRom = settings.ForceHeader = settings.ForceNoHeader = false;
    settings.ForceInterleaved = settings.ForceInterleaved2 = settings.ForceNotInterleaved = false;
}

} // namespace

bool LoadRomFile(const std::string& path, RomFileRewrite rewrite) {
    std::string keptBecause;
    const auto image = ObtainImage(path, rewrite, keptBecause);
    ClearLoadOverrides();
    if (!image)
        return false;

    InsertCartridge(*image);
    if (!keptBecause.empty()) // first, so that it stays in sight when the information runs off the screen
        SetOverlayMessage(keptBecause + "\n" + overlayMessage.Text);
    LoadCheatFile(MakeRomFileName(".cht"));
    ApplyRomCheats();
    HardResetMachine();
    return true;
}

bool SaveRomImage() {
    if (gameFiles.RomFilePath.empty())
        return false;
    if (loadedOrigin.Scrambled || (loadedOrigin.Patched && loadedOrigin.Reordered)) {
        host->ShowError(ErrorCaption, loadedOrigin.Scrambled ? ScrambledText : PatchMisfitText);
        return false;
    }
    std::vector<u8> bytes(memoryState.Rom.begin(), memoryState.Rom.begin() + loadedLength);
    UndoRomPatchesIn(bytes);
    bytes.insert(bytes.end(), overflowTail.begin(), overflowTail.end());
    return WriteImage(loadedOrigin, std::move(bytes));
}

} // namespace vorlen
