/*
 * Draws a picture into the back buffer and blanks what an earlier picture left showing around it
 * there. Draw settles the route from the display settings and the picture, and DrawInto then runs
 * the output method on the target or changes the colour depth on the way. A picture drawn
 * offscreen is blitted to its place afterwards. RunMethod keeps the last picture of each buffer,
 * which the method gets to see once the current route has redrawn them.
 */
#include "frontend/video/surface_output.h"

#include "frontend/video/fixed_palette.h"

#include <utility>

namespace vorlen {
namespace {

struct DirectLayout {
    SurfaceFormat Format;
    PixelLayout Layout;
};

// The depth counts as well as the masks: a 16-deep surface with the masks 0x7C00, 0x03E0 and
// 0x001F is not listed, so it gets no layout and its pictures are converted.
constexpr DirectLayout DirectLayouts[] = {
    {{16, 0xF800, 0x07E0, 0x001F}, PixelLayout::Rgb565},
    {{15, 0x7C00, 0x03E0, 0x001F}, PixelLayout::Rgb555},
    {{16, 0x001F, 0x07E0, 0xF800}, PixelLayout::Bgr565},
    {{15, 0x001F, 0x03E0, 0x7C00}, PixelLayout::Bgr555},
};

bool HoldsLargestPicture(const Rect& bounds) {
    return bounds.Width >= MaxFrameWidth && bounds.Height >= MaxFrameHeight;
}

} // namespace

std::optional<PixelLayout> LayoutOfSurface(const SurfaceFormat& format) {
    for (const DirectLayout& direct : DirectLayouts)
        if (direct.Format == format)
            return direct.Layout;
    return std::nullopt;
}

SurfaceOutput::SurfaceOutput(FlipChain& chain)
    : chain_(chain), format_(chain.Front().Format()), offscreen_(MaxFrameWidth, MaxFrameHeight, format_) {
    if (format_.Depth == 8) {
        FixedPalette palette = BuildFixedPalette();
        fixedColours_ = palette.Entries;
        sixteenBitTable_ = std::move(palette.PixelToPaletteIndex);
    } else {
        sixteenBitTable_ = BuildPixelTable(true, format_);
    }
}

Rect SurfaceOutput::Draw(const Picture& picture) {
    const DisplaySettings& settings = displaySettings;
    Surface& back = chain_.Back();
    const Route route{
        .Method = SelectOutputMethod(settings.OutputKindInUse, picture.SixteenBit()),
        // Only a blit stretches, and only a blit clips.
        .ThroughOffscreen = settings.Stretch || settings.OutputKindInUse == OutputKind::Normal ||
                            !settings.FullScreen || !HoldsLargestPicture(back.Bounds()),
        .Width = picture.Width(),
        .Height = picture.Height(),
    };
    // RunMethod reads the method from route_, so this must come before DrawInto. With three
    // buffers the next three runs get no earlier picture.
    if (route != route_) {
        route_ = route;
        scalerRedrawCount_ = chain_.BufferCount();
    }

    Rect shown = DrawInto(route.ThroughOffscreen ? offscreen_ : back, picture);
    if (route.ThroughOffscreen) {
        // The argument is worked out before the exchange, so covered keeps the place on the
        // offscreen surface and shown becomes the place on the back buffer.
        const Rect covered = std::exchange(shown, BlitDestination(shown));
        back.Blit(shown, offscreen_, covered);
    }
    ClearUncovered(shown);
    return shown;
}

bool SurfaceOutput::SurfaceNeedsConversion(const Picture& picture) const {
    // A surface without a direct layout yields an empty optional, which is unequal to every
    // layout, so its 16-bit pictures are converted.
    return picture.SixteenBit() ? LayoutOfSurface(format_) != pixelFormat.Layout : format_.Depth != 8;
}

Rect SurfaceOutput::DrawInto(Surface& target, const Picture& picture) {
    if (!SurfaceNeedsConversion(picture))
        return RunMethod(target, picture);

    FrameView frame = picture.View();
    // Kinds above Normal run their method at the picture's own depth first, and its output is what
    // gets converted. For the others the conversion takes the method's place.
    if (displaySettings.OutputKindInUse > OutputKind::Normal) {
        if (const SurfaceFormat format = FormatOfDepth(frame.SixteenBit ? 16 : 8);
            unconverted_.Bounds().Empty() || unconverted_.Format() != format)
            unconverted_ = Surface(MaxFrameWidth, MaxFrameHeight, format);
        const Rect drawn = RunMethod(unconverted_, picture);
        frame = {unconverted_.BytesFrom(drawn.X, drawn.Y), unconverted_.Pitch(), drawn.Width, drawn.Height,
                 frame.SixteenBit};
    }
    if (frame.SixteenBit)
        return ConvertFrameForSurface(target, frame, sixteenBitTable_);

    // The padding's index 0 is the game's backdrop, which is seldom black.
    const Rect covered = ConvertFrameForSurface(target, frame, BuildPixelTable(false, format_));
    // The padding grows with the picture: 15 lines of 239, drawn 478 high, become 15 * 478 / 239 =
    // 30.
    const int padding = picture.PaddingLines() * covered.Height / picture.Height();
    target.Clear({covered.X, covered.Bottom() - padding, covered.Width, padding});
    return covered;
}

Rect SurfaceOutput::RunMethod(Surface& target, const Picture& picture) {
    // The surfaces of our own are drawn every frame; those of the chain take turns.
    Picture& previous = previousFrameBuffers_[&target == &chain_.Back() ? chain_.BackIndex() : 0];
    const Rect covered = route_.Method(picture, scalerRedrawCount_ == 0 ? &previous : nullptr, target);
    // This must follow the method, which still needs the older picture. It is done during the
    // redraws too, so that a buffer has its picture ready when the count reaches zero.
    previous.Assign(picture.View());
    if (scalerRedrawCount_ > 0)
        --scalerRedrawCount_;
    return covered;
}

Rect SurfaceOutput::BlitDestination(const Rect& covered) const {
    const Rect& area = chain_.Front().Bounds();
    if (displaySettings.Stretch)
        return displaySettings.AspectRatio ? Fitted(MaxFrameWidth, MaxFrameHeight, area) : area;
    if (displaySettings.OutputKindInUse == OutputKind::Normal)
        return Centred(MaxFrameWidth, covered.Height <= PictureLines ? 2 * covered.Height : covered.Height, area);
    return Centred(covered.Width, covered.Height, area);
}

void SurfaceOutput::ClearUncovered(const Rect& shown) {
    // The rectangle is kept per buffer, because each one still shows what was last drawn on it. If
    // old is 640 x 480 at 0,0 and shown is 512 x 448 at 64,16, the strips are 16 lines above and
    // below and 64 columns left and right.
    const Rect old = std::exchange(previousRects_[chain_.BackIndex()], shown);
    for (const Rect& strip : {Rect{old.X, old.Y, old.Width, shown.Y - old.Y},
                              Rect{old.X, shown.Bottom(), old.Width, old.Bottom() - shown.Bottom()},
                              Rect{old.X, old.Y, shown.X - old.X, old.Height},
                              Rect{shown.Right(), old.Y, old.Right() - shown.Right(), old.Height}})
        chain_.Back().Clear(strip);
}

} // namespace vorlen
