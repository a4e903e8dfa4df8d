/*
 * Runs the whole front end inside a Google Test process and lets a test act as its user. The test
 * starts the application, steps the main loop itself and gives menu commands, keys and clicks. A
 * modal dialog blocks the call that opened it, so its handling is queued beforehand: a repeating
 * timer goes on firing in the dialog's own event loop and hands a new dialog to the oldest queued
 * step.
 */
#include "support/desktop/application_test.h"

#include "base/game_files.h"
#include "base/graphics_pack_settings.h"
#include "base/overlay_message.h"
#include "core/machine/cpu_timing.h"
#include "debugger/trace_options.h"
#include "debugger/ui/console_settings.h"
#include "frontend/application.h"
#include "frontend/frame_pacing.h"
#include "frontend/front_end_state.h"
#include "frontend/input/host_input.h"
#include "frontend/input/joypad_map.h"
#include "frontend/main_loop.h"
#include "frontend/window/main_window.h"
#include "platform/qt_text.h"
#include "support/machine_test.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QtTest/qtestkeyboard.h>
#include <filesystem>
#include <thread>

namespace vorlen {
namespace {

using namespace std::chrono_literals;

/// Long enough for a machine that is very busy.
constexpr auto Patience = 60s;

/// What a new process would start with, where start-up does not see to it.
void ForgetLastRun() {
    // These are globals of the process, so what one run changed would otherwise still be there at
    // the next Start.
    frontEndState = {};
    joypadMaps = DefaultJoypadMaps;
    hostInput = {};
    consoleSettings = {};
    traceOptions = {};
    graphicsPackSettings = {};
    gameFiles = {};
    overlayMessage = {};
    cpuTiming = {};
}

// The text is cut at the tab before a key name, single ampersands are dropped and a doubled one
// becomes a literal one, so "&Save && Quit\tCtrl+Q" matches "Save & Quit". The newline only holds
// the place of the doubled ones meanwhile.
QAction* FindAction(const QWidget& menu, const QString& label) {
    for (QAction* const action : menu.actions())
        if (action->text().section('\t', 0, 0).replace("&&", "\n").remove('&').replace('\n', '&') == label)
            return action;
    return nullptr;
}

} // namespace

ApplicationTest::ApplicationTest() {
    setenv("XDG_CONFIG_HOME", configHome_.Path().c_str(), true);
    // Each step gets a timer of its own, since a timer does not fire again while a dialog runs inside its last call.
    QObject::connect(&dialogWatch_, &QTimer::timeout,
                     [this] { QTimer::singleShot(0, &dialogWatch_, [this] { ServeDialog(); }); });
    dialogWatch_.start(2ms);
}

ApplicationTest::~ApplicationTest() {
    EXPECT_EQ(dialogSteps_.size(), 0u) << "a dialog that the test waited for never opened";
    // Keeps the exit below from spending a leftover step on a dialog of its own.
    dialogSteps_.clear();
    if (mainWindow)
        Quit();
}

void ApplicationTest::Start(const std::vector<std::string>& arguments) {
    ForgetLastRun();
    // The two report in opposite senses: true from ConfigureFrontEnd ends the start just as false
    // from StartFrontEnd does.
    if (ConfigureFrontEnd(arguments) || !StartFrontEnd())
        throw std::runtime_error("the application did not start");
    Settle();
}

void ApplicationTest::StartGame(std::string_view name, std::vector<std::string> arguments) {
    arguments.push_back(folder / "game.sfc");
    std::filesystem::copy_file(TestRomPath(name), arguments.back(), std::filesystem::copy_options::overwrite_existing);
    Start(arguments);
}

void ApplicationTest::Quit() {
    RequestExit();
    ShutdownFrontEnd();
    // Objects given to deleteLater wait for an event loop to delete them. Doing it here keeps them
    // from living on into the next Start.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void ApplicationTest::Resume() {
    if (const QWidget* const console = FindWindow("Debug Console"))
        for (QPushButton* const button : console->findChildren<QPushButton*>())
            if (button->text().remove('&') == "Run")
                return button->click();
    throw std::runtime_error("there is no Run button to press");
}

void ApplicationTest::RunFrames(int count) {
    const u32 last = FramesRun() + count;
    if (!RunUntil([last] { return FramesRun() == last; }))
        throw std::runtime_error("the main loop runs no frames");
}

bool ApplicationTest::RunUntil(const std::function<bool()>& condition) {
    // The condition is tested ahead of the deadline, so one that already holds costs no pass and a
    // late success still counts.
    for (const QDeadlineTimer deadline(Patience); !condition();) {
        if (deadline.hasExpired())
            return false;
        RunMainLoopPass(WhenIdle::Return);
        if (!mainLoopActivity.Running)
            std::this_thread::sleep_for(1ms);
    }
    return true;
}

void ApplicationTest::Settle() {
    for (int pass = 0; pass < 4; ++pass)
        RunMainLoopPass(WhenIdle::Return);
}

QAction& ApplicationTest::MenuAction(std::string_view path) {
    const QStringList labels = ToQString(path).split('/');
    QAction* action = FindAction(*mainWindow->menuBar(), labels.front());
    for (int depth = 1; action && depth < labels.size(); ++depth) {
        QMenu* const menu = action->menu();
        if (menu) {
            // A menu may refresh its items when it is about to be shown. The signals bring that
            // about without a popup, and they come before the lookup because a handler may replace
            // the items.
            Q_EMIT menu->aboutToShow();
            Q_EMIT menu->aboutToHide();
        }
        action = menu ? FindAction(*menu, labels[depth]) : nullptr;
    }
    if (!action)
        throw std::runtime_error("no such menu item: " + std::string(path));
    return *action;
}

void ApplicationTest::Choose(std::string_view path) {
    QAction& action = MenuAction(path);
    // Qt ignores the triggering of a disabled action, so without this check the test would go on
    // as if the command had been given.
    EXPECT_TRUE(action.isEnabled()) << path;
    action.trigger();
    QCoreApplication::processEvents();
}

void ApplicationTest::Type(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(mainWindow.get(), key, modifiers);
}

void ApplicationTest::OnNextDialog(std::function<void(QDialog&)> step) { dialogSteps_.push_back(std::move(step)); }

void ApplicationTest::WithDialog(std::string_view path, const std::function<void(const DialogUser&)>& step) {
    // The step is held by reference, so the command has to open its dialog before Choose returns.
    OnNextDialog([&step](QDialog& dialog) { step(DialogUser(dialog)); });
    Choose(path);
}

void ApplicationTest::AnswerNextBox(QMessageBox::StandardButton answer) {
    OnNextDialog([answer](QDialog& dialog) {
        const auto* const box = qobject_cast<QMessageBox*>(&dialog);
        ASSERT_TRUE(box && box->button(answer));
        box->button(answer)->click();
    });
}

void ApplicationTest::ChooseNextFile(const std::string& path) {
    OnNextDialog([path](QDialog& dialog) {
        ASSERT_TRUE(qobject_cast<QFileDialog*>(&dialog));
        // This is the object name of the name field in Qt's own file dialog; a native one has no
        // such child.
        dialog.findChild<QLineEdit*>("fileNameEdit")->setText(ToQString(path));
        dialog.accept();
    });
}

QWidget* ApplicationTest::FindWindow(std::string_view title) {
    for (QWidget* const window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->windowTitle().startsWith(ToQString(title)))
            return window;
    return nullptr;
}

void ApplicationTest::ServeDialog() {
    auto* const dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    // A dialog stays the active modal widget while its step handles events, and the timer goes on
    // firing. The list keeps it from being served twice, while a further dialog that the step
    // opens is served in a nested call.
    if (!dialog || std::ranges::count(dialogsInHand_, dialog) > 0)
        return;

    const auto* const box = qobject_cast<QMessageBox*>(dialog);
    if (box) {
        messageBoxes.push_back(box->text().toStdString());
        messageBoxIcons.push_back(box->icon());
    }

    const bool expected = !dialogSteps_.empty();
    if (expected) {
        // Taken off the queue before it runs, since the step may queue more or open a dialog that
        // needs the next one.
        const auto step = std::move(dialogSteps_.front());
        dialogSteps_.pop_front();
        dialogsInHand_.push_back(dialog);
        step(*dialog);
        dialogsInHand_.pop_back();
    }
    // A step should have closed its dialog by now. One that is still open is closed here so that
    // the blocked caller can go on, which is a failure except for a message box that had no step.
    if (dialog->isVisible()) {
        EXPECT_TRUE(box && !expected) << "left open: " << dialog->windowTitle().toStdString();
        dialog->reject();
    }
}

} // namespace vorlen
