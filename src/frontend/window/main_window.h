#pragma once

#include <QMainWindow>
#include <memory>

namespace vorlen {

/// The window that holds the picture and the menu bar. It holds the emulation while it is inactive or a menu is open.
class MainWindow : public QMainWindow {
public:
    MainWindow();

    QWidget& Display() const { return *centralWidget(); }

    void BringToFront();

    bool IsMenuBarShown() const;
    void ShowMenuBar(bool visible);
    /// Shows the menu bar and opens its first menu, as if from the keyboard.
    void OpenMenuBar();
    /// For a change of language or of the recent games.
    void RebuildMenus();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* receiver, QEvent* event) override;

private:
    void EnterMenuLoop();
    void LeaveMenuLoopIfOver();
    void FollowActivation(bool active);
};

/// There is one from start-up to shutdown.
inline std::unique_ptr<MainWindow> mainWindow;

} // namespace vorlen
