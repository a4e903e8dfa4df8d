/*
 * Builds controls and layouts as plain nested expressions, and runs a dialog whose settings are
 * written only on OK. The free functions return objects without a parent; Row, Column, Fields and
 * Group nest them, and FormDialog::Run installs the whole tree in the dialog, which then owns it.
 * Check, List, Spin and Folder fill a control from a setting and register a store through OnOk.
 * Run calls those stores after the dialog is accepted, so controls must be created before Run, and
 * whatever a store refers to must outlive it.
 */
#include "frontend/dialogs/form.h"

#include "frontend/window/main_window.h"
#include "platform/message_boxes.h"

#include <QApplication>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>

namespace vorlen {
namespace {

class CharacterFilter : public QValidator {
public:
    CharacterFilter(QString allowed, QObject* owner) : QValidator(owner), allowed_(std::move(allowed)) {}

    // Edits the text instead of refusing it, so the result is Acceptable even after a paste with
    // bad characters. It goes from the end because a removal shifts only the characters behind it,
    // which are done already. Each removal before the caret pulls the caret back by one: with
    // digits allowed, "1x2" and caret 3 become "12" and caret 2.
    State validate(QString& text, int& caret) const override {
        for (qsizetype i = text.size() - 1; i >= 0; --i) {
            if (allowed_.contains(text[i]))
                continue;
            text.remove(i, 1);
            caret -= i < caret ? 1 : 0;
        }
        return Acceptable;
    }

private:
    QString allowed_;
};

QBoxLayout* Box(QBoxLayout::Direction direction, const FormItems& items) {
    auto* box = new QBoxLayout(direction);
    for (const FormItem& item : items) {
        // An item with neither widget nor layout, such as Gap, becomes stretch.
        if (item.Widget)
            box->addWidget(item.Widget);
        else if (item.Layout)
            box->addLayout(item.Layout);
        else
            box->addStretch();
    }
    return box;
}

/// Its mnemonic leads to the item's first control.
QLabel* LabelFor(const char* text, FormItem item) {
    // An item without a widget must hold a layout with at least one entry, since the first entry
    // is dereferenced. If that entry is itself a layout, the label gets no buddy.
    QLabel* const label = Label(text);
    label->setBuddy(item.Widget ? item.Widget : item.Layout->itemAt(0)->widget());
    return label;
}

QWidget* Owner() {
    QWidget* const dialog = QApplication::activeModalWidget();
    return dialog ? dialog : mainWindow.get();
}

} // namespace

QLayout* Row(const FormItems& items) { return Box(QBoxLayout::LeftToRight, items); }

QLayout* Column(const FormItems& items) { return Box(QBoxLayout::TopToBottom, items); }

QLayout* SideBySide(const FormItems& columns) {
    constexpr int Room = 12;
    QBoxLayout* const row = Box(QBoxLayout::LeftToRight, columns);
    // Works backwards so that the positions still to be visited do not shift. Four columns get
    // spacing at 3, 2 and 1, which makes three gaps and none at the outer edges.
    for (int index = row->count() - 1; index > 0; --index)
        row->insertSpacing(index, Room);
    return row;
}

QLayout* Fields(const std::vector<FormField>& fields) {
    auto* form = new QFormLayout;
    for (const auto& [label, item] : fields) {
        if (item.Widget)
            form->addRow(LabelFor(label, item), item.Widget);
        else
            form->addRow(LabelFor(label, item), item.Layout);
    }
    return form;
}

QLayout* LabelAbove(const char* label, FormItem item) { return Column({LabelFor(label, item), item}); }

QWidget* Group(const char* title, QLayout* contents) {
    auto* group = new QGroupBox(title);
    group->setLayout(contents);
    return group;
}

QLabel* Label(const QString& text) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QPushButton* Button(const char* text, std::function<void()> press) {
    auto* button = new QPushButton(text);
    OnClick(button, std::move(press));
    return button;
}

QComboBox* DropDown(const QStringList& entries, int selected) {
    auto* list = new QComboBox;
    list->addItems(entries);
    // Must follow addItems: the index needs its entry to exist, and filling an empty combo box
    // selects entry 0 by itself.
    list->setCurrentIndex(selected);
    return list;
}

QLineEdit* PathEdit(std::string_view path) {
    auto* edit = new QLineEdit(ToQString(path));
    edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * 40);
    return edit;
}

QLineEdit* FilteredEdit(int longest, const QString& allowed) {
    auto* edit = new QLineEdit;
    edit->setMaxLength(longest);
    edit->setValidator(new CharacterFilter(allowed, edit));
    return edit;
}

void OnClick(QAbstractButton* button, std::function<void()> act) {
    // The signal is not emitted by setChecked, so code can update a check box without setting off
    // `act`. The same holds for textEdited and setText in OnEdit.
    QObject::connect(button, &QAbstractButton::clicked, std::move(act));
}

void OnEdit(QLineEdit* edit, std::function<void()> act) {
    QObject::connect(edit, &QLineEdit::textEdited, std::move(act));
}

// The position of each label becomes its button's id, which is what Selected and Select work with.
// The group belongs to `owner`, while the buttons get a parent only when their layout is
// installed.
RadioButtons::RadioButtons(QWidget& owner, const QStringList& labels, int selected) : group_(new QButtonGroup(&owner)) {
    for (int index = 0; index < labels.size(); ++index)
        group_->addButton(new QRadioButton(labels[index]), index);
    Select(selected);
}

FormItems RadioButtons::Buttons() const {
    const auto buttons = group_->buttons();
    return {buttons.begin(), buttons.end()};
}

int RadioButtons::Selected() const { return group_->checkedId(); }

// The index must be that of an existing button, since an unknown id yields a null pointer here.
void RadioButtons::Select(int index) const { group_->button(index)->setChecked(true); }

void RadioButtons::OnChange(std::function<void()> act) const {
    QObject::connect(group_, &QButtonGroup::idClicked, std::move(act));
}

FormDialog::FormDialog(const DialogOptions& options) : Dialog(Owner(), options) {}

QCheckBox* FormDialog::Check(const char* text, bool& option) {
    // The option is captured by reference, so it has to live until Run has returned.
    return Check(text, option, [&option](bool checked) { option = checked; });
}

QCheckBox* FormDialog::Check(const char* text, bool checked, std::function<void(bool)> store) {
    auto* box = new QCheckBox(text);
    box->setChecked(checked);
    OnOk([box, store = std::move(store)] { store(box->isChecked()); });
    return box;
}

QComboBox* FormDialog::List(const QStringList& entries, int selected, std::function<void(int)> store) {
    QComboBox* const list = DropDown(entries, selected);
    OnOk([list, store = std::move(store)] {
        if (list->currentIndex() >= 0)
            store(list->currentIndex());
    });
    return list;
}

QWidget* FormDialog::Spin(int low, int high, int value, std::function<void(int)> store) {
    auto* spin = new QSpinBox;
    // The range has to come first, because a new spin box clamps to 0..99 and would turn 300 into
    // 99. A value outside low..high is clamped too, and OK then stores the clamped one.
    spin->setRange(low, high);
    spin->setValue(value);
    OnOk([spin, store = std::move(store)] { store(spin->value()); });
    return spin;
}

QLayout* FormDialog::Folder(std::string& folder, const char* button, std::string title) {
    QLineEdit* const edit = PathEdit(folder);
    OnOk([edit, &folder] { folder = edit->text().toStdString(); });
    // Choosing a folder changes only the edit field; the setting itself waits for the store above.
    // The picker starts from the text as it stands, and cancelling it leaves that text alone.
    const auto browse = [edit, title = std::move(title)] {
        if (const auto chosen = ChooseFolder(title, edit->text().toStdString()))
            edit->setText(ToQString(*chosen));
    };
    return Row({edit, Button(button, browse)});
}

QPushButton* FormDialog::OkButton(const char* text) {
    // accept() is virtual, so a derived dialog can override it to ask first and stay open.
    QPushButton* const button = Button(text, [this] { accept(); });
    button->setDefault(true);
    return button;
}

QPushButton* FormDialog::CancelButton(const char* text) {
    return Button(text, [this] { reject(); });
}

QLayout* FormDialog::OkAndCancel(const char* ok, const char* cancel) {
    return Row({Gap, OkButton(ok), CancelButton(cancel)});
}

bool FormDialog::Run(const FormItems& items, QWidget* focus) {
    setLayout(Column(items));
    // Left to itself the toolkit takes at most two thirds of the screen, and hides the last columns of a list.
    resize(sizeHint().boundedTo(screen()->availableSize()));
    if (focus)
        focus->setFocus();
    // Leaving here without running the stores is what makes Cancel harmless to the settings. The
    // controls still exist after exec, so the stores can read them.
    if (exec() != Accepted)
        return false;
    for (const auto& store : stores_)
        store();
    return true;
}

} // namespace vorlen
