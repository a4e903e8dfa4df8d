/*
 * Keeps a copy of the latest frame and shows it, either through the OpenGL widget or by drawing on
 * the surface chain and flipping. Thanks to the copy, the picture can be shown again after the
 * surfaces change, and the render buffer is free for the next frame. Where the picture landed is
 * remembered as well, to turn points on the widget into console dots.
 */
#include "frontend/video/frame_presenter.h"

#include "base/emulator_settings.h"
#include "frontend/video/avi_capture.h"
#include "frontend/video/display_state.h"
#include "frontend/video/opengl_output.h"
#include "frontend/video/surface_output.h"
#include "platform/display/screen_widget.h"
#include "render/screen_colours.h"

#include <algorithm>

namespace vorlen {
namespace {

/// The renderer draws here and never on a surface: the debugger can halt it in mid-frame for as long as it likes,
/// while the window is resized and modes come and go.
alignas(16) std::array<u8, size_t{Picture::Pitch} * MaxFrameHeight> renderBuffer;

struct Presenter {
    Picture LastPicture;
    PixelLayout LastLayout = PixelLayout::Rgb565;
    SurfacePalette PaletteEntries{}; ///< behind 8-bit frames
    std::optional<SurfaceOutput> Output;
    Rect Shown; ///< where the picture lies on the screen widget's surfaces
};

Presenter presenter;

void ShowLastPicture() {
    ScreenWidget& screen = *displayState.Screen;
    const Picture& picture = presenter.LastPicture;
    if (displayState.OpenGl) {
        presenter.Shown = screen.Chain().Front().Bounds();
        displayState.OpenGl->Show(picture);
        return;
    }

    // Made on first use after a reset, so a change of the surface chain must be followed by one.
    if (!presenter.Output)
        presenter.Output.emplace(screen.Chain());
    presenter.Shown = presenter.Output->Draw(picture);
    // The colours go in before the flip, so that the new picture does not appear in those of the
    // one before.
    screen.SetPalette(picture.SixteenBit() ? presenter.Output->FixedColours() : presenter.PaletteEntries);
    screen.Flip();
}

} // namespace

ScreenBuffer PrepareRenderTarget() {
    // The buffer is sized for Picture::Pitch, the larger of the two.
    return {renderBuffer, emulatorSettings.OpenGlInUse ? MaxFrameWidth * 2 : Picture::Pitch};
}

void SetDirectDrawPalette() {
    std::ranges::transform(FramePalette(), presenter.PaletteEntries.begin(), [](Colour colour) {
        return Rgb{colour.Red, colour.Green, colour.Blue};
    });
}

void PresentFrame(const FrameView& frame) {
    // Comes before the test for a screen, so recording does not depend on one.
    WriteAviFrame(frame);
    presenter.LastPicture.Assign(frame);
    presenter.LastLayout = pixelFormat.Layout;
    if (displayState.Screen)
        ShowLastPicture();
}

void RedrawLastFrame() {
    if (!displayState.Screen)
        return;
    presenter.Output.reset();
    displayState.Screen->Chain().Clear();
    displayState.Screen->update();

    // A 16-bit pixel has its meaning only in the layout it was rendered in, so after a change of
    // layout the screen stays black until the next frame. 8-bit pixels are palette indices and are
    // not affected.
    const Picture& picture = presenter.LastPicture;
    if (!picture.Empty() && (!picture.SixteenBit() || presenter.LastLayout == pixelFormat.Layout))
        ShowLastPicture();
}

void ReleasePresenter() {
    presenter.Output.reset();
    presenter.LastPicture = {};
    presenter.Shown = {};
}

ConsolePixel ConsolePixelAt(int x, int y) {
    const Rect& shown = presenter.Shown;
    // An empty rectangle would also make the scaling below divide by zero.
    if (!displayState.Screen || shown.Empty())
        return {};
    const QPoint point = displayState.Screen->MapToSurface({x, y});
    const auto scale = [](int offset, int size, int dots) {
        // Measures from the middle of a surface pixel: with 512 pixels for 256 dots, offset 3
        // gives 7 * 256 / 1024 = 1.
        return std::clamp((2 * offset + 1) * dots / (2 * size), 0, dots - 1);
    };
    return {scale(point.x() - shown.X, shown.Width, PictureDots),
            scale(point.y() - shown.Y, shown.Height, PictureLines)};
}

} // namespace vorlen
