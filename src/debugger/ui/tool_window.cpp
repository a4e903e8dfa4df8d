#include "debugger/ui/tool_window.h"

#include <QGuiApplication>

namespace vorlen {
namespace {

/// The frame that a stored rectangle allows for. The real one is not known until the window is on the screen, and
/// measuring it would make the window creep from run to run.
constexpr QMargins Frame(4, 23, 4, 4);
constexpr int LargestSide = 0x4000;

bool IsUsable(const WindowPlacement& place) {
    return place.X >= 0 && place.Y >= 0 && place.Width > 0 && place.Width < LargestSide && place.Height > 0 &&
           place.Height < LargestSide && QGuiApplication::screenAt({place.X, place.Y});
}

} // namespace

ToolWindow::ToolWindow(const QString& caption, WindowPlacement& stored, const WindowPlacement& fallback)
    : stored_(stored) {
    setWindowTitle(caption);
    QFont small = font();
    small.setPointSize(8);
    setFont(small);

    if (!IsUsable(stored))
        stored = fallback;
    setGeometry(QRect(stored.X, stored.Y, stored.Width, stored.Height) - Frame);
}

void ToolWindow::BringToTop() {
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void ToolWindow::StorePlacement() {
    if (!isVisible() || windowState() != Qt::WindowNoState)
        return;
    // At the screen's edge, a thinner frame than ours must not make the place count as off the screen.
    const QRect outer = geometry() + Frame;
    stored_ = {std::max(outer.x(), 0), std::max(outer.y(), 0), outer.width(), outer.height()};
}

} // namespace vorlen
