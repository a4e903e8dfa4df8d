#include "frontend/window/dialog_commands.h"

#include "cart/cheats/cheat_list.h"
#include "frontend/current_game.h"
#include "frontend/front_end_state.h"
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
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;

    ~ModalScope() {
        restoreDisplay_();
        mainWindow->BringToFront();
        ClearForcedPause(PauseModalDialog | PauseInactive);
    }

private:
    std::function<void()> restoreDisplay_;
};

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
        settings.EnableSpc700 = true;
    }
}

auto SoundFormatOf(const EmulatorSettings& settings) {
    return std::tie(settings.SixteenBitSound, settings.Stereo, settings.PlaybackRate, settings.SoundBufferLength,
                    settings.SoundDriver, settings.SoundMixInterval);
}

} // namespace

void LoadGame() {
    const ModalScope modal;
    // SEAM(dialogs): the Open ROM dialog in place of this chooser
    if (const auto path = ChooseFileToOpen({.Caption = "Open ROM", .StartPath = frontEndState.LastDirectory}))
        OpenGame(*path);
}

void ShowRomInformation() {
    const ModalScope modal;
    // SEAM(dialogs): the ROM information dialog
}

void PlayMovie() {
    const ModalScope modal;
    // SEAM(dialogs): the Open Movie dialog, StartMoviePlayback, and the box for a failure
}

void RecordMovie() {
    const ModalScope modal;
    // SEAM(dialogs): the Create Movie dialog, StartMovieRecording, and the box for a failure
}

void RecordAvi() {
    const ModalScope modal;
    if (const auto path = ChooseFileToSave(
            {.Caption = "Record AVI", .Filter = "AVI File (*.avi);;All files (*)", .DefaultExtension = "avi"}))
        StartAviRecording(*path, mainWindow.get());
}

void ConfigureDisplay() {
    StoreWindowGeometry();
    const ModalScope modal([before = displaySettings.OutputKindChosen] { ApplyDisplaySettings(before); });
    // SEAM(dialogs): the Display Settings dialog
}

void ConfigureJoypads() {
    const ModalScope modal;
    // SEAM(dialogs): the Input Config dialog
}

void ConfigureEmulation() {
    const ModalScope modal;
    // SEAM(dialogs): the Emulation Settings dialog
}

void ConfigureSpc7110Cache() {
    const ModalScope modal;
    // SEAM(dialogs): the SPC7110 Pack Configuration dialog
}

void ConfigureGraphicsPacks() {
    const ModalScope modal;
    // SEAM(dialogs): the Graphics Pack Configuration dialog
}

void ConfigureSound() {
    const ModalScope modal;
    const EmulatorSettings before = emulatorSettings;
    // SEAM(dialogs): the Sound Settings dialog

    if (emulatorSettings.EnableSpc700 != before.EnableSpc700) {
        ApplySoundCpuChoice();
    } else if (SoundFormatOf(emulatorSettings) != SoundFormatOf(before)) {
        if (emulatorSettings.SoundDriver != 0)
            emulatorSettings.SyncSound = 0;
        RequestSoundFormat();
    }
}

void EditCheats() {
    const ModalScope modal;
    RestoreAllCheats();
    // SEAM(dialogs): the cheat editor
    SaveGameCheats();
    ApplyAllCheats();
}

void SearchForCheats() {
    const ModalScope modal;
    // SEAM(dialogs): the Cheat Search dialog
    SaveGameCheats();
}

void ShowAbout() {
    const ModalScope modal;
    // SEAM(dialogs): the About dialog; VersionText is in frontend/version.h
}

} // namespace vorlen
