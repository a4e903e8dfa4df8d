/*
 * Runs each modal dialog inside a ModalScope, which holds the game, and then acts on the dialog's
 * answer before the scope ends. Dialogs that return a value give an empty one when nothing was
 * chosen, and the command then does nothing more. The settings dialogs instead change the shared
 * settings in place, so ConfigureSound and ConfigureDisplay keep the earlier values to see or pass
 * on what changed.
 */
#include "frontend/window/dialog_commands.h"

#include "cart/cheats/cheat_list.h"
#include "cart/saves/movie.h"
#include "frontend/current_game.h"
#include "frontend/dialogs/dialogs.h"
#include "frontend/front_end_state.h"
#include "frontend/main_loop.h"
#include "frontend/sound/sound_output.h"
#include "frontend/video/avi_capture.h"
#include "frontend/video/display.h"
#include "frontend/window/main_window.h"
#include "platform/message_boxes.h"

#include <tuple>

namespace vorlen {
namespace {

/// For as long as it lives the game is held and the display has made room for a dialog.
class ModalScope {
public:
    explicit ModalScope(std::function<void()> restoreDisplay = RestoreAfterModalDialog)
        : restoreDisplay_(std::move(restoreDisplay)) {
        PrepareForModalDialog();
        SetForcedPause(PauseModalDialog);
    }
    // A copy would restore the display and lift the pause a second time.
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;

    ~ModalScope() {
        restoreDisplay_();
        mainWindow->BringToFront();
        // The main window sets PauseInactive when a dialog takes the activation from it, so that
        // is lifted here along with the dialog's own pause. It comes last, so the game stays held
        // until the display is restored.
        ClearForcedPause(PauseModalDialog | PauseInactive);
    }

private:
    std::function<void()> restoreDisplay_;
};

// Expects EnableSpc700 to hold the new choice already. Switching on takes effect at once only
// without a game; otherwise ApuEnabled is left alone and the user is told to reset. Switching off
// needs a yes.
void ApplySoundCpuChoice() {
    constexpr std::string_view Caption = "Vorlen: Sound CPU Question";
    EmulatorSettings& settings = emulatorSettings;

    if (settings.EnableSpc700 && settings.NoRom) {
        settings.ApuEnabled = true;
    } else if (settings.EnableSpc700) {
        ShowMessageBox(MessageIcon::Information, Caption,
                       "You will need to reset your game or load another one\n"
                       "before enabling the sound CPU will take effect.");
    } else if (AskYesNoBox(Caption, "Disabling the sound CPU emulation will help to improve\n"
                                    "emulation speed but you will not hear any sound effects\n"
                                    "or music. If you later want to re-enable the sound CPU\n"
                                    "emulation you will need to reset your game before it will\n"
                                    "take effect.\n\n"
                                    "Are you sure this is what you want?")) {
        settings.ApuEnabled = false;
        RequestSoundFormat();
    } else {
        // The answer was no, so the choice made in the dialog is taken back.
        settings.EnableSpc700 = true;
    }
}

// The tuple holds references, not copies, so the settings passed in must outlive it. Two such
// tuples compare the current values field by field.
auto SoundFormatOf(const EmulatorSettings& settings) {
    return std::tie(settings.SixteenBitSound, settings.Stereo, settings.PlaybackRate, settings.SoundBufferLength,
                    settings.SoundDriver, settings.SoundMixInterval);
}

std::string_view DescribeMovieFailure(StateResult result) {
    switch (result) {
    case StateResult::FileError: return "File not found.";
    case StateResult::WrongVersion: return "File is wrong version.";
    case StateResult::WrongFormat: return "File is wrong format.";
    default: return "Could not open movie file.";
    }
}

/// A movie that starts has put the machine in another state, so a halted game has a new stop to show.
void FollowMovieStart(StateResult result) {
    if (result == StateResult::Success)
        ForgetShownStop();
    else
        ShowMessageBox(MessageIcon::None, "Vorlen: Information", DescribeMovieFailure(result));
}

/// The dialogs open without a game, to look at a movie's file. A movie is input for a game, though, and without one a
/// recording would be of an empty machine and playback would drive nothing.
bool MayStartMovie() {
    if (emulatorSettings.NoRom)
        ShowMessageBox(MessageIcon::None, "Vorlen: Information",
                       "A movie can be played or recorded only while a game is loaded.");
    return !emulatorSettings.NoRom;
}

} // namespace

void LoadGame() {
    const ModalScope modal;
    if (const auto path = RunOpenRomDialog())
        OpenGame(*path);
}

void ShowRomInformation() {
    const ModalScope modal;
    RunRomInfoDialog();
}

void PlayMovie() {
    const ModalScope modal;
    // The test for a game comes second, so a cancelled dialog brings no message.
    if (const auto movie = RunOpenMovieDialog(); movie && MayStartMovie())
        FollowMovieStart(StartMoviePlayback(movie->Path, movie->ReadOnly));
}

void RecordMovie() {
    const ModalScope modal;
    if (const auto movie = RunCreateMovieDialog(); movie && MayStartMovie())
        FollowMovieStart(StartMovieRecording(movie->Path, movie->ControllerMask, movie->Options, movie->Metadata));
}

void RecordAvi() {
    const ModalScope modal;
    if (const auto path = ChooseFileToSave(
            {.Caption = "Record AVI", .Filter = "AVI File (*.avi);;All files (*)", .DefaultExtension = "avi"}))
        StartAviRecording(*path, mainWindow.get());
}

void ConfigureDisplay() {
    // This has to precede the scope, whose constructor changes the display to make room for the
    // dialog.
    StoreWindowGeometry();
    // The output kind is captured now, before the dialog can change it, and handed over when the
    // scope ends.
    const ModalScope modal([before = displaySettings.OutputKindChosen] { ApplyDisplaySettings(before); });
    RunDisplaySettingsDialog();
}

void ConfigureJoypads() {
    const ModalScope modal;
    RunInputConfigDialog();
}

void ConfigureEmulation() {
    const ModalScope modal;
    RunEmulationSettingsDialog();
}

void ConfigureSpc7110Cache() {
    const ModalScope modal;
    RunSpc7110CacheDialog();
}

void ConfigureGraphicsPacks() {
    const ModalScope modal;
    RunGraphicsPackDialog();
}

void ConfigureSound() {
    const ModalScope modal;
    // A full copy, since the dialog writes straight into emulatorSettings.
    const EmulatorSettings before = emulatorSettings;
    RunSoundSettingsDialog();

    if (emulatorSettings.EnableSpc700 != before.EnableSpc700) {
        ApplySoundCpuChoice();
    } else if (SoundFormatOf(emulatorSettings) != SoundFormatOf(before)) {
        // Sound sync is kept for driver 0 alone, and is dropped before the new format is requested
        // so that the request sees the final settings.
        if (emulatorSettings.SoundDriver != 0)
            emulatorSettings.SyncSound = 0;
        RequestSoundFormat();
    }
}

void EditCheats() {
    const ModalScope modal;
    // The patches are taken out while the list still describes them. After the dialog the list may
    // have other entries, and those are saved and applied.
    RestoreAllCheats();
    RunCheatEditorDialog();
    SaveGameCheats();
    ApplyAllCheats();
}

void SearchForCheats() {
    const ModalScope modal;
    RunCheatSearchDialog();
    SaveGameCheats();
    ApplyAllCheats();
}

void ShowAbout() {
    const ModalScope modal;
    RunAboutDialog();
}

} // namespace vorlen
