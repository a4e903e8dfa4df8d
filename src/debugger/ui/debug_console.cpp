/*
 * Builds the Debug Console, whose buttons run the debugger's commands and whose check boxes mirror
 * switches kept elsewhere. Text from anywhere goes through AppendConsoleText into the log, which
 * starts a timer; when it fires, CatchUp brings the pane and the boxes up to date. Commands that
 * let the machine run set its limit first and then call the hooks given by the owner of the
 * console. There is one dialog at most, held by the console pointer from ShowDebugConsole until
 * DestroyDebugConsole.
 */
#include "debugger/ui/debug_console.h"

#include "base/emulator_settings.h"
#include "base/game_files.h"
#include "debugger/console_log.h"
#include "debugger/cpu_trace.h"
#include "debugger/debug_reset.h"
#include "debugger/disassembler.h"
#include "debugger/feature_reports.h"
#include "debugger/run_control.h"
#include "debugger/small_reports.h"
#include "debugger/trace_options.h"
#include "debugger/ui/console_pane.h"
#include "debugger/ui/console_prompts.h"
#include "debugger/ui/hex_editor.h"
#include "debugger/usage_files.h"
#include "platform/keyboard.h"
#include "platform/message_boxes.h"
#include "sound/cpu/sound_cpu_trace.h"
#include "sound/dsp/dsp_log.h"
#include "sound/sound_unit_state.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QPushButton>

namespace vorlen {
namespace {

constexpr WindowPlacement DefaultPlacement{16, 16, 556, 431};
/// Just over a frame, so that the pane is painted once a frame at most however much is logged.
constexpr int CatchUpMilliseconds = 21;
constexpr int Spacing = 2;

// A button's label and what a click on it does.
struct Command {
    const char* Text;
    std::function<void()> Run;
};

/// A check box. The state is the machine's own; the box only shows it.
struct Option {
    const char* Text;
    std::function<bool()> IsOn;
    std::function<void(bool)> Set;
};

// Both functions refer to the variable itself and not to a copy, so it has to outlive the dialog.
Option Switch(const char* text, bool& value) {
    return {text, [&value] { return value; }, [&value](bool on) { value = on; }};
}

// The report is made anew at each click and not when the button is built.
std::function<void()> Report(std::string (*describe)()) {
    return [describe] { AppendConsoleText(describe()); };
}

// The views must point to text that outlives the dialog, as the literals below do, because
// WithFile keeps a copy of this in its button's function.
struct FileKind {
    std::string_view Filter;
    std::string_view Extension;
};

constexpr FileKind UsageFile{"Usage Map (*.usage)", "usage"};
constexpr FileKind OffsetsFile{"Tab-delimited Text (*.txt)", "txt"};

std::function<void()> WithFile(std::optional<std::string> (*choose)(const FileChoice&), FileKind kind,
                               bool (*use)(const std::string&)) {
    return [=] {
        // The name is worked out at the click, so it follows the game that is loaded then. When
        // the user picks no file, nothing is called.
        const std::string proposed = MakeRomFileName(std::string(".").append(kind.Extension));
        if (const auto path =
                choose({.Filter = kind.Filter, .StartPath = proposed, .DefaultExtension = kind.Extension}))
            use(*path);
    };
}

void Skip() {
    // Describes the instruction that is about to be left out, and after the skip the one the
    // machine now stands on.
    AppendConsoleText(DescribeNextInstruction());
    SkipInstruction();
    AppendConsoleText(DescribeNextInstruction());
}

// The window itself. It keeps little state of its own: the hooks to its owner, the functions that
// read each switch, and what is needed to tell new key presses from old ones.
class DebugConsoleDialog : public ToolWindow {
public:
    explicit DebugConsoleDialog(DebugConsoleHooks hooks);

    void ScheduleCatchUp() {
        // A timer that is already running is left alone. Restarting it at each piece of text would
        // put the update off for as long as logging goes on without a pause.
        if (!catchUpTimer_.isActive())
            catchUpTimer_.start(CatchUpMilliseconds);
    }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* receiver, QEvent* event) override;

private:
    QLayout* MakeCommandColumns();
    QLayout* MakeLoggingColumn();
    QLayout* MakeOptionsColumn();
    QGridLayout* MakeButtons(int rows, std::initializer_list<Command> commands);
    QGroupBox* MakeGroup(const char* title, int columns, std::initializer_list<Option> options);
    QCheckBox* MakeBox(const Option& option);

    std::function<void()> Resuming(void (*command)());
    void Resume();
    void AdvanceByFrames();
    void Reset();
    void ShowHexEditor();
    void CatchUp();
    void UpdateBoxes();

    DebugConsoleHooks hooks_;
    ConsolePane* pane_;
    // Each box with the function that reads the state it shows. MakeBox adds to this and
    // UpdateBoxes goes through it.
    std::vector<std::pair<QCheckBox*, std::function<bool()>>> boxes_;
    // Made when it is first shown, then kept and reused until the console is destroyed.
    std::unique_ptr<HexEditorDialog> hexEditor_;
    TraceFromEntries traceFromEntries_;
    QTimer catchUpTimer_;
    RepeatDetector repeatDetector_;
    int pressedKey_ = 0; ///< the last to go down since the console got the keyboard
};

// Null while there is no console. The functions at the end of the file create and delete the
// dialog and test this pointer.
DebugConsoleDialog* console = nullptr;

DebugConsoleDialog::DebugConsoleDialog(DebugConsoleHooks hooks)
    : ToolWindow("Debug Console", consoleSettings.DebuggerWindow, DefaultPlacement), hooks_(std::move(hooks)) {
    auto* const page = new QVBoxLayout(this);
    page->setContentsMargins(4, 4, 4, 4);
    page->setSpacing(2 * Spacing);
    auto* const controls = new QHBoxLayout;
    page->addLayout(controls);
    controls->addLayout(MakeCommandColumns());
    controls->addLayout(MakeLoggingColumn());
    controls->addLayout(MakeOptionsColumn());
    controls->addStretch();
    pane_ = new ConsolePane(this);
    // The pane alone has a stretch factor, so it takes the height that the controls leave over.
    page->addWidget(pane_, 1);

    catchUpTimer_.setSingleShot(true);
    catchUpTimer_.setTimerType(Qt::PreciseTimer);
    connect(&catchUpTimer_, &QTimer::timeout, this, &DebugConsoleDialog::CatchUp);
    UpdateBoxes();
    // Key events go to the control that has the focus, so the filter has to sit on each of them.
    // This comes after the layouts are built because findChildren gives only what exists at that
    // moment.
    for (QWidget* const control : findChildren<QWidget*>())
        control->installEventFilter(this);
    findChild<QPushButton*>("Run")->setFocus();
    setAttribute(Qt::WA_KeyboardFocusChange); // or the focus would not show until Tab is first pressed
}

QLayout* DebugConsoleDialog::MakeCommandColumns() {
    const auto clearText = [this] {
        consoleLog.Clear();
        // The pane is updated directly, as only appended text starts the timer.
        CatchUp();
    };
    // Eight commands make a column. The empty one at the end of the second group fills that column
    // up, so that "Vector Info" starts the third; adding or removing a command moves all those
    // after it.
    return MakeButtons(8, {
                              {"Run", Resuming(ResumeRun)},
                              {"Step Into", Resuming(StepInto)},
                              {"Step Over", Resuming(StepOver)},
                              {"Step Out", Resuming(StepOut)},
                              {"Skip", Skip},
                              {"Next Op", Report(DescribeNextInstruction)},
                              {"Frame Adv", [this] { AdvanceByFrames(); }},
                              {"Reset", [this] { Reset(); }},

                              {"Breakpoints", [this] { EditBreakpoints(this); }},
                              {"Disassemble", [this] { AppendConsoleText(RunDisassembly(this)); }},
                              {"Show Hex", [this] { ShowHexEditor(); }},
                              {"Dump RAM", [this] { AppendConsoleText(RunMemoryDump(this)); }},
                              {"Trace From", [this] { EditTraceWindow(this, traceFromEntries_); }},
                              {"Reset Debug", ResetDebugState},
                              {"Clear Text", clearText},
                              {},

                              {"Vector Info", Report(DescribeVectors)},
                              {"Sprite Status", Report(DescribeSprites)},
                              {"Dump Palette", Report(DescribePalette)},
                              {"APU State", Report(DescribeSoundUnit)},
                              {"Sample Addr", Report(DescribeSampleAddresses)},
                              {"What's Used", Report(DescribeVideoState)},
                              {"What's Missing", Report(DescribeUsedFeatures)},
                          });
}

QLayout* DebugConsoleDialog::MakeLoggingColumn() {
    const auto isSoundCpuTraceOn = [] { return (soundUnitState.TraceFlags & SoundCpuTraceBit) != 0; };
    auto* const column = new QVBoxLayout;
    column->addWidget(MakeGroup("Logging", 2,
                                {
                                    {"CPU", IsCpuTraceOn, SetCpuTrace},
                                    {"APU", isSoundCpuTraceOn, SetSoundCpuTrace},
                                    {"SA1", IsSa1TraceOn, SetSa1Trace},
                                    {"Snd DSP", [] { return emulatorSettings.TraceSoundDsp; }, SetSoundDspLog},
                                }));
    column->addWidget(MakeGroup("Special Tracing", 2,
                                {
                                    Switch("DMA", emulatorSettings.TraceDma),
                                    Switch("HDMA", emulatorSettings.TraceHdma),
                                    Switch("VRAM", emulatorSettings.TraceVram),
                                    Switch("DSP-1", emulatorSettings.TraceDsp),
                                    Switch("Unknown Registers", emulatorSettings.TraceUnknownRegisters),
                                }));
    column->addStretch();
    column->addWidget(MakeBox({"Auto Usage Map", [] { return traceOptions.AutoUsageMap; }, SetAutoUsageMap}));
    return column;
}

QLayout* DebugConsoleDialog::MakeOptionsColumn() {
    // Takes effect at once: switching it on also hides the menu bar, and switching it off brings
    // it back.
    const auto setAltMenuBehavior = [this](bool on) {
        consoleSettings.AltMenuBehavior = on;
        hooks_.ShowMenuBar(!on);
    };
    auto* const column = new QVBoxLayout;
    column->addWidget(MakeGroup("CPU Trace Options", 2,
                                {
                                    Switch("Trace Once", traceOptions.TraceOnce),
                                    Switch("Squelch", traceOptions.Squelch),
                                    Switch("Tabbed Output", traceOptions.TabbedOutput),
                                    Switch("Split", traceOptions.Split),
                                }));
    column->addWidget(
        MakeGroup("Misc Options", 1,
                  {
                      Switch("Tilde FF", consoleSettings.TildeFastForward),
                      {"Alt Menu Behavior", [] { return consoleSettings.AltMenuBehavior; }, setAltMenuBehavior},
                  }));
    column->addStretch();
    // With two rows, the first column holds Open and Merge and the second Save and Offsets.
    column->addLayout(MakeButtons(2, {
                                         {"Open Usage", WithFile(ChooseFileToOpen, UsageFile, OpenUsageMapFile)},
                                         {"Merge Usage", WithFile(ChooseFileToOpen, UsageFile, LoadUsageMapFile)},
                                         {"Save Usage", WithFile(ChooseFileToSave, UsageFile, SaveUsageMapFile)},
                                         {"Gen. Offsets", WithFile(ChooseFileToSave, OffsetsFile, ExportUsageOffsets)},
                                     }));
    return column;
}

/// Fills one column after the other. A command without a text leaves a gap.
QGridLayout* DebugConsoleDialog::MakeButtons(int rows, std::initializer_list<Command> commands) {
    auto* const grid = new QGridLayout;
    grid->setSpacing(Spacing);
    for (int place = 0; const Command& command : commands) {
        if (command.Text) {
            auto* const button = new QPushButton(command.Text, this);
            // The constructor looks up the "Run" button by this name, so changing that label means
            // changing the lookup as well.
            button->setObjectName(command.Text);
            button->setAutoDefault(true); // Enter repeats the last command
            // The function is copied into the connection because the command list is gone once the
            // columns are built. The boxes are read again afterwards, since a command may have
            // changed a switch.
            connect(button, &QPushButton::clicked, this, [this, run = command.Run] {
                run();
                UpdateBoxes();
            });
            // With eight rows, place 9 is row 1 of column 1. A gap counts as a place too.
            grid->addWidget(button, place % rows, place / rows);
        }
        ++place;
    }
    return grid;
}

/// Fills one row after the other. The last box takes the rest of its row.
QGroupBox* DebugConsoleDialog::MakeGroup(const char* title, int columns, std::initializer_list<Option> options) {
    auto* const group = new QGroupBox(title, this);
    auto* const grid = new QGridLayout(group);
    grid->setContentsMargins(Spacing, Spacing, Spacing, Spacing);
    grid->setSpacing(Spacing);
    for (int place = 0; const Option& option : options) {
        // Of five options in two columns the last has place 4, at the start of a row, and spans
        // both columns. Of four, the last has place 3 and spans one.
        const int span = place + 1 == std::ssize(options) ? columns - place % columns : 1;
        grid->addWidget(MakeBox(option), place / columns, place % columns, 1, span);
        ++place;
    }
    return group;
}

QCheckBox* DebugConsoleDialog::MakeBox(const Option& option) {
    auto* const box = new QCheckBox(option.Text, this);
    // Uses clicked, which setChecked does not emit. UpdateBoxes can therefore refresh the boxes
    // without setting the switches again.
    connect(box, &QCheckBox::clicked, this, [this, set = option.Set](bool on) {
        set(on);
        // Reads the state back, so a box whose switch refused the change returns to what really
        // holds.
        UpdateBoxes();
    });
    boxes_.emplace_back(box, option.IsOn);
    return box;
}

// Wraps a command so that the machine's flags and breakpoints are set before the game is set
// going; the other way round it could run without its limit.
std::function<void()> DebugConsoleDialog::Resuming(void (*command)()) {
    return [this, command] {
        command();
        Resume();
    };
}

/// The player may have paused the game, or the window manager may refuse to activate the main window. The command must
/// be carried out all the same.
void DebugConsoleDialog::Resume() {
    emulatorSettings.Paused = false;
    // Clears only the pause for an inactive window. Other reasons for a forced pause stay in
    // force.
    emulatorSettings.ForcedPause &= ~PauseInactive;
    hooks_.Resume();
}

void DebugConsoleDialog::AdvanceByFrames() {
    // When the user declines, neither the frame count nor the pause is touched.
    if (const auto frames = AskFrameCount(this)) {
        AdvanceFrames(*frames);
        Resume();
    }
}

void DebugConsoleDialog::Reset() {
    ResetFromConsole();
    hooks_.StopShown();
}

void DebugConsoleDialog::ShowHexEditor() {
    if (!hexEditor_)
        hexEditor_ = std::make_unique<HexEditorDialog>();
    hexEditor_->BringToTop();
}

void DebugConsoleDialog::CatchUp() {
    pane_->CatchUp();
    // Whatever changes a switch from outside, a key or a failing file, also says so in the pane.
    UpdateBoxes();
}

void DebugConsoleDialog::UpdateBoxes() {
    for (const auto& [box, isOn] : boxes_)
        box->setChecked(isOn());
}

void DebugConsoleDialog::closeEvent(QCloseEvent* event) {
    // Closing the window does not close it here. The event is refused, and the owner's Exit hook
    // decides what happens next.
    event->ignore();
    QTimer::singleShot(0, hooks_.Exit); // outside this handler, whose window it may destroy
}

/// A breakpoint takes the keyboard in the middle of play. The repeats of a key that was held for the game must not work
/// the buttons: Start is Enter, which would run straight on.
bool DebugConsoleDialog::eventFilter(QObject*, QEvent* event) {
    // A key still down when the keyboard comes back has to be pressed anew before it works here.
    if (event->type() == QEvent::WindowDeactivate)
        pressedKey_ = 0;
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    const auto& key = static_cast<const QKeyEvent&>(*event);
    // Asked before releases are let through, so that the detector sees them as well as the
    // presses.
    const bool repeat = repeatDetector_.IsRepeat(key);
    if (event->type() == QEvent::KeyRelease)
        return false;
    if (!repeat)
        pressedKey_ = key.key();
    // True swallows the event. If Enter was held as the console came up, pressedKey_ is 0 and its
    // repeats are dropped; a new press is stored first and passes, as do its own repeats.
    return key.key() != pressedKey_;
}

} // namespace

void ShowDebugConsole(const DebugConsoleHooks& hooks) {
    // The hooks are taken only when the dialog is created; a later call with others keeps the
    // first ones.
    if (!console)
        console = new DebugConsoleDialog(hooks);
    console->BringToTop();
    // The traces still held back are written out first, so that the description of the next
    // instruction stands after the instructions that led to it.
    FlushCpuTrace();
    FlushSoundCpuTrace();
    FlushSoundDspLog();
    AppendConsoleText(DescribeNextInstruction());
}

bool DebugConsoleExists() { return console != nullptr; }

void DestroyDebugConsole() {
    StopAllLogging();
    // The pointer is null before the destructor runs, so text appended during it goes only to the
    // log and not to a half-destroyed dialog. The log is cleared last, which drops such text too.
    delete std::exchange(console, nullptr);
    consoleLog.Clear();
}

void AppendConsoleText(std::string_view text) {
    // Works without a window as well: the text then waits in the log.
    consoleLog.Append(text);
    if (console)
        console->ScheduleCatchUp();
}

} // namespace vorlen
