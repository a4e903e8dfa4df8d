/*
 * Lets the user edit the cheats of the current game in a list with entry fields. Show copies the
 * cheat list into rows_, the buttons change only those rows, and StoreCheats writes them back on
 * OK, so Cancel has nothing to undo. What is typed passes through Entry, which decides both
 * whether Add and Update are enabled and which bytes they enter.
 */
#include "cart/cheats/cheat_list.h"
#include "frontend/dialogs/cheat_entry.h"
#include "frontend/dialogs/dialogs.h"
#include "frontend/dialogs/form.h"
#include "frontend/dialogs/list_view.h"

namespace vorlen {
namespace {

QString Hex(u32 value, int digits) { return QString::asprintf("%0*X", digits, value); }

struct CheatRow {
    CheatSlot Slot;
    QString AddressText; ///< as it was typed
};

/// Works on a copy of the cheat list, which OK puts in its place.
class CheatEditorDialog : public FormDialog {
public:
    CheatEditorDialog()
        : FormDialog({.Caption = "Cheat Entry and Editor", .Picture = "Grebbly.bmp", .SwallowEnterAndEscape = true}) {}

    void Show() {
        for (const CheatSlot& slot : cheatList.Slots)
            rows_.push_back({slot, Hex(slot.CheatAddress, 6)});
        list_->CellText = [this](int row, int column) { return CellText(rows_[row], column); };
        list_->IsChecked = [this](int row) { return rows_[row].Slot.CheatEnabled; };
        list_->SetChecked = [this](int row, bool checked) { rows_[row].Slot.CheatEnabled = checked; };
        list_->SelectionChanged = [this] { ShowSelection(); };
        list_->SetRowCount(rows_.size());

        description_->setMaxLength(22);
        OnEdit(code_, [this] { Edited(*code_, {address_, value_}); });
        OnEdit(address_, [this] { Edited(*address_, {code_}); });
        OnEdit(value_, [this] { Edited(*value_, {code_}); });
        OnEdit(description_, [this] { EnableButtons(); });
        EnableButtons();
        OnOk([this] { StoreCheats(); });

        QLayout* const fields = Fields({{"Cheat Cod&e", code_},
                                        {"Descri&ption", description_},
                                        {"Add&ress (hex)", address_},
                                        {"&Value (or $hex)", value_}});
        Run({Row({list_, Column({add_, update_, delete_, Button("C&lear", [this] { Clear(); }), Gap})}), fields,
             OkAndCancel("&OK", "&Cancel")},
            code_);
    }

private:
    static QString CellText(const CheatRow& row, int column) {
        return column == 0   ? row.AddressText
               : column == 1 ? Hex(row.Slot.CheatByte, 2)
                             : ToQString(row.Slot.CheatDescription);
    }

    /// A code, if there is one, counts before the address and the value.
    std::optional<DecodedCheat> Entry() const {
        // Text in the code field that cannot be decoded gives no entry at all; there is no falling
        // back to the address and value.
        if (!code_->text().isEmpty())
            return ParseCheatCode(code_->text().toStdString());
        return ParseRawCheat(address_->text().toStdString(), value_->text().toStdString());
    }

    void EnableButtons() {
        add_->setEnabled(Entry().has_value());
        update_->setEnabled(Entry() && list_->SelectedRow());
    }

    /// A selected row fills the fields in both forms, and an edit of the one makes the other stale.
    void Edited(const QLineEdit& field, std::initializer_list<QLineEdit*> otherForm) {
        // An edit that leaves its field empty spares the other form. Erasing the whole code of a
        // selected row in one go therefore lets the address and value count again.
        if (list_->SelectedRow() && !field.text().isEmpty())
            for (QLineEdit* const other : otherForm)
                other->clear();
        EnableButtons();
    }

    void ShowSelection() {
        const auto selected = list_->SelectedRow();
        delete_->setEnabled(selected.has_value());
        if (!selected)
            return update_->setEnabled(false);
        const auto& [slot, addressText] = rows_[*selected];
        address_->setText(addressText);
        // The code is the six digits of the address followed by the two of the byte. Address
        // 7E0DBF with byte 63 hex gives 7E0DBF63 here and 99 in the value field, which is read as
        // decimal unless it starts with "$".
        code_->setText(Hex(slot.CheatAddress, 6) + Hex(slot.CheatByte, 2));
        value_->setText(QString::number(slot.CheatByte));
        description_->setText(ToQString(slot.CheatDescription));
    }

    /// One for each byte.
    std::vector<CheatRow> EnteredRows() const {
        std::vector<CheatRow> rows;
        const DecodedCheat cheat = Entry().value_or(DecodedCheat{});
        for (u32 address = cheat.Address; const u8 byte : cheat.Bytes) {
            // A raw entry is a single byte and keeps the address as typed. A code can give several
            // bytes, so each row shows its own computed address.
            rows.push_back(
                {{.CheatAddress = address, .CheatByte = byte, .CheatDescription = description_->text().toStdString()},
                 code_->text().isEmpty() ? address_->text() : Hex(address, 6)});
            ++address;
        }
        return rows;
    }

    /// Half a code is worse than none, so either all of the rows fit or none is taken.
    bool HasRoomFor(size_t count) const {
        if (rows_.size() + count > MaxCheats)
            ShowCheatListFull();
        return rows_.size() + count <= MaxCheats;
    }

    void Add() {
        const std::vector<CheatRow> entered = EnteredRows();
        if (!HasRoomFor(entered.size()))
            return;
        rows_.insert(rows_.end(), entered.begin(), entered.end());
        list_->SetRowCount(rows_.size());
        list_->scrollToBottom();
    }

    void Update() {
        std::vector<CheatRow> entered = EnteredRows();
        const auto selected = list_->SelectedRow();
        // The selected row gives up its place, so only the rows beyond the first need room: in a
        // full list one byte can still replace another. The test for empty comes first because a
        // size of 0 less 1 would wrap around.
        if (!selected || entered.empty() || !HasRoomFor(entered.size() - 1))
            return;
        // The new rows take on the checkbox state of the row they replace, which has to be read
        // before that row is erased.
        for (CheatRow& row : entered)
            row.Slot.CheatEnabled = rows_[*selected].Slot.CheatEnabled;
        // erase returns the position after the removed row, so the new rows land in the old place.
        // Updating B in A, B, C with a code of two bytes X and Y gives A, X, Y, C.
        rows_.insert(rows_.erase(rows_.begin() + *selected), entered.begin(), entered.end());
        list_->SetRowCount(rows_.size());
        list_->Select(*selected);
    }

    void Delete() {
        if (const auto selected = list_->SelectedRow())
            rows_.erase(rows_.begin() + *selected);
        list_->SetRowCount(rows_.size());
    }

    void Clear() {
        list_->clearSelection();
        for (QLineEdit* const field : {code_, description_, address_, value_})
            field->clear();
        EnableButtons();
    }

    /// No cheat is in memory now, so a new one can note the byte that it is going to replace.
    void StoreCheats() const {
        cheatList.Slots.clear();
        for (const CheatRow& row : rows_) {
            const CheatSlot& slot = row.Slot;
            // A slot that already holds the byte it replaced goes back whole and so keeps that
            // byte; only the others pass through AddCheat.
            if (slot.ReplacedSaved)
                cheatList.Slots.push_back(slot);
            else if (AddCheat(slot.CheatAddress, slot.CheatByte, slot.CheatEnabled, slot.CheatDescription))
                cheatList.Slots.back().CheatEnabled = slot.CheatEnabled;
        }
    }

    // Row n of the list shows rows_[n], so a change in the number of rows must be followed by
    // SetRowCount.
    std::vector<CheatRow> rows_;
    ListView* list_ = new ListView({{"Address", 70}, {"Value", 43}, {"Description", 165}}, 8);
    QPushButton* add_ = Button("&Add", [this] { Add(); });
    QPushButton* update_ = Button("&Update", [this] { Update(); });
    QPushButton* delete_ = Button("&Delete", [this] { Delete(); });
    QLineEdit* code_ = FilteredEdit(14, QString(HexCharacters) + "-X");
    QLineEdit* description_ = new QLineEdit;
    QLineEdit* address_ = FilteredEdit(6, HexCharacters);
    // Three characters are enough for the largest byte in either form, 255 or $FF.
    QLineEdit* value_ = FilteredEdit(3, QString(HexCharacters) + '$');
};

} // namespace

void RunCheatEditorDialog() { CheatEditorDialog().Show(); }

} // namespace vorlen
