/*
 * Turns the Qt mouse events of the display widget into the pointer state in hostInput, and decides
 * which cursor is seen. A plugged-in console mouse gets relative movement, added up while the
 * cursor is held at the centre; a light gun gets the console pixel under the cursor; otherwise the
 * screen position is stored. Moves and clicks also renew the cursor through ShowCursor, which
 * restarts the countdown that CountDownCursor runs down once a frame.
 */
#include "frontend/window/pointer.h"

#include "core/ports/controllers.h"
#include "frontend/front_end_state.h"
#include "frontend/input/host_input.h"
#include "frontend/video/frame_presenter.h"
#include "frontend/window/main_window.h"

#include <QMouseEvent>

namespace vorlen {
namespace {

constexpr int ArrowFrames = 60;
enum MouseButton : u32 { LeftButton = 1, RightButton = 2, MiddleButton = 4 };

// Frames left until the arrow is hidden; zero means that no hiding is due.
int cursorHideCountdown = 0;

bool IsMousePluggedIn() {
    const Controllers controllers = controllerState.ControllerConfiguration;
    return controllers == Controllers::MouseInFirstPort || controllers == Controllers::MouseInSecondPort;
}

// Relies on the order of the enumeration: SuperScope and every value after it count as guns.
bool IsGunPluggedIn() { return controllerState.ControllerConfiguration >= Controllers::SuperScope; }
bool IsJustifierChosen() { return emulatorSettings.Justifier || emulatorSettings.SecondJustifier; }

QPoint DisplayCentre() { return mainWindow->Display().rect().center(); }

void SetMainCursor() {
    if (IsMousePluggedIn())
        mainWindow->Display().setCursor(Qt::BlankCursor);
    else
        ShowCursor();
}

// Overwrites the position with a console pixel, whereas a plugged-in mouse adds distances to the
// same two fields.
void Aim(QPoint point) {
    const ConsolePixel pixel = ConsolePixelAt(point.x(), point.y());
    hostInput.Pointer.MouseX = pixel.X;
    hostInput.Pointer.MouseY = pixel.Y;
}

void Move(const QMouseEvent& event) {
    PointerState& pointer = hostInput.Pointer;
    if (IsMousePluggedIn() && mainLoopActivity.Running) {
        // The cursor is put back after every move so that it never meets an edge. That is a move too, of no length.
        const QPoint distance = event.pos() - DisplayCentre();
        // With the centre at (256, 224), an event at (259, 222) adds 3 and -2. Putting the cursor
        // back then causes an event of distance zero, which must not centre it again, or the
        // events would never end.
        pointer.MouseX += distance.x();
        pointer.MouseY += distance.y();
        if (!distance.isNull())
            CentreCursor();
        return;
    }

    if (IsGunPluggedIn() || IsJustifierChosen()) {
        Aim(event.pos());
    } else {
        pointer.MouseX = event.globalPosition().toPoint().x();
        pointer.MouseY = event.globalPosition().toPoint().y();
    }
    SetMainCursor();
}

void Click(const QMouseEvent& event) {
    // The toolkit numbers the three buttons as the machine does.
    const u32 button = event.button() & (LeftButton | RightButton | MiddleButton);
    u32& held = hostInput.Pointer.MouseButtons;
    // Qt sends a double click in place of the second press, so it has to count as a press.
    if (event.type() != QEvent::MouseButtonRelease) {
        held |= button;
    } else if (button == RightButton && IsJustifierChosen()) {
        // Letting go of the right button drops the left one too: 3 becomes 0, while a held middle
        // button stays. The aim is then taken anew from the place of release.
        held &= ~(LeftButton | RightButton);
        Aim(event.pos());
    } else {
        held &= ~button;
    }
    SetMainCursor();
}

} // namespace

bool HandlePointerEvent(const QEvent& event) {
    switch (event.type()) {
    case QEvent::MouseMove: Move(static_cast<const QMouseEvent&>(event)); return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease: Click(static_cast<const QMouseEvent&>(event)); return true;
    default: return false;
    }
}

void ShowCursor() {
    QWidget& display = mainWindow->Display();
    // A gun's crosshair gets no countdown, so it stays visible. This runs on mouse events, so the
    // shape is checked below to avoid loading the picture again each time.
    cursorHideCountdown = IsGunPluggedIn() ? 0 : ArrowFrames;
    if (!IsGunPluggedIn())
        display.setCursor(Qt::ArrowCursor);
    else if (display.cursor().shape() != Qt::BitmapCursor)
        display.setCursor(QCursor(QPixmap(":/resources/crosshair.png")));
}

void CentreCursor() { QCursor::setPos(mainWindow->Display().mapToGlobal(DisplayCentre())); }

// Acts only on the step from 1 to 0, so the cursor is blanked once and not on every later frame.
void CountDownCursor() {
    if (cursorHideCountdown > 0 && --cursorHideCountdown == 0)
        mainWindow->Display().setCursor(Qt::BlankCursor);
}

} // namespace vorlen
