#pragma once

#include "debugger/ui/console_settings.h"

#include <QWidget>

namespace vorlen {

/// A modeless window of the debugger, which opens where it was last left.
class ToolWindow : public QWidget {
public:
    /// Shows the window, or brings it back, and asks for the keyboard.
    void BringToTop();

protected:
    ToolWindow(const QString& caption, WindowPlacement& stored, const WindowPlacement& fallback);

    void moveEvent(QMoveEvent*) override { StorePlacement(); }
    void resizeEvent(QResizeEvent*) override { StorePlacement(); }

private:
    void StorePlacement();

    WindowPlacement& stored_;
};

} // namespace vorlen
