/*
 * Narrows down which places in work RAM hold a value of interest by comparing memory with an
 * earlier snapshot or an entered number. The remaining candidates live in the shared
 * cheatSearchState, not in the dialog: a search or a reset changes them there, and ListCandidates
 * then rebuilds the rows. Cancel therefore does not bring back candidates that a search has ruled
 * out. A selected row can be turned into cheats through a second dialog.
 */
#include "base/bits.h"
#include "cart/cheats/cheat_list.h"
#include "cart/cheats/cheat_search.h"
#include "frontend/dialogs/cheat_entry.h"
#include "frontend/dialogs/dialogs.h"
#include "frontend/dialogs/form.h"
#include "frontend/dialogs/list_view.h"
#include "platform/message_boxes.h"

namespace vorlen {
namespace {

constexpr u32 WorkRamAddress = 0x7E0000;

// The values are the positions of the buttons in compareTo_, as those of DataType are in
// dataType_, so each enum and its labels must keep the same order.
enum CompareTo { PreviousValue, EnteredValue };
enum DataType { Unsigned, Signed, Hexadecimal };

QString AddressText(u32 offset) { return QString::asprintf("%06X", WorkRamAddress + offset); }

std::optional<s64> NumberIn(const QLineEdit& field, int base) {
    return ParseCheatNumber(field.text().toStdString(), base);
}

/// Asks for the value at which to hold a search result, and adds a cheat for each of its bytes.
void RunCheatDetailsDialog(u32 offset, u32 size, s64 currentValue, s64 previousValue) {
    FormDialog dialog({.Caption = "Cheat Details", .SwallowEnterAndEscape = true});
    QLineEdit* const address = FilteredEdit(6, QString(HexCharacters) + "abcdef");
    address->setText(AddressText(offset));
    // This text is not parsed. It counts only as empty or not, which AddCheat gets as the enabled
    // flag.
    auto* current = new QLineEdit(QString::number(currentValue));
    auto* previous = new QLineEdit(QString::number(previousValue));
    previous->setReadOnly(true);
    auto* wanted = new QLineEdit;
    wanted->setPlaceholderText("in decimal");
    auto* description = new QLineEdit;
    description->setMaxLength(MaxCheatDescription);

    QPushButton* const ok = dialog.OkButton("&OK");
    // An empty New Value leaves OK enabled; the dialog then closes and the loop at the end adds
    // nothing.
    for (QLineEdit* const field : {address, wanted})
        OnEdit(field,
               [=] { ok->setEnabled(NumberIn(*address, 16) && (wanted->text().isEmpty() || NumberIn(*wanted, 10))); });

    QLayout* const fields = Fields({{"Address", address},
                                    {"Current Value", current},
                                    {"Previous Value", previous},
                                    {"New Value", wanted},
                                    {"Description", description}});
    if (!dialog.Run({fields, Row({Gap, ok, dialog.CancelButton("&Cancel")})}, wanted))
        return;

    const auto start = NumberIn(*address, 16);
    const auto value = NumberIn(*wanted, 10);
    // The value is split low byte first. With 1000, which is 03E8 in hex, and a size of 2 at
    // 7E0010, E8 goes to 7E0010 and 03 to 7E0011. When AddCheat refuses a byte, this loop does not
    // take back those added before it.
    for (u32 i = 0; start && value && i < size; ++i)
        if (!AddCheat(*start + i, LowByte(*value >> 8 * i), !current->text().isEmpty(),
                      description->text().toStdString()))
            return ShowCheatListFull();
}

class CheatSearchDialog : public FormDialog {
public:
    CheatSearchDialog() : FormDialog({.Caption = "Cheat Search", .SwallowEnterAndEscape = true}) {}

    void Show() {
        list_->CellText = [this](int row, int column) { return CellText(offsets_[row], column); };
        list_->SelectionChanged = [this] { addCheat_->setEnabled(list_->SelectedRow().has_value()); };
        ListCandidates();

        // The dialog starts with PreviousValue, which has no use for an entered number.
        value_->setEnabled(false);
        compareTo_.OnChange([this] { value_->setEnabled(compareTo_.Selected() == EnteredValue); });
        // The data type changes only how the listed values are shown, so a redraw is enough. The
        // size also decides which offsets can be listed, so the next line rebuilds the rows.
        dataType_.OnChange([this] { list_->Redraw(); });
        size_.OnChange([this] { ListCandidates(); });
        OnOk(TakeCheatSearchSnapshots);

        QLayout* const choices = Row({
            Column({Group("Comparison Type", Column(comparison_.Buttons())),
                    Group("Compare To", Column({Column(compareTo_.Buttons()), Fields({{"&Value", value_}})}))}),
            Column({Group("Data Size", Column(size_.Buttons())), Group("Data Type", Column(dataType_.Buttons()))}),
        });
        Run({Row({list_, choices}), Row({Button("&Search", [this] { Search(); }), addCheat_,
                                         Button("&Reset", [this] { Reset(); }), OkAndCancel("&OK", "&Cancel")})});
    }

private:
    // The buttons for 1 to 4 bytes have positions 0 to 3. Hexadecimal counts as unsigned.
    SearchValueType Type() const { return {static_cast<u32>(size_.Selected() + 1), dataType_.Selected() == Signed}; }
    s64 Current(u32 offset) const { return ReadSearchValue(LiveSearchMemory(SearchRegion::Wram), offset, Type()); }
    s64 Previous(u32 offset) const { return ReadSearchValue(searched_.Snapshot, offset, Type()); }

    QString CellText(u32 offset, int column) const {
        if (column == 0)
            return AddressText(offset);
        const s64 value = column == 1 ? Current(offset) : Previous(offset);
        if (dataType_.Selected() != Hexadecimal)
            return QString::number(value);
        // There are two digits for each byte, so 31 in 2 bytes shows as 001F.
        return QString::asprintf("%0*X", static_cast<int>(2 * Type().Size), static_cast<u32>(value));
    }

    void ListCandidates() {
        offsets_.clear();
        // The bound keeps the whole value inside the memory: with 4 bytes the last offset is four
        // less than the number of candidates.
        for (u32 offset = 0, size = Type().Size; offset + size <= searched_.Candidates.size(); ++offset)
            if (searched_.Candidates[offset])
                offsets_.push_back(offset);
        list_->SetRowCount(offsets_.size());
    }

    void Search() {
        const auto comparison = static_cast<SearchComparison>(comparison_.Selected());
        // With Hexadecimal chosen the entry is read in base 16, so "10" means 16. The cast gives a
        // negative entry its two's complement form, so -1 becomes FFFFFFFF. Text that is not a
        // number leaves the candidates as they were.
        if (compareTo_.Selected() == PreviousValue)
            CheatSearchAgainstPrevious(comparison, Type());
        else if (const auto value = NumberIn(*value_, dataType_.Selected() == Hexadecimal ? 16 : 10))
            CheatSearchAgainstValue(comparison, Type(), static_cast<u32>(*value));
        else
            return ShowMessageBox(MessageIcon::None, "Vorlen Cheat Error", "Please enter a valid value for a search!");
        ListCandidates();
    }

    void Reset() {
        ResetCheatSearch();
        ListCandidates();
    }

    void AddSelected() {
        if (const auto row = list_->SelectedRow())
            RunCheatDetailsDialog(offsets_[*row], Type().Size, Current(offsets_[*row]), Previous(offsets_[*row]));
    }

    // This is a reference, so what the search functions change is seen by the next ListCandidates.
    const SearchedMemory& searched_ = cheatSearchState[SearchRegion::Wram];
    std::vector<u32> offsets_; ///< in work RAM, one for each row

    ListView* list_ =
        new ListView({{"Address", 70}, {"Curr. Value", 104, Qt::AlignRight}, {"Prev. Value", 104, Qt::AlignRight}}, 14);
    QPushButton* addCheat_ = Button("&Add Cheat", [this] { AddSelected(); });
    QLineEdit* value_ = new QLineEdit;
    /// In the order of SearchComparison.
    RadioButtons comparison_{
        *this,
        {"Less than", "Greater than", "Less than or equal to", "Greater than or equal to", "Equal to", "Not equal to"},
        0};
    RadioButtons compareTo_{*this, {"Previous value", "Entered value"}, PreviousValue};
    RadioButtons dataType_{*this, {"Unsigned", "Signed", "Hexadecimal"}, Hexadecimal};
    RadioButtons size_{*this, {"1 byte", "2 bytes", "3 bytes", "4 bytes"}, 0};
};

} // namespace

void RunCheatSearchDialog() { CheatSearchDialog().Show(); }

} // namespace vorlen
