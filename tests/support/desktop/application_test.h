#pragma once

#include "support/desktop/dialog_user.h"
#include "support/temp_folder.h"

#include <QMessageBox>
#include <QTimer>
#include <deque>
#include <functional>
#include <gtest/gtest.h>

namespace vorlen {

/// The real application in the test's own process, with a settings folder of its own. The test drives the main loop.
/// A dialog that no test step waits for is closed at once: a message box is noted, anything else is a failure.
class ApplicationTest : public testing::Test {
protected:
    ApplicationTest();
    ~ApplicationTest() override;

    /// Starts as the command line would. With a game, that ends halted in the Debug Console.
    void Start(const std::vector<std::string>& arguments = {});
    /// Copies tests/roms/NAME to "game.sfc" in the folder, and starts with it.
    void StartGame(std::string_view name, std::vector<std::string> arguments = {});
    /// Exits as the user would. The next Start knows only what was saved.
    void Quit();

    /// Presses "Run" in the Debug Console.
    static void Resume();
    /// Runs the main loop until so many more frames have run.
    static void RunFrames(int count);
    /// Runs the main loop until the condition holds. False if it has not after a long time.
    [[nodiscard]] static bool RunUntil(const std::function<bool()>& condition);
    /// A few passes of the main loop, enough for everything that is queued to happen.
    static void Settle();

    /// An item by its path, without mnemonics and key names: "Sound/Playback Rate/8KHz". Its check mark and greying
    /// are those that the user would see. Throws if there is none.
    static QAction& MenuAction(std::string_view path);
    /// Gives a menu command, which must be enabled. It returns when the command's dialogs are closed.
    static void Choose(std::string_view path);
    /// Presses and releases a key in the main window.
    static void Type(Qt::Key key, Qt::KeyboardModifiers modifiers = {});

    /// Queues what to do with the next modal dialog, message box or file chooser. It must close it.
    void OnNextDialog(std::function<void(QDialog&)> step);
    /// Gives a menu command and works the dialog that it opens. The step may itself queue steps for further ones.
    void WithDialog(std::string_view path, const std::function<void(const DialogUser&)>& step);
    void AnswerNextBox(QMessageBox::StandardButton answer);
    void ChooseNextFile(const std::string& path);

    /// The visible window whose title starts so, if there is one.
    static QWidget* FindWindow(std::string_view title);

    TempFolder folder;                     ///< for games and their files
    std::vector<std::string> messageBoxes; ///< the text of each one shown
    std::vector<QMessageBox::Icon> messageBoxIcons;

private:
    void ServeDialog();

    TempFolder configHome_;
    QTimer dialogWatch_;
    std::deque<std::function<void(QDialog&)>> dialogSteps_;
    std::vector<QDialog*> dialogsInHand_;
};

} // namespace vorlen
