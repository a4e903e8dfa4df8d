#pragma once

#include "base/message_icon.h"

#include <optional>
#include <string>
#include <string_view>

// Modal boxes over the active window. Their text is never taken for markup.
namespace vorlen {

void ShowMessageBox(MessageIcon icon, std::string_view caption, std::string_view text);
bool AskYesNoBox(std::string_view caption, std::string_view question, MessageIcon icon = MessageIcon::Question);

/// Closes every modal dialog as its Cancel button would, so that whoever opened it can go on.
void CancelModalDialogs();

/// For when the screen has gone: from now on a box's text goes to standard error, and every answer is No.
void SendMessageBoxesToTerminal();

struct FileChoice {
    std::string_view Caption;
    std::string_view Filter;           ///< "AVI File (*.avi);;All files (*)"
    std::string_view StartPath;        ///< a folder, or a file to propose
    std::string_view DefaultExtension; ///< without its dot; added to a typed name that has none
};

// Each gives nothing when the user cancels.
std::optional<std::string> ChooseFileToOpen(const FileChoice& choice);
/// Asks before it names a file that exists.
std::optional<std::string> ChooseFileToSave(const FileChoice& choice);
std::optional<std::string> ChooseFolder(std::string_view caption, std::string_view startPath = {});

} // namespace vorlen
