// The settings that need no more than a form: emulation, sound and the graphics packs.

#include "base/game_files.h"
#include "base/graphics_pack_settings.h"
#include "frontend/dialogs/dialogs.h"
#include "frontend/dialogs/form.h"
#include "frontend/front_end_state.h"
#include "frontend/playback_rates.h"

#include <bit>

namespace vorlen {
namespace {

EmulatorSettings& settings = emulatorSettings;

// The setter keeps a reference to the option, which must therefore outlive the dialog; the callers
// pass members of the shared settings. As the range starts at 0, the value fits the unsigned
// option unchanged.
QLayout* Amount(FormDialog& dialog, u32& option, int most, const char* unit) {
    return Row(
        {dialog.Spin(0, most, static_cast<int>(option), [&option](int value) { option = value; }), Label(unit), Gap});
}

/// The entries of a list, each made by putting a number into the pattern.
QStringList Numbered(const QString& pattern, int count, int (*numberAt)(int index)) {
    QStringList entries;
    // The numbers come from a plain function pointer, so only lambdas without captures fit. A
    // count of 7 with 10 << index gives 10, 20, 40 and so on up to 640.
    for (int index = 0; index < count; ++index)
        entries.push_back(pattern.arg(numberAt(index)));
    return entries;
}

QComboBox* PlaybackRateList(FormDialog& dialog) {
    // The division drops the fraction, so 44100 is listed as 44 KHz.
    QStringList rates = Numbered("%1 KHz", PlaybackRates.size(),
                                 [](int index) { return static_cast<int>(PlaybackRates[index] / 1000); });
    // The first rate stands for silence, so its number is replaced. The entry itself stays, which
    // keeps the list's indices equal to those of PlaybackRates.
    rates.front() = "<No Sound>";
    // A stored 44000 is looked up as 44100. A rate that is not in the table selects entry 0, the
    // one without sound.
    const auto rate = std::ranges::find(PlaybackRates, settings.PlaybackRate == 44000 ? 44100 : settings.PlaybackRate);
    return dialog.List(rates, rate == PlaybackRates.end() ? 0 : static_cast<int>(rate - PlaybackRates.begin()),
                       [](int index) { settings.PlaybackRate = PlaybackRates[index]; });
}

// The controls are members whose initialisers call Check() and List(), which works because the
// FormDialog base is complete before any member is built. All but sampleCache_ start from the
// present settings. Show() then connects the controls that govern others and lays everything out.
// EnableControls() works out what is greyed from the current state of the controls alone, so it
// can be called again after any change.
class SoundSettingsDialog : public FormDialog {
public:
    SoundSettingsDialog() : FormDialog({.Caption = "Sound Settings", .Picture = "Ostwal.bmp"}) {}

    void Show() {
        // The box starts out greyed, and EnableControls() leaves it alone. Only a click that turns
        // the sound CPU on while the other decoding method is off enables it; a click on that
        // method, either way, greys it again.
        sampleCache_->setEnabled(false);
        // Needed once by hand, since the handlers below run only after something changes.
        EnableControls();
        connect(driver_, &QComboBox::currentIndexChanged, [this] { EnableControls(); });
        OnClick(stereo_, [this] { EnableControls(); });
        OnClick(soundCpu_, [this] {
            EnableControls();
            sampleCache_->setEnabled(soundCpu_->isChecked() && !altDecoder_->isChecked());
        });
        OnClick(altDecoder_, [this] { sampleCache_->setEnabled(false); });

        // In Qt an ampersand marks a label's shortcut letter. No letter is used twice among the
        // labels of this class, so a new control needs one that is still free.
        QLayout* const lists = Fields({{"Sound Dri&ver:", driver_},
                                       {"&Playback Rate:", rate_},
                                       {"Mix Interval:", mixInterval_},
                                       {"&Buffer Length:", bufferLength_}});
        Run({Group("Sound CPU", Column({soundCpu_, Fields({{"CPU &wait skip style", skipStyle_}})})),
             Group("Output", SideBySide({lists, Column({sixteenBit_, stereo_, reverse_, mute_})})),
             Group("Synthesis", SideBySide({Column({interpolate_, altDecoder_, sync_, envelopeHeight_}),
                                            Column({echo_, masterVolume_, sampleCache_, Gap})})),
             OkAndCancel()});
    }

private:
    // Greying a control leaves its value as it is, so the choice is still there when the control
    // is enabled again. The skip style goes against the rest: it can be changed only while the
    // sound CPU is not emulated.
    void EnableControls() {
        const bool cpu = soundCpu_->isChecked();
        skipStyle_->setEnabled(!cpu);
        // The element type is spelt out because the controls are of different classes, from which
        // a bare list could not deduce a common one.
        for (QWidget* const control :
             std::initializer_list<QWidget*>{driver_, rate_, sixteenBit_, stereo_, mute_, interpolate_, altDecoder_,
                                             envelopeHeight_, echo_, masterVolume_})
            control->setEnabled(cpu);
        // These three also need the first driver of the list to be selected.
        for (QWidget* const control : std::initializer_list<QWidget*>{mixInterval_, bufferLength_, sync_})
            control->setEnabled(cpu && driver_->currentIndex() == 0);
        reverse_->setEnabled(cpu && stereo_->isChecked());
    }

    QCheckBox* soundCpu_ = Check("Emulate the Sound &CPU", settings.EnableSpc700);
    // The labels count from 1 and the setting from 0, so style #1 is stored as 0.
    QComboBox* skipStyle_ = List(Numbered("Skip style #%1", 5, [](int index) { return index + 1; }),
                                 settings.SoundSkipMethod, [](int index) { settings.SoundSkipMethod = index; });

    QComboBox* driver_ = List({"Vorlen DirectSound"}, static_cast<int>(settings.SoundDriver),
                              [](int index) { settings.SoundDriver = index; });
    QComboBox* rate_ = PlaybackRateList(*this);
    // Entry 0 is 10 ms and entry 14 is 150 ms. In the other direction, a stored 30 gives 30 / 10 -
    // 1, entry 2; a stored 35 lands there too, since the division drops the rest.
    QComboBox* mixInterval_ = List(Numbered("%1 ms", 15, [](int index) { return index * 10 + 10; }),
                                   static_cast<int>(settings.SoundMixInterval / 10) - 1,
                                   [](int index) { settings.SoundMixInterval = index * 10 + 10; });
    // The setting holds a power of two and the list shows ten times that: a stored 8 has three
    // trailing zero bits and selects entry 3, 80 ms. A value that is not a power of two, 0
    // included, selects the first entry.
    QComboBox* bufferLength_ =
        List(Numbered("%1 ms", 7, [](int index) { return 10 << index; }),
             std::has_single_bit(settings.SoundBufferLength) ? std::countr_zero(settings.SoundBufferLength) : 0,
             [](int index) { settings.SoundBufferLength = 1 << index; });
    QCheckBox* sixteenBit_ = Check("&16-Bit Playback", settings.SixteenBitSound);
    QCheckBox* stereo_ = Check("&Stereo", settings.Stereo);
    QCheckBox* reverse_ = Check("&Reverse Stereo", settings.ReverseStereo);
    QCheckBox* mute_ = Check("&Mute Sound", settings.MuteSound);

    QCheckBox* interpolate_ = Check("Linear &Interpolation of Sample Data", settings.InterpolatedSound);
    // The setting is a number, so any value but 0 shows as checked, and the setter makes it 0 or
    // 1.
    QCheckBox* altDecoder_ = Check("Crestovar's sample &decoding method", settings.AltSampleDecode != 0,
                                   [](bool on) { settings.AltSampleDecode = on; });
    QCheckBox* sync_ =
        Check("S&ync Samples with the Sound CPU", settings.SyncSound != 0, [](bool on) { settings.SyncSound = on; });
    QCheckBox* envelopeHeight_ = Check("Envelope &Height Reading", settings.SoundEnvelopeHeightReading);
    // The setting says the opposite of the label, so it is inverted both on the way in and on the
    // way out. The master volume below works alike.
    QCheckBox* echo_ = Check("&Echo", !settings.DisableEcho, [](bool on) { settings.DisableEcho = !on; });
    QCheckBox* masterVolume_ =
        Check("Master Vo&lume", !settings.DisableMasterVolume, [](bool on) { settings.DisableMasterVolume = !on; });
    QCheckBox* sampleCache_ = new QCheckBox("Cache Samples"); ///< stands for no setting
};

struct PackFolder {
    const char* Label;
    // A pointer to member names the string without needing an object, which lets the table be a
    // constant. RunGraphicsPackDialog() applies it to graphicsPackSettings.
    std::string GraphicsPackSettings::*Folder;
    const char* Game; ///< in the title of the folder picker
};

constexpr PackFolder PackFolders[] = {
    {"Star Ocean", &GraphicsPackSettings::StarOcean, "Star Ocean"},
    {"Far East of Eden Zero", &GraphicsPackSettings::FarEast, "Far East of Eden Zero"},
    {"Momotaro Densetsu Happy", &GraphicsPackSettings::Momotarou, "Momotarou Densetsu Happy"},
    {"Super Power League 4", &GraphicsPackSettings::Spl4, "Super Power League 4"},
    {"Far East of Eden Zero - Shounen Jump no Shou", &GraphicsPackSettings::ShounenJump,
     "FEOEZ - Shounen Jump no Shou"},
    {"Street Fighter Alpha 2 (US)", &GraphicsPackSettings::Sfa2Ntsc, "Street Fighter Alpha 2"},
    {"Street Fighter Alpha 2 (E)", &GraphicsPackSettings::Sfa2Pal, "Street Fighter Alpha 2"},
    {"Street Fighter Zero 2", &GraphicsPackSettings::Sfz2, "Street Fighter Zero 2"},
};

} // namespace

void RunEmulationSettingsDialog() {
    FormDialog dialog({.Caption = "Emulation Settings", .Picture = "Pebrane.bmp"});
    dialog.Run({
        Fields({
            {"Freeze Folder Directory", dialog.Folder(gameFiles.FreezeFolder, "&Browse...", "Select Freeze Folder")},
            {"Auto-Save S-RAM",
             Amount(dialog, settings.AutoSaveDelay, 99, "seconds after last change (0 disables auto-save)")},
            {"Skip at most", Amount(dialog, settings.AutoMaxSkipFrames, 59, "frames in auto-frame rate mode")},
            {"Skip Rendering", Amount(dialog, settings.TurboSkipFrames, 59, "frames in Turbo mode")},
        }),
        dialog.Check("Tab Toggles Turbo", frontEndState.TurboModeToggle),
        dialog.OkAndCancel("&OK", "&Cancel"),
    });
}

// The temporary lives until Show() returns, so the lambdas that capture it stay valid during that
// call.
void RunSoundSettingsDialog() { SoundSettingsDialog().Show(); }

void RunSpc7110CacheDialog() {
    GraphicsPackSettings& packs = graphicsPackSettings;
    FormDialog dialog({.Caption = "SPC7110 Pack Configuration", .Picture = "Tazu.bmp"});

    // In the order of Spc7110PackMode.
    const RadioButtons mode(dialog, {"Load All Data into RAM", "Read all data from file", "Load Some Data into RAM"},
                            static_cast<int>(packs.Spc7110Mode));
    // Registered ahead of the budget, whose setter looks at the stored mode. Keep this order, so
    // that the setter can go by the new choice and not the former one.
    dialog.OnOk([&] { packs.Spc7110Mode = static_cast<Spc7110PackMode>(mode.Selected()); });
    // The number is stored only in the partial mode. Under the other two, a changed number is
    // dropped and the former setting stays.
    QWidget* const budget = dialog.Spin(1, 20, packs.Spc7110Megabytes, [&](int megabytes) {
        if (packs.Spc7110Mode == Spc7110PackMode::Partial)
            packs.Spc7110Megabytes = megabytes;
    });

    FormItems choices = mode.Buttons();
    // The row goes after the last button, the mode it belongs to.
    choices.emplace_back(Fields({{"Some data is at most", Row({budget, Label("MB"), Gap})}}));
    dialog.Run({Group("How an SPC7110 game's graphics pack is read", Column(choices)), dialog.OkAndCancel()});
}

void RunGraphicsPackDialog() {
    FormDialog dialog({.Caption = "Graphics Pack Configuration", .Picture = "Tamberlo.bmp"});
    std::vector<FormField> rows;
    for (const auto& [label, folder, game] : PackFolders)
        rows.push_back(
            {label, dialog.Folder(graphicsPackSettings.*folder, "Browse...", std::string(game) + " Graphics Pack")});
    dialog.Run({Fields(rows), dialog.OkAndCancel()});
}

} // namespace vorlen
