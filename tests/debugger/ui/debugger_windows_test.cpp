/*
 * Drives the debugger's console, its dialogs, its text pane and the hex editor through Qt clicks
 * and key strokes, and checks the effect on the machine, the log and the files written. A small
 * looping program is loaded and halted before each window test, so addresses and register lines
 * can be compared exactly. Widgets are found by window title and button text. A modal dialog
 * blocks the click that opens it, so the work on it is queued first and runs inside it. The hex
 * editor tests extend the same fixture and need the console open before the editor.
 */
#include "debugger/ui/debug_console.h"

#include "base/emulator_settings.h"
#include "core/bus/memory_state.h"
#include "debugger/breakpoints.h"
#include "debugger/console_log.h"
#include "debugger/cpu_trace.h"
#include "debugger/debug_reset.h"
#include "debugger/ui/console_pane.h"
#include "debugger/ui/console_settings.h"
#include "debugger/ui/hex_control.h"
#include "support/stepping_test.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

namespace vorlen {
namespace {

// Throws when nothing matches, so a test ends with the missing title in its message instead of
// going on with a null pointer.
QWidget* WindowNamed(const QString& caption) {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->windowTitle() == caption)
            return window;
    throw std::runtime_error("no window " + caption.toStdString());
}

// The mnemonic's '&' is removed from a copy of the text before comparing. Check boxes are abstract
// buttons too, so this finds and toggles them as well.
QAbstractButton* Button(const QWidget* window, const QString& text) {
    for (auto* button : window->findChildren<QAbstractButton*>())
        if (button->text().remove('&') == text)
            return button;
    throw std::runtime_error("no button " + text.toStdString());
}

// Takes only direct children, because a spin box has a line edit of its own inside, which would
// shift the positions. Edits beyond the last text keep what they show.
void Fill(const QWidget* window, std::initializer_list<const char*> texts) {
    const auto edits = window->findChildren<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    for (int i = 0; const char* text : texts)
        edits.at(i++)->setText(text);
}

class DebuggerWindows : public SteppingTest {
protected:
    // The loop runs $8000, $8002, $8007, $8008, $8005 and back: the branch's 0xF9 is -7, counted
    // from $8007. Address $10 starts at zero so that tests can see whether the inc has run.
    void SetUp() override {
        LoadProgram({
            0xE6, 0x10,       // 8000  inc $10
            0x20, 0x07, 0x80, // 8002  jsr $8007
            0x80, 0xF9,       // 8005  bra $8000
            0xEA,             // 8007  nop
            0x60,             // 8008  rts
        });
        ResetAndHalt();
        ResetDebugState();
        memoryState.Ram[0x10] = 0;
    }

    void TearDown() override { DestroyDebugConsole(); }

    void Open() {
        ShowDebugConsole(
            {[this] { ++resumes; }, [] {}, [this] { ++exits; }, [this](bool visible) { menuBar = visible; }});
        console = WindowNamed("Debug Console");
    }

    void Click(const QString& text) { Button(console, text)->click(); }

    /// Presses a button that opens a dialog, lets `use` work the dialog, and ends it with one of its buttons.
    void InDialog(const QString& command, const std::function<void(QWidget*)>& use, const QString& end = "OK") {
        // Queued before the click, because the click does not return until the modal dialog has
        // closed. The timer fires in the dialog's own event loop, while the captured references
        // are still alive.
        QTimer::singleShot(0, [&] {
            QWidget* const dialog = QApplication::activeModalWidget();
            use(dialog);
            if (end.isEmpty())
                dialog->close();
            else
                Button(dialog, end)->click();
        });
        Click(command);
    }

    QWidget* console = nullptr;
    int resumes = 0;
    int exits = 0;
    bool menuBar = true;
};

TEST_F(DebuggerWindows, ConsoleOpensOnceWithEarlierTextAndOnlyExitCloses) {
    AppendConsoleText("early\r\n");
    // The -1 in first place makes the console drop the whole placement, the other three numbers
    // included, and store its own instead.
    consoleSettings.DebuggerWindow = {-1, 50, 600, 500};
    Open();
    const std::string line = "$00/8000 E6 10       INC $10    [$00:0010]   A:0000 X:0000 Y:0000 P:EnvMXdIzc\r\n";
    EXPECT_EQ(consoleLog.Text(), "early\r\n" + line);
    EXPECT_EQ(console->focusWidget(), Button(console, "Run"));
    EXPECT_EQ(consoleSettings.DebuggerWindow, (WindowPlacement{16, 16, 556, 431}));

    console->setGeometry(100, 90, 700, 500);
    // Lets the event loop deliver the move. The geometry read back, not the one asked for, is what
    // must return after the console is destroyed and reopened.
    QTest::qWait(1);
    const QRect place = console->geometry();
    Click("Clear Text");
    const QWidget* const first = console;
    Open();
    EXPECT_EQ(console, first);
    EXPECT_EQ(consoleLog.Text(), line);

    // Closing becomes an exit request: the callback is counted once the event loop has run, and
    // the window stays.
    console->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return exits == 1; }));
    EXPECT_TRUE(console->isVisible());

    DestroyDebugConsole();
    Open();
    EXPECT_EQ(console->geometry(), place);
}

TEST_F(DebuggerWindows, RunCommandsResumeWithoutTheWindowManager) {
    Open();
    // Each address follows from the one before: the inc leads to $8002, over the jsr to $8005,
    // over the bra to $8000, then through the inc and into the jsr to $8007, and out of the
    // subroutine to $8005.
    const std::pair<const char*, u16> steps[] = {{"Step Into", 0x8002}, {"Step Over", 0x8005}, {"Step Over", 0x8000},
                                                 {"Step Into", 0x8002}, {"Step Into", 0x8007}, {"Step Out", 0x8005}};
    for (const auto& [command, address] : steps) {
        emulatorSettings.ForcedPause = PauseInactive;
        Click(command);
        EXPECT_EQ(emulatorSettings.ForcedPause, 0);
        RunToHalt();
        EXPECT_EQ(cpuRegisters.PC, address) << command;
    }
    EXPECT_EQ(resumes, 6);

    consoleLog.Clear();
    Click("Skip");
    EXPECT_EQ(consoleLog.Text().substr(0, 8), "$00/8005");
    // A line is 77 characters plus CR LF, so the second starts at 79. It shows $8007, just after
    // the two-byte bra; running the branch would have led to $8000.
    EXPECT_EQ(consoleLog.Text().substr(79, 8), "$00/8007");

    InDialog(
        "Frame Adv", [](QWidget* dialog) { Fill(dialog, {"3"}); }, "");
    EXPECT_TRUE(IsHalted());
    Click("Reset");
    InDialog("Frame Adv", [](QWidget* dialog) { Fill(dialog, {"10"}); });
    // The typed 10 counts as hexadecimal: no halt comes within a limit of 16, but one comes right
    // after. A decimal 10 would have halted in the first call.
    EXPECT_FALSE(RunToHalt(16));
    EXPECT_TRUE(RunToHalt(1));

    QTest::keyClick(console->focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(IsHalted());
}

TEST_F(DebuggerWindows, AKeyHeldForTheGameDoesNotRunPastAStop) {
    Open();
    QWidget* const run = Button(console, "Run");
    const auto press = [&](Qt::Key key, bool repeated) {
        QKeyEvent event(QEvent::KeyPress, key, {}, {}, repeated);
        QApplication::sendEvent(run, &event);
    };
    press(Qt::Key_Return, true);
    press(Qt::Key_Down, true);
    // Under X11 some repeats are not marked as such, and only their time gives them away.
    for (const auto type : {QEvent::KeyRelease, QEvent::KeyPress}) {
        QKeyEvent event(type, Qt::Key_Return, {});
        // Release and press carry the same time, which is what marks the pair as a repeat here,
        // since neither event is flagged.
        event.setTimestamp(1000);
        QApplication::sendEvent(run, &event);
    }
    EXPECT_EQ(resumes, 0);
    EXPECT_EQ(console->focusWidget(), run);

    // Held down in the console, it repeats the command until the game gets the keyboard.
    press(Qt::Key_Return, false);
    press(Qt::Key_Return, true);
    // Losing activation ends the held stroke, so the repeat after it counts for nothing. The fresh
    // press and the first repeat make the two resumes.
    QEvent deactivation(QEvent::WindowDeactivate);
    QApplication::sendEvent(console, &deactivation);
    press(Qt::Key_Return, true);
    EXPECT_EQ(resumes, 2);
}

TEST_F(DebuggerWindows, BreakpointsDialogSetsTheTableOnOkAlone) {
    Open();
    const auto enter = [](QWidget* dialog) {
        Fill(dialog, {"7e0010", "zz", "8008"});
        // A row has three boxes, in the order execute, read, write: 2 is the last of row 0, 4 the
        // middle of row 1 and 6 the first of row 2.
        const auto boxes = dialog->findChildren<QCheckBox*>();
        for (const int box : {2, 4, 6}) // write, read, execute
            boxes[box]->setChecked(true);
        QTest::keyClick(dialog, Qt::Key_Return);
        QTest::keyClick(dialog, Qt::Key_Escape);
        EXPECT_TRUE(dialog->isVisible());
    };
    InDialog("Breakpoints", enter, "");
    EXPECT_EQ(breakpointTable[0].Flags, 0);

    InDialog("Breakpoints", enter);
    // The unreadable "zz" gives the second breakpoint the address of the first, and the fourth
    // slot stays empty.
    const Breakpoint expected[] = {
        {BreakpointWrite, 0x7E0010}, {BreakpointRead, 0x7E0010}, {BreakpointExec, 0x8008}, {}};
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(breakpointTable[i].Flags, expected[i].Flags) << i;
        EXPECT_EQ(breakpointTable[i].Address, expected[i].Address) << i;
    }
    InDialog("Breakpoints", [](QWidget* dialog) {
        EXPECT_EQ(dialog->findChildren<QLineEdit*>()[2]->text(), "008008");
        EXPECT_TRUE(dialog->findChildren<QCheckBox*>()[6]->isChecked());
    });
}

TEST_F(DebuggerWindows, RangeDialogsPassOnWhatWasTyped) {
    Open();
    InDialog("Dump RAM", [](QWidget* dialog) { Fill(dialog, {"8000", "3"}); });
    EXPECT_EQ(folder.Read("game.008000.0003.dump.bin"), (std::vector<u8>{0xE6, 0x10, 0x20}));

    consoleLog.Clear();
    InDialog("Disassemble", [](QWidget* dialog) {
        EXPECT_EQ(dialog->findChildren<QLineEdit*>()[1]->text(), "8020");
        // An empty start still gives $8000, and the end $8001 lies within the inc, so one line is
        // printed. Unticking the box shows as a small x in the flags.
        Fill(dialog, {"", "8001"});
        Button(dialog, "8 bit X/Y Registers")->click();
    });
    EXPECT_EQ(consoleLog.Text(), "\r\nDisassembly:\r\n$00/8000 E6 10       INC $10    [$00:0010]   "
                                 "A:0000 X:0000 Y:0000 P:EnvMxdIzc\r\n\r\n");

    InDialog("Trace From", [](QWidget* dialog) {
        Fill(dialog, {"8007", "8008"});
        dialog->findChildren<QSpinBox*>()[0]->setValue(2);
        dialog->findChildren<QSpinBox*>()[1]->setValue(1);
    });
    Click("CPU");
    Click("Run");
    RunFrames(1);
    // The nop and the rts have no operand, so a traced line holds one '$', in its address. Two of
    // them mean a single pass through the subroutine, though the loop repeats many times in a
    // frame.
    EXPECT_EQ(std::ranges::count(folder.ReadText("game0000.log"), '$'), 2);

    traceWindow.FromAddress = 0x8007;
    // The dialog shows the start address now set, and Cancel clears it to 0 instead of keeping it.
    InDialog(
        "Trace From", [](QWidget* dialog) { EXPECT_EQ(dialog->findChild<QLineEdit*>()->text(), "8007"); }, "Cancel");
    EXPECT_EQ(traceWindow.FromAddress, 0u);
}

TEST_F(DebuggerWindows, BoxesFollowTheSwitchesAndResetClearsTheLoggers) {
    const char* const loggers[] = {"CPU", "APU", "SA1", "Snd DSP", "DMA", "HDMA", "VRAM", "DSP-1", "Unknown Registers"};
    Open();
    for (const char* box : loggers) {
        Click(box);
        EXPECT_TRUE(Button(console, box)->isChecked()) << box;
    }
    EXPECT_EQ(folder.List(), (std::vector<std::string>{"game.apu.log", "game.dsp.log", "game.sa1.log", "game.sfc"}));
    Click("Reset");
    for (const char* box : loggers)
        EXPECT_FALSE(Button(console, box)->isChecked()) << box;
    EXPECT_TRUE(testHost.ConsoleText.starts_with("SNES reset.\r\n$00/8000"));
    EXPECT_TRUE(Button(console, "Squelch")->isChecked());

    Click("Alt Menu Behavior");
    EXPECT_FALSE(menuBar);

    // Switched outside the console, so the box only catches up when the event loop runs; hence the
    // wait.
    ToggleCpuTrace();
    AppendConsoleText("Tracing Start\r\n");
    EXPECT_TRUE(QTest::qWaitFor([&] { return Button(console, "CPU")->isChecked(); }));
}

TEST_F(DebuggerWindows, PaneWrapsCopiesAndStaysBounded) {
    ConsolePane pane(nullptr);
    pane.resize(300, 200);
    // The tab puts b in column 8 of row 0. The x, blanks and y are one line too wide for the pane,
    // so the y wrap to row 2 and "end" is row 3.
    consoleLog.Append("a\tb\r\n" + std::string(30, 'x') + std::string(20, ' ') + std::string(30, 'y') + "\nend");
    pane.show();
    const auto at = [&](int row, int column) { return pane.CellRect({row, column}).center().toPoint(); };
    const auto copied = [&] {
        pane.actions().front()->trigger();
        return QApplication::clipboard()->text();
    };
    QTest::mouseClick(pane.viewport(), Qt::LeftButton, {}, at(0, 8));
    QTest::mouseClick(pane.viewport(), Qt::LeftButton, Qt::ShiftModifier, at(2, 2));
    // The wrap adds no newline and the blanks before it are kept. The selection stops before the
    // cell clicked last, column 2, hence two y.
    EXPECT_EQ(copied(), "b\n" + QString(30, 'x') + QString(20, ' ') + "yy");
    QTest::mouseDClick(pane.viewport(), Qt::LeftButton, {}, at(3, 1));
    EXPECT_EQ(copied(), "end");

    consoleLog.Clear();
    // Each 32 bytes hold 31 dashes and a newline. The total of 8 MiB is still kept whole; the next
    // append goes over the limit.
    std::string lines(8'388'608, '\n');
    for (size_t i = 0; i < lines.size(); i += 32)
        lines.replace(i, 31, 31, '-');
    consoleLog.Append(lines);
    pane.CatchUp();
    pane.grab();
    consoleLog.Append("new");
    EXPECT_EQ(consoleLog.Text().size(), 8'388'608u - 2'097'151 + 3);
    pane.verticalScrollBar()->setValue(0);
    pane.grab(); // the rows in sight are gone, and the pane does not know it yet
    pane.CatchUp();
    // The 2 MiB less one byte dropped leave a lone newline in front, so the rows are one empty,
    // 196,608 of dashes and "new". Value plus page equals that total only at the bottom, so
    // catching up also scrolled there from the top.
    EXPECT_EQ(pane.verticalScrollBar()->value() + pane.verticalScrollBar()->pageStep(), 0x600000 / 32 + 2);
}

class HexEditor : public DebuggerWindows {
protected:
    void SetUp() override {
        DebuggerWindows::SetUp();
        Open();
        Click("Show Hex");
        editor = WindowNamed("Hex Editor");
        // Relies on the editor giving its hex control the focus on opening; with another widget
        // focused the cast would give null.
        control = dynamic_cast<HexControl*>(editor->focusWidget());
    }

    void ClickByte(size_t offset, HexControl::Side side = HexControl::Side::Hex, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mouseClick(control->viewport(), Qt::LeftButton, modifiers,
                          control->CellRect(control->CellOf(offset, side)).center().toPoint());
    }

    QWidget* editor = nullptr;
    HexControl* control = nullptr;
};

TEST_F(HexEditor, TypingPatchesTheRomAndSaveKeepsIt) {
    // The g is no hex digit and is skipped, so offset 0 becomes C6, which turns inc $10 into dec
    // $10. The step below then takes 0 to 0xFF.
    QTest::keyClicks(control, "cg6");
    ClickByte(0x11, HexControl::Side::Text);
    QTest::keyClicks(control, "Hi");
    CharacterTable table;
    table[0x80] = "H";
    table[0x81] = "long";
    control->SetCharacterTable(table);
    // Typing now goes through the table: i is not in it and writes nothing, while H writes 0x80 at
    // 0x13 and leaves 0x14 at 0.
    QTest::keyClicks(control, "iH");

    QTest::keyClick(control, Qt::Key_Tab);
    QTest::keyClick(control, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(control, Qt::Key_PageDown);
    // Typing at the end must not run past the ROM: the digits 34 end up in its last byte, 0x1FFFF,
    // which stays in view.
    QTest::keyClicks(control, "1234");
    EXPECT_TRUE(control->viewport()->rect().contains(
        control->CellRect(control->CellOf(0x1FFFF, HexControl::Side::Hex)).center().toPoint()));

    Step();
    EXPECT_EQ(memoryState.Ram[0x10], 0xFF);

    Button(editor, "Save ROM")->click();
    const std::vector<u8> file = folder.Read("game.sfc");
    EXPECT_EQ(file.front(), 0xC6);
    EXPECT_EQ(std::vector(&file[0x11], &file[0x15]), (std::vector<u8>{'H', 'i', 0x80, 0}));
    EXPECT_EQ(file.back(), 0x34);
}

TEST_F(HexEditor, FreezesTheSelectionAndFollowsTheGame) {
    QTest::keyClick(editor->findChild<QComboBox*>(), Qt::Key_Down);
    // Ends given the wrong way round are swapped, while the range 2100 to 2200 is refused and
    // leaves the view as it was.
    Fill(editor, {"7E00FF", "7E0008"});
    Button(editor, "Set Range")->click();
    Fill(editor, {"2100", "2200"});
    Button(editor, "Set Range")->click();
    EXPECT_EQ(control->View().FirstAddress, 0x7E0008u);

    QAbstractButton* const freeze = Button(editor, "Freeze");
    // Offset 9 from 7E0008 is 7E0011. The cursor alone freezes nothing; Shift+Left then extends
    // the selection back to 7E0010, the byte the program increments.
    ClickByte(9);
    freeze->click();
    EXPECT_EQ(freeze->text(), "Freeze");
    QTest::keyClick(control, Qt::Key_Left, Qt::ShiftModifier);
    const QImage selected = control->grab().toImage();
    freeze->click();
    EXPECT_EQ(freeze->text(), "Unfreeze");
    EXPECT_NE(control->grab().toImage(), selected);
    Step();
    EXPECT_EQ(memoryState.Ram[0x10], 0);

    freeze->click();
    // Five steps from $8002 pass the jsr, nop, rts and bra and end with the inc, which counts
    // again now that the byte is released.
    Step(5);
    EXPECT_EQ(memoryState.Ram[0x10], 1);

    freeze->click();
    QTest::keyClick(editor->findChild<QComboBox*>(), Qt::Key_Up);
    LoadProgram({}, {.MapByte = 0x21});
    EXPECT_TRUE(QTest::qWaitFor([&] { return freeze->text() == "Freeze"; }));
    EXPECT_EQ(control->View().FirstAddress, 0xC00000u);
}

} // namespace
} // namespace vorlen
