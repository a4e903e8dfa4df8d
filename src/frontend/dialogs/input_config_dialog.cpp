/*
 * Lets the user map keys and joystick controls to the buttons of each joypad. The focused
 * InputCustom captures a key event or, through a timer, a joystick press, and hands the code to
 * InputConfigDialog::Assign. Assign writes it into the global joypadMaps, shows all the fields
 * again and moves the focus on, so a whole pad can be mapped in one pass. The fields share the
 * dialog's repeat detector and its record of resting triggers. Edits take effect at once, and a
 * copy of the maps is put back if the dialog is cancelled.
 */
#include "frontend/dialogs/dialogs.h"
#include "frontend/dialogs/form.h"
#include "frontend/input/input_code_names.h"
#include "frontend/input/joypad_map.h"
#include "frontend/input/joystick_controls.h"

#include <QBasicTimer>
#include <QKeyEvent>
#include <utility>

namespace vorlen {
namespace {

constexpr u32 CapturingColour = 0x00FF00;
constexpr u32 DisabledColour = 0xC0C0C0;
constexpr int JoystickPollMilliseconds = 125;

/// An analogue trigger rests at one end of its axis, and its return there is not a press.
JoystickState RestingTriggers() {
    // Of the controls active now, only those from JoyAxisZ through JoyAxisV + 1 are kept. The
    // others are cleared because the result is masked out for as long as the dialog is open, and a
    // button that happens to be held at this moment must remain mappable.
    JoystickState resting = PollJoysticks();
    for (auto& controls : resting)
        for (int control = 0; control < JoystickControlCount; ++control)
            if (control < JoyAxisZ || control > JoyAxisV + 1)
                controls.reset(control);
    return resting;
}

/// Shows one code of a key map. While it has the focus it takes the next key or joystick movement for a new one.
class InputCustom : public QLabel {
public:
    // `ignored` and `repeats` are kept as references to objects of the dialog. Sharing one
    // detector matters because a held key goes on repeating after the focus has moved to the next
    // field.
    InputCustom(const JoystickState& ignored, RepeatDetector& repeats, std::function<void(u16)> captured)
        : ignored_(ignored), repeats_(repeats), captured_(std::move(captured)) {
        setFocusPolicy(Qt::StrongFocus);
        setFrameStyle(Panel | Sunken);
        setAlignment(Qt::AlignCenter);
        setAutoFillBackground(true);
        setMargin(2);
        setMinimumWidth(fontMetrics().horizontalAdvance(" (J15)POV Up Right "));
    }

    void ShowCode(u16 code) {
        code_ = code;
        setText(ToQString(InputCodeName(code)));
        Colour();
    }

protected:
    bool event(QEvent* event) override {
        switch (event->type()) {
        // Every key is for this control, even those that would move the focus or press a button.
        case QEvent::ShortcutOverride: event->accept(); return true;
        case QEvent::KeyRelease:
        // Returning without QLabel::event keeps Tab from being used up as a focus change before it
        // can be captured.
        case QEvent::KeyPress: CaptureKey(*static_cast<QKeyEvent*>(event)); return true;
        case QEvent::Timer: CaptureJoystick(); return true;
        case QEvent::FocusIn:
            // Whatever is already down counts as old. Without this, the button that was just
            // captured would still be held when the next field gets the focus, and one press would
            // fill field after field.
            held_ = PollJoysticks();
            // Has to start before Colour, which takes a running timer as the sign that this field
            // is capturing.
            poll_.start(JoystickPollMilliseconds, this);
            Colour();
            break;
        case QEvent::FocusOut: poll_.stop(); [[fallthrough]];
        case QEvent::EnabledChange: Colour(); break;
        default: break;
        }
        return QLabel::event(event);
    }

private:
    void Colour() {
        // Disabled wins over capturing, and capturing over the colour of the code. The text gets
        // the inverted background, so 0x00FF00 is paired with 0xFF00FF and 0xC0C0C0 with 0x3F3F3F.
        const u32 back = !isEnabled() ? DisabledColour : poll_.isActive() ? CapturingColour : InputCodeColour(code_);
        QPalette colours = palette();
        colours.setColor(QPalette::Window, QColor::fromRgb(back));
        for (const auto role : {QPalette::WindowText, QPalette::Text})
            colours.setColor(role, QColor::fromRgb(back ^ 0xFFFFFF));
        setPalette(colours);
    }

    void CaptureKey(const QKeyEvent& event) {
        // A capture moves the focus on, so a repeating key would fill one control after the other.
        if (repeats_.IsRepeat(event) || event.type() != QEvent::KeyPress)
            return;
        if (const u16 code = VirtualKeyOf(event); code != KeyNone)
            captured_(code);
    }

    void CaptureJoystick() {
        // Swaps in the new state and compares it with the old one, so only a change from up to
        // down counts. If control 1 was down, 1 and 4 are down now and 4 is ignored, nothing is
        // captured.
        const JoystickState before = std::exchange(held_, PollJoysticks());
        for (int joystick = 0; joystick < MaxJoysticks; ++joystick) {
            const auto pressed = held_[joystick] & ~before[joystick] & ~ignored_[joystick];
            for (int control = 0; control < JoystickControlCount; ++control)
                if (pressed[control])
                    return captured_(JoystickCode(joystick, control));
        }
    }

    const JoystickState& ignored_;
    RepeatDetector& repeats_;
    std::function<void(u16)> captured_;
    u16 code_ = KeyNone;
    JoystickState held_;
    QBasicTimer poll_;
};

class InputConfigDialog : public FormDialog {
public:
    InputConfigDialog() : FormDialog({.Caption = "Input Configuration", .Picture = "Quarrend.bmp"}) {}

    void Show() {
        // The list is filled before its signal is connected. The first entry changes the index
        // from -1 to 0, and ShowMap would then run while the fields are still null.
        for (int pad = 1; pad <= PadCount; ++pad)
            padList_->addItem(QString("Joypad #%1").arg(pad));
        connect(padList_, &QComboBox::currentIndexChanged, [this] { ShowMap(); });
        OnClick(enable_, [this] { Map().Enabled = enable_->isChecked(); });

        QLayout* const columns = SideBySide({
            Controls({{"Up", MapUp}, {"Left", MapLeft}, {"Down", MapDown}, {"Right", MapRight}}),
            Controls({{"B", MapB}, {"A", MapA}, {"Y", MapY}, {"X", MapX}}),
            Controls({{"Start", MapStart}, {"Select", MapSelect}, {"L", MapL}, {"R", MapR}}),
            Controls({{"Up Left", MapUpLeft},
                      {"Up Right", MapUpRight},
                      {"Down Right", MapDownRight},
                      {"DN LEFT", MapDownLeft}}),
        });
        // New fields are enabled, so this first toggle disables the diagonals.
        ToggleDiagonals();
        ShowMap();

        // The maps are edited in place, since the colours come from them.
        const JoypadMaps before = joypadMaps;
        if (!Run({Row({padList_, enable_, Gap}), columns,
                  Label("Blue means the current key/button is already mapped; Red means it's a Vorlen/Windows "
                        "reserved key."),
                  Row({Button("Toggle Diagonals", [this] { ToggleDiagonals(); }), OkAndCancel()})}))
            joypadMaps = before;
    }

protected:
    /// The close box keeps the changes.
    void closeEvent(QCloseEvent*) override { accept(); }

private:
    // Needs a selected pad, so it may be used only once Show has filled the list.
    JoypadMap& Map() const { return joypadMaps[padList_->currentIndex()]; }

    QLayout* Controls(std::initializer_list<std::pair<const char*, MappedButton>> buttons) {
        std::vector<FormField> fields;
        for (const auto& [label, button] : buttons) {
            // ShowMap dereferences each slot of controls_, so every mapped button must have passed
            // through here before it is called.
            controls_[button] =
                new InputCustom(restingTriggers_, repeats_, std::bind_front(&InputConfigDialog::Assign, this, button));
            fields.push_back({label, controls_[button]});
        }
        return Fields(fields);
    }

    void Assign(MappedButton button, u16 code) {
        Map().Codes[button] = code;
        // All fields are refreshed, since their colours depend on the maps and one new code can
        // change how another field looks.
        ShowMap();
        focusNextChild();
    }

    void ShowMap() {
        enable_->setChecked(Map().Enabled);
        for (int button = 0; button < MappedButtonCount; ++button)
            controls_[button]->ShowCode(Map().Codes[button]);
    }

    // Affects editing only: a disabled field keeps its code in the map, and focusNextChild passes
    // over it.
    void ToggleDiagonals() {
        for (const MappedButton button : {MapUpLeft, MapUpRight, MapDownRight, MapDownLeft})
            controls_[button]->setEnabled(!controls_[button]->isEnabled());
    }

    const JoystickState restingTriggers_ = RestingTriggers();
    RepeatDetector repeats_;
    QComboBox* padList_ = DropDown({});
    QCheckBox* enable_ = new QCheckBox("Enable");
    std::array<InputCustom*, MappedButtonCount> controls_{};
};

} // namespace

void RunInputConfigDialog() { InputConfigDialog().Show(); }

} // namespace vorlen
