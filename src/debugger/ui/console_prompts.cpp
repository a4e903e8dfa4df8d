/*
 * Builds the console's modal dialogs from one small Prompt class and applies what the user
 * entered. Each function creates a Prompt on the stack, adds its fields, and calls Ask, which
 * blocks until the dialog ends. The fields are read after that but before the Prompt goes out of
 * scope, since it owns them. Results go into breakpointTable or traceWindow, or back to the caller
 * as text or a number.
 */
#include "debugger/ui/console_prompts.h"

#include "debugger/breakpoints.h"
#include "debugger/cpu_trace.h"
#include "debugger/disassembler.h"
#include "debugger/small_reports.h"
#include "debugger/ui/address_edit.h"
#include "platform/dialog.h"
#include "platform/qt_text.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>

namespace vorlen {
namespace {

/// A grid of fields above a row of buttons.
class Prompt : public Dialog {
public:
    Prompt(QWidget* parent, std::string_view caption)
        : Dialog(parent, {.Caption = caption, .SwallowEnterAndEscape = true}), grid_(new QGridLayout(this)) {
        // The dialog takes the size its fields ask for and the user cannot change it.
        grid_->setSizeConstraint(QLayout::SetFixedSize);
    }

    template <class Widget>
    Widget* Add(Widget* widget, int row, int column, int columnSpan = 1, Qt::Alignment alignment = {}) {
        // The layout makes the dialog the widget's parent, so the pointer returned is valid as
        // long as the Prompt and must not be deleted.
        grid_->addWidget(widget, row, column, 1, columnSpan, alignment);
        return widget;
    }

    /// A field, with its label in the column before it.
    template <class Widget>
    Widget* AddField(const char* label, Widget* field, int row, int column = 1) {
        // The label takes the column to the left, so a field's column must be at least 1.
        Add(new QLabel(label), row, column - 1)->setBuddy(field);
        return Add(field, row, column);
    }

    /// Whether the user ended it with OK.
    bool Ask(QDialogButtonBox::StandardButtons otherButtons = {}) {
        // The buttons go into the first row below the existing ones and span all columns, so every
        // field has to be added before Ask is called.
        auto* const buttons =
            Add(new QDialogButtonBox(QDialogButtonBox::Ok | otherButtons), grid_->rowCount(), 0, grid_->columnCount());
        // A dialog of one field would be too narrow for its caption and the title bar's buttons.
        buttons->setMinimumWidth(2 * fontMetrics().horizontalAdvance(windowTitle()) + 50);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        return exec() == QDialog::Accepted;
    }

private:
    QGridLayout* grid_;
};

QCheckBox* MakeBox(const char* text, bool checked) {
    auto* const box = new QCheckBox(text);
    box->setChecked(checked);
    return box;
}

QSpinBox* MakePassCount(int value) {
    auto* const box = new QSpinBox;
    // A spin box stops at 99 unless told otherwise. The lower bound of 0 lets EditTraceWindow cast
    // the value to unsigned without loss.
    box->setRange(0, std::numeric_limits<int>::max());
    box->setValue(value);
    return box;
}

struct BreakpointColumn {
    const char* Label;
    BreakpointFlag Flag;
};

// The order is that of the columns on the screen and the index into BreakpointRow::Boxes.
// EditBreakpoints uses it both to fill the boxes and to read them.
constexpr std::array<BreakpointColumn, 3> BreakpointColumns{
    {{"Exec", BreakpointExec}, {"Read", BreakpointRead}, {"Write", BreakpointWrite}}};

struct BreakpointRow {
    AddressEdit* Address;
    std::array<QCheckBox*, BreakpointColumns.size()> Boxes;
};

} // namespace

void EditBreakpoints(QWidget* parent) {
    Prompt prompt(parent, "Breakpoints");
    // Row 0 holds the headings and column 0 the addresses, hence the 1 added to both indices
    // below.
    for (int column = 0; column < std::ssize(BreakpointColumns); ++column)
        prompt.Add(new QLabel(BreakpointColumns[column].Label), 0, column + 1, 1, Qt::AlignCenter);

    std::array<BreakpointRow, UserBreakpointCount> rows{};
    for (int row = 0; row < std::ssize(rows); ++row) {
        rows[row].Address = prompt.Add(new AddressEdit, row + 1, 0);
        rows[row].Address->SetValue(breakpointTable[row].Address, 6);
        for (int column = 0; column < std::ssize(BreakpointColumns); ++column) {
            QCheckBox* const box = MakeBox("", breakpointTable[row].Flags & BreakpointColumns[column].Flag);
            box->setAccessibleName(BreakpointColumns[column].Label);
            rows[row].Boxes[column] = prompt.Add(box, row + 1, column + 1, 1, Qt::AlignCenter);
        }
    }
    // There is no Cancel button; closing the window is the way to leave the table as it was.
    if (!prompt.Ask())
        return;

    u32 address = 0; // a row without a number repeats the one above it
    for (size_t row = 0; row < rows.size(); ++row) {
        // Entries of 8000, nothing and 9000 give 8000, 8000 and 9000. A first row without a number
        // gets 0.
        address = rows[row].Address->Value().value_or(address);
        // Replaces the whole entry, so marks of an earlier hit are dropped together with the old
        // access flags.
        breakpointTable[row] = {.Address = address};
        for (size_t column = 0; column < BreakpointColumns.size(); ++column)
            if (rows[row].Boxes[column]->isChecked())
                breakpointTable[row].Flags |= BreakpointColumns[column].Flag;
    }
    ArmBreakpoints();
}

std::optional<u32> AskFrameCount(QWidget* parent) {
    Prompt prompt(parent, "Frame Advance");
    const auto* const frames = prompt.AddField("Frames", new AddressEdit, 0);
    // The field is hexadecimal: 10 means 16 frames. OK without a number gives 0, which still runs
    // to the next V-blank, while declining gives nothing and leaves the machine alone.
    return prompt.Ask() ? std::optional(frames->Value().value_or(0)) : std::nullopt;
}

std::string RunMemoryDump(QWidget* parent) {
    Prompt prompt(parent, "Dump Memory");
    const auto* const address = prompt.AddField("Address", new AddressEdit, 0);
    // Four hexadecimal digits limit a dump to FFFF bytes.
    const auto* const count = prompt.AddField("Byte Count", new AddressEdit("0", 4), 1);
    return prompt.Ask() ? DumpBusRange(address->Value().value_or(0), count->Value().value_or(0)) : "";
}

std::string RunDisassembly(QWidget* parent) {
    constexpr u32 ProposedLength = 32;
    const u32 here = MakeAddress(cpuRegisters.PB, cpuRegisters.PC);

    Prompt prompt(parent, "Disassemble");
    auto* const start = prompt.AddField("Start Address", new AddressEdit, 0);
    auto* const end = prompt.AddField("End Address", new AddressEdit, 1);
    start->SetValue(here);
    // Kept to 24 bits, since the field takes six digits: from FFFFF0 the proposal is FFFFFF and
    // not 1000010.
    end->SetValue(std::min(here + ProposedLength, 0xFFFFFFu));
    const auto* const memory8 = prompt.Add(MakeBox("8 bit Accumulator", cpuRegisters.P & StatusMemory8), 0, 2);
    const auto* const index8 = prompt.Add(MakeBox("8 bit X/Y Registers", cpuRegisters.P & StatusIndex8), 1, 2);
    if (!prompt.Ask(QDialogButtonBox::Cancel))
        return "";

    // The two width bits come from the boxes and the rest from the processor. The widths decide
    // whether an immediate operand has one byte or two, so a wrong one shifts all that follows.
    // The user can set them for code that runs in another mode than the current one.
    const u16 status = (cpuRegisters.P & ~(StatusMemory8 | StatusIndex8)) | (memory8->isChecked() ? StatusMemory8 : 0) |
                       (index8->isChecked() ? StatusIndex8 : 0);
    return ListInstructions(start->Value().value_or(here), end->Value().value_or(0), status);
}

void EditTraceWindow(QWidget* parent, TraceFromEntries& entries) {
    Prompt prompt(parent, "Trace From...");
    const auto* const from = prompt.AddField("From Address", new AddressEdit(ToQString(entries.From)), 0);
    const auto* const fromPasses = prompt.AddField("Times executed", MakePassCount(entries.FromPasses), 0, 3);
    const auto* const to = prompt.AddField("To Address", new AddressEdit(ToQString(entries.To)), 1);
    const auto* const toPasses = prompt.AddField("Times executed", MakePassCount(entries.ToPasses), 1, 3);
    const auto* const everyPass = prompt.Add(MakeBox("Capture every pass", entries.CaptureEveryPass), 2, 0, 4);
    if (!prompt.Ask(QDialogButtonBox::Cancel)) {
        // Only the addresses are cleared. The entries stay, so the dialog proposes the last
        // accepted values the next time.
        traceWindow.FromAddress = traceWindow.ToAddress = 0;
        return;
    }
    // The texts are stored as typed, even when they hold no number; the window below then gets 0
    // for that address.
    entries = {from->text().toStdString(), fromPasses->value(), to->text().toStdString(), toPasses->value(),
               everyPass->isChecked()};
    traceWindow = {from->Value().value_or(0), static_cast<u32>(entries.FromPasses), to->Value().value_or(0),
                   static_cast<u32>(entries.ToPasses), entries.CaptureEveryPass};
}

} // namespace vorlen
