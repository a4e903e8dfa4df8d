/*
 * Shows modal boxes and choosers, each of which blocks its caller until the user has answered. The
 * message boxes share RunBox, and the file and folder choosers share RunChooser.
 * SendMessageBoxesToTerminal sets a flag that RunBox reads at every call and that nothing here
 * resets.
 */
#include "platform/message_boxes.h"

#include "platform/qt_text.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <cstdio>

namespace vorlen {
namespace {

bool toTerminal = false;

// A box opened while a modal dialog is up belongs to that dialog, not to the window behind it. The
// result is null when the program has no active window.
QWidget* Owner() {
    QWidget* const modal = QApplication::activeModalWidget();
    return modal ? modal : QApplication::activeWindow();
}

QMessageBox::Icon ToQtIcon(MessageIcon icon) {
    // Indexed by the value of MessageIcon, so the two must keep the same order.
    constexpr QMessageBox::Icon Icons[] = {QMessageBox::NoIcon, QMessageBox::Information, QMessageBox::Question,
                                           QMessageBox::Warning, QMessageBox::Critical};
    return Icons[static_cast<int>(icon)];
}

int RunBox(QMessageBox::Icon icon, std::string_view caption, std::string_view text,
           QMessageBox::StandardButtons buttons) {
    if (toTerminal) {
        // A string_view need not end in a zero byte, which fputs relies on, so the text is copied.
        std::fputs(std::string(text).append("\n").c_str(), stderr);
        return QMessageBox::No;
    }
    QMessageBox box(icon, ToQString(caption), ToQString(text), buttons, Owner());
    box.setTextFormat(Qt::PlainText);
    return box.exec();
}

std::optional<std::string> RunChooser(const FileChoice& choice, QFileDialog::FileMode mode) {
    QFileDialog dialog(Owner(), ToQString(choice.Caption), ToQString(choice.StartPath), ToQString(choice.Filter));
    dialog.setFileMode(mode);
    // AnyFile is the mode of the save chooser; in AcceptSave, Qt confirms before it returns an
    // existing file.
    dialog.setAcceptMode(mode == QFileDialog::AnyFile ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setOption(QFileDialog::ShowDirsOnly, mode == QFileDialog::Directory);
    dialog.setDefaultSuffix(ToQString(choice.DefaultExtension));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front().toStdString();
}

} // namespace

void ShowMessageBox(MessageIcon icon, std::string_view caption, std::string_view text) {
    RunBox(ToQtIcon(icon), caption, text, QMessageBox::Ok);
}

bool AskYesNoBox(std::string_view caption, std::string_view question, MessageIcon icon) {
    // Whatever is not Yes counts as No, and that includes a box closed by CancelModalDialogs.
    return RunBox(ToQtIcon(icon), caption, question, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void CancelModalDialogs() {
    // Rejecting ends a dialog's own event loop; its opener goes on once control has returned
    // there. Hidden dialogs are passed over.
    for (QWidget* const window : QApplication::topLevelWidgets())
        if (auto* const dialog = qobject_cast<QDialog*>(window); dialog && dialog->isModal() && dialog->isVisible())
            dialog->reject();
}

void SendMessageBoxesToTerminal() { toTerminal = true; }

std::optional<std::string> ChooseFileToOpen(const FileChoice& choice) {
    return RunChooser(choice, QFileDialog::ExistingFile);
}

std::optional<std::string> ChooseFileToSave(const FileChoice& choice) {
    return RunChooser(choice, QFileDialog::AnyFile);
}

std::optional<std::string> ChooseFolder(std::string_view caption, std::string_view startPath) {
    return RunChooser({.Caption = caption, .StartPath = startPath}, QFileDialog::Directory);
}

} // namespace vorlen
