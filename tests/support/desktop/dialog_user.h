#pragma once

#include <QDialog>
#include <string>
#include <string_view>
#include <vector>

namespace vorlen {

/// Works a dialog with keys and clicks. A control is named by its own text or by its label's, without the mnemonic.
/// Naming one that is not there ends the test program; working one that is disabled fails the test.
class DialogUser {
public:
    /// Waits until the dialog has the keyboard.
    explicit DialogUser(QDialog& dialog);

    QDialog& Window() const { return dialog_; }
    QWidget& Control(std::string_view name, int occurrence = 0) const;

    bool IsEnabled(std::string_view name) const { return Control(name).isEnabled(); }
    bool IsChecked(std::string_view name) const;
    /// What a field, a drop-down list or a label shows.
    std::string Text(std::string_view name) const;
    /// The entries of a drop-down list.
    std::vector<std::string> Entries(std::string_view name) const;
    bool HasLabel(std::string_view text) const;

    /// A push button, a check box or a radio button.
    void Press(std::string_view name, int occurrence = 0) const;
    /// Types over the text of a field or a spin box.
    void Enter(std::string_view name, std::string_view text) const;
    void Pick(std::string_view name, std::string_view entry) const;
    /// To the control that has the focus.
    void Key(int key, Qt::KeyboardModifiers modifiers = {}) const;

    // The dialog's list. A row is named by its first cell, and reads as its cells with "|" between them.
    int RowCount() const;
    std::string Row(int row) const;
    std::vector<std::string> Rows() const;
    std::string SelectedRow() const;
    void ClickRow(std::string_view name) const;
    void DoubleClickRow(std::string_view name) const;

private:
    QWidget& Usable(std::string_view name, int occurrence = 0) const;
    QPoint ShowRow(std::string_view name) const;

    QDialog& dialog_;
};

} // namespace vorlen
