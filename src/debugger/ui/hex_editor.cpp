/*
 * Puts a HexControl over a chosen range of memory and keeps it up to date from a timer, four times
 * a second while the window is shown. range_ says what is viewed: ChooseArea and SetRange change
 * it, and Refresh builds a new view from it. Frozen bytes live in the global hexFreezeRecord,
 * which also decides what the freeze button says and does.
 */
#include "debugger/ui/hex_editor.h"

#include "base/file_io.h"
#include "base/game_files.h"
#include "base/host.h"
#include "base/text.h"
#include "cart/loading/rom_loader.h"
#include "core/bus/memory_state.h"
#include "debugger/hex_freeze.h"
#include "debugger/ui/address_edit.h"
#include "debugger/ui/hex_control.h"
#include "platform/message_boxes.h"

#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace vorlen {
namespace {

constexpr WindowPlacement DefaultPlacement{32, 32, 493, 431};
constexpr int RefreshMilliseconds = 250;

bool AnythingFrozen() { return !hexFreezeRecord.Memory.empty(); }

} // namespace

HexEditorDialog::HexEditorDialog()
    : ToolWindow("Hex Editor", consoleSettings.HexWindow, DefaultPlacement), startEdit_(new AddressEdit),
      endEdit_(new AddressEdit), control_(new HexControl(this)) {
    const auto button = [this](const char* text, auto action) {
        auto* const made = new QPushButton(text);
        connect(made, &QPushButton::clicked, this, action);
        return made;
    };
    auto* const areas = new QComboBox;
    areas->addItems({"ROM", "RAM", "VRAM", "ARAM"});
    // The index is cast straight to HexArea, so the order of the names above must follow the
    // enum's values. The activated signal also comes when the current entry is picked again, which
    // restores that area's preset range.
    connect(areas, &QComboBox::activated, this, [this](int index) { ChooseArea(static_cast<HexArea>(index)); });
    freezeButton_ = button("Freeze", &HexEditorDialog::ToggleFreeze);

    auto* const bar = new QGridLayout;
    bar->setSpacing(3);
    bar->addWidget(new QLabel("Viewing:"), 0, 0);
    bar->addWidget(areas, 1, 0);
    bar->addWidget(startEdit_, 1, 1);
    bar->addWidget(endEdit_, 1, 2);
    bar->addWidget(button("Set Range", &HexEditorDialog::SetRange), 1, 3);
    bar->setColumnStretch(4, 1);
    bar->addWidget(freezeButton_, 0, 5);
    bar->addWidget(button("Open TBL", &HexEditorDialog::OpenTable), 1, 5);
    bar->addWidget(button("Save ROM", [] { SaveRomImage(); }), 1, 6);

    auto* const page = new QVBoxLayout(this);
    page->setContentsMargins(3, 3, 3, 3);
    page->setSpacing(3);
    // Adding the bar to a layout that is installed on this window gives the bar's widgets their
    // parent, so Qt deletes them with the window.
    page->addLayout(bar);
    page->addWidget(control_);

    for (const AddressEdit* edit : {startEdit_, endEdit_})
        connect(edit, &QLineEdit::returnPressed, this, &HexEditorDialog::SetRange);
    connect(&refreshTimer_, &QTimer::timeout, this, &HexEditorDialog::Refresh);
    // Matches the combo box, which starts on its first entry. It needs the address boxes and the
    // control to exist already.
    ChooseArea(HexArea::Rom);
    control_->setFocus();
}

// Hiding the window leaves bytes frozen; destroying it releases them.
HexEditorDialog::~HexEditorDialog() { hexFreezeRecord = {}; }

void HexEditorDialog::showEvent(QShowEvent*) {
    // Without this the window would show old contents until the timer's first tick.
    Refresh();
    refreshTimer_.start(RefreshMilliseconds);
}

void HexEditorDialog::hideEvent(QHideEvent*) { refreshTimer_.stop(); }

void HexEditorDialog::ChooseArea(HexArea area) {
    range_ = PresetHexRange(area);
    // Remembered so that Refresh can tell when the preset ROM range no longer fits the cartridge.
    loRom_ = memoryState.LoRom;
    startEdit_->SetValue(range_.Start);
    endEdit_->SetValue(range_.End);
    control_->SetView(MakeHexView(range_));
}

void HexEditorDialog::SetRange() {
    // A start box without a value keeps the present start, while an end box without one counts as
    // 0. A range that yields no bytes is refused with a beep, and range_ stays as it was.
    const HexRange wanted{range_.Area, startEdit_->Value().value_or(range_.Start), endEdit_->Value().value_or(0)};
    if (MakeHexView(wanted).Bytes.empty()) {
        QApplication::beep();
        return;
    }
    range_ = wanted;
    Refresh();
}

void HexEditorDialog::ToggleFreeze() {
    const HexControl::Selection selection = control_->SelectedBytes();
    // One click releases everything that is frozen, whatever is selected; the selection matters
    // only when nothing is frozen.
    if (AnythingFrozen())
        hexFreezeRecord = {};
    else if (!FreezeBytes(control_->View(), selection.Offset, selection.Count))
        QApplication::beep();
    // Updates the button's text and the highlighting at once instead of at the next tick.
    Refresh();
}

void HexEditorDialog::OpenTable() {
    const auto path = ChooseFileToOpen({.Filter = "TBL Files (*.tbl)", .StartPath = MakeRomFileName(".tbl")});
    if (!path)
        return;
    // If the file can't be read, the table in use stays.
    if (const auto bytes = ReadWholeFile(*path))
        control_->SetCharacterTable(ParseCharacterTable(AsText(*bytes)));
    else
        host->ShowError("Error", "Can't open " + *path + " for reading");
}

/// The view is made afresh each time, because a chip may have switched banks or another game may have been opened.
void HexEditorDialog::Refresh() {
    // Only the ROM range depends on the mapping, so a range set by hand in another area survives
    // the change.
    if (range_.Area == HexArea::Rom && loRom_ != memoryState.LoRom)
        ChooseArea(HexArea::Rom);
    // HexControl keeps its caret and scroll position here as long as the area and first address
    // are the same and the caret and anchor still fit.
    control_->SetView(MakeHexView(range_));
    freezeButton_->setText(AnythingFrozen() ? "Unfreeze" : "Freeze");
}

} // namespace vorlen
