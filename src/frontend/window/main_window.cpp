/*
 * Builds the main window and routes its events: keys to the hot keys, pointer events of the
 * display to the pointer code, and activation and menu use to forced pauses. Each reason for a
 * pause has its own bit in ForcedPause, set and cleared separately, so the end of one does not
 * release the game while another holds. The menu pause begins when a menu opens or the bar gains
 * focus, and ends only when a later check finds neither in use.
 */
#include "frontend/window/main_window.h"

#include "debugger/ui/console_settings.h"
#include "frontend/front_end_state.h"
#include "frontend/input/host_input.h"
#include "frontend/main_loop.h"
#include "frontend/version.h"
#include "frontend/video/display.h"
#include "frontend/window/hot_keys.h"
#include "frontend/window/menu_tables.h"
#include "frontend/window/pointer.h"
#include "platform/qt_text.h"
#include "render/render_frame_state.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QTimer>

namespace vorlen {

MainWindow::MainWindow() {
    setWindowTitle(QString("Vorlen v%1 for Windows - Tolrin's Vorlen Debugger").arg(ToQString(VersionText)));
    QApplication::setWindowIcon(QIcon(":/resources/vorlen.png"));
    setFocusPolicy(Qt::StrongFocus);
    setFocus();

    setCentralWidget(CreateDisplayWidget(*this));
    // Display() returns the central widget, so the filter can be installed only after that has
    // been set.
    Display().installEventFilter(this);

    // A desktop's global menu would not tell us when it is open, and could not be hidden.
    menuBar()->setNativeMenuBar(false);
    menuBar()->installEventFilter(this);
    RebuildMenus();
    ShowMenuBar(!frontEndState.HideMenu);
}

void MainWindow::BringToFront() {
    raise();
    activateWindow();
    setFocus();
}

// isHidden tells whether the bar itself was hidden. isVisible would also be false while the whole
// window is not yet shown.
bool MainWindow::IsMenuBarShown() const { return !menuBar()->isHidden(); }

void MainWindow::ShowMenuBar(bool visible) { menuBar()->setVisible(visible); }

void MainWindow::OpenMenuBar() {
    ShowMenuBar(true);
    menuBar()->setActiveAction(menuBar()->actions().front());
}

void MainWindow::RebuildMenus() {
    // The command that asks for this was chosen from one of the old menus, which must outlive the call.
    for (QAction* const action : menuBar()->actions())
        action->menu()->deleteLater();
    menuBar()->clear();

    for (const MenuItem& item : MenusFor(frontEndState.Language)) {
        QMenu* const menu = menuBar()->addMenu(ToQString(item.Text));
        FillMenu(*menu, item.Items);
        connect(menu, &QMenu::aboutToShow, this, &MainWindow::EnterMenuLoop);
        // The check is queued because a menu that is about to hide still counts as open, and a
        // move to the next menu hides one and shows another. Run later, it sees what is left.
        connect(menu, &QMenu::aboutToHide, this, &MainWindow::LeaveMenuLoopIfOver, Qt::QueuedConnection);
    }
}

void MainWindow::EnterMenuLoop() {
    SetForcedPause(PauseMenuLoop);
    ReleaseAllKeys();
}

void MainWindow::LeaveMenuLoopIfOver() {
    const bool stillInUse = qobject_cast<QMenu*>(QApplication::activePopupWidget()) || menuBar()->hasFocus();
    // Several checks may be queued for one visit to the menus. Once the first has ended the pause,
    // the rest stop here.
    if (stillInUse || !(emulatorSettings.ForcedPause & PauseMenuLoop))
        return;
    if (consoleSettings.AltMenuBehavior)
        ShowMenuBar(false);
    ClearFullScreenBuffers();
    ClearForcedPause(PauseMenuLoop);
}

void MainWindow::FollowActivation(bool active) {
    if (active) {
        ClearForcedPause(PauseInactive);
        renderFrameState.ColoursChanged = true;
    } else {
        SetForcedPause(PauseInactive);
        hostInput.Pointer.MouseButtons = 0;
        // Keys let go while another window is active send no release here, so they would stay
        // held.
        ReleaseAllKeys();
    }
}

bool MainWindow::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    // Returning true keeps keys from Qt's own handling in QMainWindow.
    case QEvent::KeyRelease: HandleKey(*static_cast<QKeyEvent*>(event)); return true;
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate: FollowActivation(event->type() == QEvent::WindowActivate); break;
    case QEvent::Move:
        // A move during any forced pause is not stored, so a position taken up around a dialog
        // does not replace the user's own.
        if (!emulatorSettings.ForcedPause)
            StoreWindowGeometry();
        break;
    case QEvent::Resize: ClearForcedPause(PauseSizing); break;
    case QEvent::Close:
        // The window stays until the game's files are saved, since that may have something to say.
        event->ignore();
        RequestExit();
        return true;
    default: break;
    }
    return QMainWindow::event(event);
}

bool MainWindow::eventFilter(QObject* receiver, QEvent* event) {
    if (receiver == &Display())
        return HandlePointerEvent(*event);

    // Alt alone gives the menu bar the keyboard without opening a menu.
    if (event->type() == QEvent::FocusIn)
        EnterMenuLoop();
    else if (event->type() == QEvent::FocusOut)
        QTimer::singleShot(0, this, &MainWindow::LeaveMenuLoopIfOver);
    // The menu bar's events are only watched and still reach it.
    return false;
}

} // namespace vorlen
