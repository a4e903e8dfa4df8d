#pragma once

#include "platform/dialog.h"
#include "platform/qt_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <vector>

class QButtonGroup;

// A dialog is written as one expression of rows, columns and groups. The order of that is also its tab order.
namespace vorlen {

/// A control or a nested layout.
struct FormItem {
    FormItem() = default;
    FormItem(QWidget* widget) : Widget(widget) {}
    FormItem(QLayout* layout) : Layout(layout) {}

    QWidget* Widget = nullptr;
    QLayout* Layout = nullptr;
};

using FormItems = std::vector<FormItem>;

/// Takes up the spare room of a row or a column.
inline const FormItem Gap;

struct FormField {
    const char* Label;
    FormItem Item;
};

QLayout* Row(const FormItems& items);
QLayout* Column(const FormItems& items);
/// A row of columns, with room between them.
QLayout* SideBySide(const FormItems& columns);
/// Labels on the left, each with its control beside it.
QLayout* Fields(const std::vector<FormField>& fields);
QLayout* LabelAbove(const char* label, FormItem item);
QWidget* Group(const char* title, QLayout* contents);

/// Its text is never taken for markup.
QLabel* Label(const QString& text = {});
QPushButton* Button(const char* text, std::function<void()> press);
QComboBox* DropDown(const QStringList& entries, int selected = 0);
QLineEdit* PathEdit(std::string_view path);
/// Drops whatever is typed or pasted that is not among the `allowed` characters.
QLineEdit* FilteredEdit(int longest, const QString& allowed);

/// For a change that the user makes, and not for one that the program does.
void OnClick(QAbstractButton* button, std::function<void()> act);
void OnEdit(QLineEdit* edit, std::function<void()> act);

/// A set of radio buttons, numbered from 0.
class RadioButtons {
public:
    RadioButtons(QWidget& owner, const QStringList& labels, int selected);

    FormItems Buttons() const;
    int Selected() const;
    void Select(int index) const;
    void OnChange(std::function<void()> act) const;

private:
    QButtonGroup* group_;
};

/// A dialog whose controls show settings, and store them only when it is closed with OK.
class FormDialog : public Dialog {
public:
    /// Its owner is the dialog that is open, or else the main window.
    explicit FormDialog(const DialogOptions& options);

    QCheckBox* Check(const char* text, bool& option);
    QCheckBox* Check(const char* text, bool checked, std::function<void(bool)> store);
    /// An index that is not in the list shows nothing, and stores nothing unless the user makes a choice.
    QComboBox* List(const QStringList& entries, int selected, std::function<void(int)> store);
    QWidget* Spin(int low, int high, int value, std::function<void(int)> store);
    /// An edit field with a button that opens a folder picker of that title.
    QLayout* Folder(std::string& folder, const char* button, std::string title);
    /// Stores are made in the order in which they, or their controls, were added.
    void OnOk(std::function<void()> store) { stores_.push_back(std::move(store)); }

    QPushButton* OkButton(const char* text = "OK");
    QPushButton* CancelButton(const char* text = "Cancel");
    /// The usual last row.
    QLayout* OkAndCancel(const char* ok = "OK", const char* cancel = "Cancel");

    /// Shows the items one below the other until the dialog is closed. True if that was with OK.
    /// The keyboard starts in `focus`, or else in the first control.
    bool Run(const FormItems& items, QWidget* focus = nullptr);

private:
    std::vector<std::function<void()>> stores_;
};

} // namespace vorlen
