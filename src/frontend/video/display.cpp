/*
 * Runs the display from the creation of its widget to its release: window placement, full-screen
 * modes, and the pixel format that the renderer draws in. The settings say what is wanted,
 * displayState points to the widgets, and mode changes go through SetDisplayMode, which refuses an
 * unusable mode before it touches anything. CreateDisplayWidget must come first, since the window
 * is reached through displayState.Screen. When the surface may have changed, RestartRenderer picks
 * the pixel format again, restarts the renderer and redraws.
 */
#include "frontend/video/display.h"

#include "frontend/front_end_state.h"
#include "frontend/startup_messages.h"
#include "frontend/video/display_state.h"
#include "frontend/video/frame_presenter.h"
#include "frontend/video/opengl_output.h"
#include "frontend/video/pixel_group.h"
#include "frontend/video/surface_output.h"
#include "platform/display/opengl_support.h"
#include "platform/display/screen_widget.h"
#include "platform/message_boxes.h"
#include "render/renderer.h"

#include <QLayout>
#include <QScreen>

namespace vorlen {
namespace {

/// What WindowGeometry allows for borders, title and menu bar. Their real sizes are the desktop's business; with a
/// fixed allowance the picture comes back at the size that it had.
constexpr QSize WindowTrim{8, 46};
constexpr QSize SmallestDisplay{64, 64};

/// The least full-screen mode in which dialogs are shown, and the one that stands in for any less.
constexpr QSize RoomForDialogs{640, 400};
constexpr QSize DialogMode{640, 480};

QWidget& MainWindow() { return *displayState.Screen->window(); }

DisplayMode ConfiguredMode() {
    return {static_cast<int>(displaySettings.Width), static_cast<int>(displaySettings.Height),
            static_cast<int>(displaySettings.Depth)};
}

void MoveWindowToStoredGeometry() {
    QWidget& window = MainWindow();
    const auto [left, top, right, bottom] = displaySettings.WindowGeometry;
    const QSize screen = window.screen()->virtualSize();
    // Takes s64 so that the difference of two s32 edges cannot overflow. Edges in the wrong order
    // give 0, which the minimum size then raises.
    const auto extent = [](s64 from, s64 to, int most) {
        return static_cast<int>(std::clamp<s64>(to - from, 0, most));
    };
    const QSize outer(extent(left, right, screen.width()), extent(top, bottom, screen.height()));
    // The default {0, 0, 520, 524} is 520 by 524 outside and, less the trim, a picture of 512 by
    // 478.
    const QSize display = (outer - WindowTrim).expandedTo(SmallestDisplay);

    // A narrow menu bar wraps, so its height is known only once the window has its width.
    window.resize(display);
    if (QLayout* layout = window.layout()) {
        layout->invalidate();
        layout->activate();
    }
    // The top edge of the screen widget within the window is the height of the menu bar above it.
    // StoreWindowGeometry subtracts the same number again.
    displayState.MenuHeightAtStart = displayState.Screen->mapTo(&window, QPoint()).y();
    window.resize(display.width(), display.height() + displayState.MenuHeightAtStart);

    const bool onScreen = window.screen()->virtualGeometry().contains(left, top);
    window.move(onScreen ? QPoint(left, top) : QPoint());
}

void PlaceWindow(bool fullScreen) {
    QWidget& window = MainWindow();
    if (fullScreen == window.isFullScreen())
        return;
    // Has to come before the state changes, because the geometry of a full-screen window is not
    // stored. During StartDisplay the window is not visible yet, so the stored record stays.
    StoreWindowGeometry();
    // The desktop puts the window back by itself. A move of ours would come before the title bar has, and miss by that.
    window.setWindowState(window.windowState().setFlag(Qt::WindowFullScreen, fullScreen));
}

bool SetModeOrComplain(const DisplayMode& mode, bool fullScreen, std::string_view caption) {
    if (SetDisplayMode(mode, !fullScreen, displaySettings.DoubleBuffered))
        return true;
    ShowMessageBox(MessageIcon::Error, caption, StartupMessages().DisplayModeFailed);
    return false;
}

/// Sets the stored mode, or a window if that cannot be had.
void SetConfiguredMode(std::string_view caption) {
    if (!SetModeOrComplain(ConfiguredMode(), displaySettings.FullScreen, caption)) {
        displaySettings.FullScreen = false;
        // A window has no mode that could be refused, so this cannot fail, and the empty mode is
        // ignored.
        SetDisplayMode({}, true, false);
    }
}

void RestartRenderer() {
    SetupPixelFormat();
    InitRenderer();
    ClearFullScreenBuffers();
}

std::string_view Describe(OpenGlSupport failure) {
    switch (failure) {
    case OpenGlSupport::NoSuitableFormat: return "Can't Find A Suitable PixelFormat.";
    case OpenGlSupport::FormatNotSet: return "Can't Set The PixelFormat.";
    case OpenGlSupport::NoContext: return "Can't Create A GL Rendering Context.";
    default: return "Can't Activate The GL Rendering Context.";
    }
}

bool InitOpenGLOutput() {
    if (const OpenGlSupport support = ProbeOpenGl(OpenGlOutput::GlTextureSize); support != OpenGlSupport::Usable) {
        ShowMessageBox(MessageIcon::Warning, "ERROR", Describe(support));
        return false;
    }
    // Turns full screen off without a message, so SetConfiguredMode asks for a window and has no
    // failure to report.
    if (!IsDisplayModeUsable(ConfiguredMode()))
        displaySettings.FullScreen = false;
    displayState.OpenGl = new OpenGlOutput;
    displayState.Screen->SetCanvas(displayState.OpenGl);
    emulatorSettings.OpenGlInUse = true;
    return true;
}

} // namespace

QWidget* CreateDisplayWidget(QWidget& mainWindow) {
    auto* screen = new ScreenWidget(&mainWindow);
    screen->setMinimumSize(SmallestDisplay);
    screen->SurfacesLost = RedrawLastFrame;
    // Clears displayState together with the widget, so that no pointer to it is left behind.
    QObject::connect(screen, &QObject::destroyed, [] {
        ReleasePresenter();
        displayState = {};
    });
    displayState = {.Screen = screen};
    return screen;
}

void StartDisplay() {
    // OpenGL comes first because SetDisplayMode looks at displayState.OpenGl. After a failure the
    // choice is dropped too, so the next save stores None and the next start does not try again.
    if (IsOpenGl(displaySettings.OutputKindInUse) && !InitOpenGLOutput())
        displaySettings.OutputKindInUse = displaySettings.OutputKindChosen = OutputKind::None;
    MoveWindowToStoredGeometry();
    SetConfiguredMode("Vorlen - DirectDraw(7)");
}

void StopDisplay() {
    StoreWindowGeometry();
    ReleasePresenter();
}

void SetupPixelFormat() {
    PixelLayout layout = PixelLayout::Rgb565;
    if (displayState.OpenGl) {
        layout = PixelLayout::Rgb5551;
        emulatorSettings.SixteenBit = true;
    } else {
        layout = LayoutOfSurface(displayState.Screen->Chain().Front().Format()).value_or(layout);
    }

    // The colour of the on-screen text is kept as a finished pixel.
    const Colour text = SplitPixel(emulatorSettings.OverlayTextColour);
    // Has to stay between the two conversions: the text colour is split by the old format above
    // and built by the new one below.
    SelectPixelFormat(layout);
    emulatorSettings.OverlayTextColour = BuildPixel(text.Red, text.Green, text.Blue);

    // Six bits of green reach 63 and mean 565; five reach 31 and mean 555.
    InitScalerColorMasks(pixelFormat.ComponentMax.Green == 63 ? 565 : 555);
    RedrawLastFrame();
}

bool SetDisplayMode(const DisplayMode& mode, bool windowed, bool doubleBuffered) {
    if (!windowed && !IsDisplayModeUsable(mode))
        return false;
    PlaceWindow(!windowed);
    const bool flips = doubleBuffered && !windowed && !displayState.OpenGl;
    displayState.Screen->SetMode(windowed ? std::nullopt : std::optional(mode), flips ? FlipChain::MaxBuffers : 1);
    RedrawLastFrame();
    return true;
}

void ToggleFullScreen() {
    const ScopedPause pause(PauseFullScreenSwitch);
    // Tried with the opposite value first, so that the setting changes only if the mode was
    // accepted.
    if (!SetModeOrComplain(ConfiguredMode(), !displaySettings.FullScreen, "Vorlen - DirectDraw(2)"))
        return;
    displaySettings.FullScreen = !displaySettings.FullScreen;
    RestartRenderer();
    renderFrameState.RenderThisFrame = true;
}

void PrepareForModalDialog() {
    if (displayState.OpenGl || !displaySettings.FullScreen)
        return;
    const ScopedPause pause(PauseModalDialog);
    const DisplayMode mode = ConfiguredMode();
    // A mode of 512 by 384 is swapped for 640 by 480 at the same depth; 640 by 400 stays.
    // displaySettings is untouched, so RestoreAfterModalDialog finds the configured mode again.
    if (mode.Width < RoomForDialogs.width() || mode.Height < RoomForDialogs.height())
        SetModeOrComplain({DialogMode.width(), DialogMode.height(), mode.Depth}, true, "Vorlen - DirectDraw(1)");
}

void RestoreAfterModalDialog() { SetConfiguredMode("Vorlen - DirectDraw(4)"); }

void ApplyDisplaySettings(OutputKind chosenBefore) {
    DisplaySettings& settings = displaySettings;
    if (settings.OutputKindChosen != chosenBefore) {
        // With OpenGL on either side, the kind in use stays as it is until a restart and only the
        // choice is kept.
        if (IsOpenGl(settings.OutputKindChosen) || IsOpenGl(settings.OutputKindInUse))
            ShowMessageBox(MessageIcon::Information, "Vorlen: Information",
                           "You will need to restart Vorlen before the output image\n"
                           "processing option change will take effect.");
        else
            settings.OutputKindInUse = settings.OutputKindChosen;
    }
    // The mode comes before the renderer, since SetupPixelFormat reads the format of the surface
    // that the mode brings.
    RestoreAfterModalDialog();
    RestartRenderer();
    renderFrameState.RenderThisFrame = false;
}

void ClearFullScreenBuffers() {
    renderFrameState.ColoursChanged = true;
    RedrawLastFrame();
}

void StoreWindowGeometry() {
    const QWidget& window = MainWindow();
    if (!window.isVisible() || window.isFullScreen() || window.isMinimized())
        return;
    // A menu bar that has been hidden since is back at the next start, and must not be added to the window again.
    const QSize outer = window.size() - QSize(0, displayState.MenuHeightAtStart) + WindowTrim;
    displaySettings.WindowGeometry = {window.x(), window.y(), window.x() + outer.width(), window.y() + outer.height()};
}

void ToggleCubeView() {
    if (displayState.OpenGl)
        displayState.OpenGl->ToggleCubeView();
}

} // namespace vorlen
