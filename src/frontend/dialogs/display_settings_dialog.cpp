/*
 * Edits how the picture reaches the screen: full-screen mode, window options, frame skipping and
 * output processing. Testing or setting a full-screen mode writes to the settings store at once,
 * while the output choice waits for OK, when StoreOutput settles what the screen size allows. That
 * size, held in displaySettings, decides whether hi-res and output processing are available, so
 * ShowCurrentMode has to run again after a change of mode.
 */
#include "base/emulator_settings.h"
#include "frontend/dialogs/dialogs.h"
#include "frontend/dialogs/form.h"
#include "frontend/dialogs/list_view.h"
#include "frontend/video/display.h"
#include "platform/message_boxes.h"
#include "platform/settings_store.h"

#include <QSlider>
#include <fmt/core.h>

namespace vorlen {
namespace {

EmulatorSettings& settings = emulatorSettings;

constexpr std::string_view ChosenModeKey = R"(Software\Emulators\Vorlen\1.x)";
constexpr std::string_view TestedModesKey = R"(Software\Emulators\Vorlen\1.x\DisplayModes)";

/// In the order of OutputKind.
constexpr const char* OutputNames[] = {
    "None",    "Normal",          "Scanlines", "Brennik's SuperEagle", "Brennik's 2xSaI", "Brennik's Super2xSaI",
    "TV Mode", "OpenGL bi-linear"};

// What is known about a full-screen mode from its last test. Stored is the number kept in the
// settings store, so changing one would make earlier results read as something else.
struct ModeState {
    s64 Stored;
    const char* Status;
    std::string_view Question; ///< before the mode is set
};

constexpr ModeState Untested{0, "Untested", "This Mode Hasn't been tested, are you sure?"};
constexpr ModeState Failed{1, "Failed", "This mode failed in testing, are you sure?"};
constexpr ModeState Works{3, "Works", "Are you sure?"};

// Serves both as the text in the list and as the name under which a test result is stored, for
// example 640x480x16. Another format would lose touch with the stored results.
std::string NameOf(const DisplayMode& mode) { return fmt::format("{}x{}x{}", mode.Width, mode.Height, mode.Depth); }

// Any number other than those of Works and Failed counts as Untested.
const ModeState& StateOf(const DisplayMode& mode) {
    const auto stored = settingsStore.ReadNumber(TestedModesKey, NameOf(mode));
    return stored == Works.Stored ? Works : stored == Failed.Stored ? Failed : Untested;
}

// Leaves out modes deeper than 16 bits and those smaller than 256 x 239. 320x240x16 stays, while
// 320x200x16 is too low.
std::vector<DisplayMode> OfferedModes() {
    std::vector<DisplayMode> modes = ListDisplayModes();
    std::erase_if(modes,
                  [](const DisplayMode& mode) { return mode.Depth > 16 || mode.Width < 256 || mode.Height < 239; });
    return modes;
}

// A mode passes only if it can be set and the user then confirms that it worked. A refusal by
// SetDisplayMode counts as a failure without that question.
const ModeState& TryMode(const DisplayMode& mode) {
    if (SetDisplayMode(mode, false, false))
        return AskYesNoBox("Test Display Mode", "Did it Work?") ? Works : Failed;
    ShowMessageBox(MessageIcon::None, "DD_NOTOK", "There was an error testing the selected mode");
    return Failed;
}

/// Hi-res frames and the output filters are twice the console's 256 x 239.
bool HasRoomForDoubling() { return displaySettings.Width >= 512 && displaySettings.Height >= 478; }

class DisplaySettingsDialog : public FormDialog {
public:
    DisplaySettingsDialog() : FormDialog({.Caption = "Display Settings", .Picture = "Solvath.bmp"}) {}

    void Show() {
        modeList_->CellText = [this](int row, int column) {
            return column == 0 ? ToQString(NameOf(modes_[row])) : StateOf(modes_[row]).Status;
        };
        modeList_->SetRowCount(modes_.size());
        ShowCurrentMode();

        ListOutputs(displaySettings.OutputKindChosen);
        OnClick(sixteenBit_, [this] {
            // Turning 16-bit off falls back to None. Turning it on again returns to the stored
            // output, not to one picked since the dialog opened.
            ListOutputs(sixteenBit_->isChecked() ? displaySettings.OutputKindChosen : OutputKind::None);
            if (!sixteenBit_->isChecked())
                transparency_->setChecked(false);
        });
        OnOk([this] { StoreOutput(); });

        Run({Row({Group("Full-Screen Mode", ModeControls()),
                  Column({Group("Window", WindowControls()), Group("Frame Skipping", SkipControls())}),
                  Group("Picture", PictureControls())}),
             OkAndCancel()});
    }

private:
    QLayout* ModeControls() {
        return Column(
            {currentMode_, modeList_,
             Row({Button("&Test Mode", [this] { TestMode(); }), Button("Set &Mode", [this] { SetMode(); })})});
    }

    QLayout* WindowControls() {
        return Column({Check("&Full Screen", displaySettings.FullScreen),
                       Check("&Stretch Image", displaySettings.Stretch),
                       Check("Maintain &Aspect Ratio", displaySettings.AspectRatio),
                       Check("&Double Buffering", displaySettings.DoubleBuffered),
                       Check("Show Frame &Rate", settings.DisplayFrameRate)});
    }

    QLayout* PictureControls() {
        return Column({sixteenBit_, transparency_, hiRes_, Check("Bi-Linear Mode &7", settings.Mode7Interpolate),
                       LabelAbove("&Output Image Processing", output_), Gap});
    }

    QLayout* SkipControls() {
        auto* slider = new QSlider(Qt::Horizontal);
        QLabel* const number = Label("0");
        // Connected before the value is set below, so that the label follows it. The label's "0"
        // matches the slider's own starting value, for which no signal comes.
        connect(slider, &QSlider::valueChanged, number, qOverload<int>(&QLabel::setNum));
        slider->setRange(0, 9);
        slider->setPageStep(1);
        slider->setTickPosition(QSlider::TicksBelow);
        // AutoFrameSkip is a marker and not a count, so in that case the slider stays at 0.
        if (settings.SkipFrames != AutoFrameSkip)
            slider->setValue(static_cast<int>(settings.SkipFrames));

        QCheckBox* const automatic =
            Check("Automatic Frame S&kipping", settings.SkipFrames == AutoFrameSkip,
                  [slider](bool on) { settings.SkipFrames = on ? AutoFrameSkip : slider->value(); });

        // The limiter is a "Skip at most" of 0. Any other value belongs to the emulation settings, and stays.
        QCheckBox* const limiter = Check("Use Frame Rate Limiter", settings.AutoMaxSkipFrames == 0, [](bool on) {
            // The test reads SkipFrames, which the callback of the automatic box writes, so it
            // counts on that one having run first. Turning the limiter off brings back the default
            // only if the value was 0.
            if (on && settings.SkipFrames == AutoFrameSkip)
                settings.AutoMaxSkipFrames = 0;
            else if (!on && settings.AutoMaxSkipFrames == 0)
                settings.AutoMaxSkipFrames = EmulatorSettings{}.AutoMaxSkipFrames;
        });
        limiter->setEnabled(automatic->isChecked());
        connect(automatic, &QCheckBox::toggled, limiter, &QWidget::setEnabled);

        return Column({automatic, limiter, LabelAbove("Otherwise draw one frame &in", Row({slider, number}))});
    }

    /// Transparency and all outputs beyond Scanlines blend colours, which a palette cannot do.
    void ListOutputs(OutputKind wanted) {
        const bool blends = sixteenBit_->isChecked();
        // This is the highest index offered, so without blending there are three entries, None to
        // Scanlines. A wanted output beyond the last one becomes None.
        const int last = static_cast<int>(blends ? OutputKind::OpenGl : OutputKind::Scanlines);
        const int selected = static_cast<int>(std::min(wanted, OutputKind::OpenGl));
        output_->clear();
        output_->addItems({OutputNames, OutputNames + last + 1});
        output_->setCurrentIndex(selected <= last ? selected : 0);
        transparency_->setEnabled(blends);
    }

    void StoreOutput() const {
        // The index can be cast because the names stand in the order of OutputKind. A mode of
        // 640x480 has room for doubling; 320x240 has not and ends up with None.
        const auto chosen = HasRoomForDoubling() ? static_cast<OutputKind>(output_->currentIndex()) : OutputKind::None;
        // The list has a single OpenGL entry. If an OpenGL kind is already stored, picking that
        // entry keeps the stored kind instead of overwriting it.
        if (!IsOpenGl(chosen) || !IsOpenGl(displaySettings.OutputKindChosen))
            displaySettings.OutputKindChosen = chosen;
        // This can only take hi-res away where the doubled picture does not fit; it does not turn
        // it on.
        settings.SupportHiRes &= HasRoomForDoubling();
        displaySettings.UseHardwareVideoMemory = false;
    }

    void ShowCurrentMode() {
        const DisplaySettings& display = displaySettings;
        currentMode_->setText(
            ToQString(fmt::format("Current Mode: {}x{}x{}", display.Width, display.Height, display.Depth)));
        output_->setEnabled(HasRoomForDoubling());
        hiRes_->setEnabled(HasRoomForDoubling());
    }

    void TestMode() {
        const auto row = modeList_->SelectedRow();
        if (!row)
            return ShowMessageBox(MessageIcon::None, "No Mode Selected", "Please select a mode to test");
        settingsStore.WriteNumber(TestedModesKey, NameOf(modes_[*row]), TryMode(modes_[*row]).Stored);
        modeList_->Redraw();
        // The trial may have changed the display mode while this dialog is still open, so the
        // display is restored and then prepared for the dialog once more.
        RestoreAfterModalDialog();
        PrepareForModalDialog();
    }

    /// It has a question of its own, so Cancel does not take it back.
    void SetMode() {
        const auto row = modeList_->SelectedRow();
        if (!row || !AskYesNoBox("Confirm Set Display Mode", StateOf(modes_[*row]).Question))
            return;
        const auto set = [](std::string_view name, u32& option, int value) {
            option = value;
            settingsStore.WriteNumber(ChosenModeKey, name, value);
        };
        set("Width", displaySettings.Width, modes_[*row].Width);
        set("Height", displaySettings.Height, modes_[*row].Height);
        set("Depth", displaySettings.Depth, modes_[*row].Depth);
        ShowCurrentMode();
    }

    // Row n of modeList_ is modes_[n]. The modes are listed once, so the rows stay matched while
    // the dialog is open.
    const std::vector<DisplayMode> modes_ = OfferedModes();
    ListView* modeList_ = new ListView({{"Video Mode", 125}, {"Status", 60}}, 9);
    QLabel* currentMode_ = Label();
    QCheckBox* sixteenBit_ = Check("Render &16-bit", settings.SixteenBit);
    QCheckBox* transparency_ = Check("Trans&parency", settings.Transparency);
    QCheckBox* hiRes_ = Check("&Hi Res", settings.SupportHiRes);
    // Starts empty, because its entries depend on the 16-bit box; ListOutputs fills it.
    QComboBox* output_ = DropDown({});
};

} // namespace

void RunDisplaySettingsDialog() { DisplaySettingsDialog().Show(); }

} // namespace vorlen
