#pragma once

#include "frontend/video/frame_conversion.h"
#include "frontend/video/output_methods.h"
#include "platform/display/flip_chain.h"
#include "render/pixel_format.h"

#include <optional>

namespace vorlen {

/// The layout in which the renderer can write for a surface directly, if there is one.
std::optional<PixelLayout> LayoutOfSurface(const SurfaceFormat& format);

/// Brings pictures into a flip chain: through the output method, into the chain's depth, and to their place on it.
/// It remembers what each buffer holds, so a new one is made whenever the chain or the pixel format changes.
class SurfaceOutput {
public:
    explicit SurfaceOutput(FlipChain& chain);

    /// Draws the back buffer as the display settings ask, and returns where the picture lies on it.
    Rect Draw(const Picture& picture);

    /// The colours of an 8-bit chain under 16-bit frames.
    const SurfacePalette& FixedColours() const { return fixedColours_; }

private:
    /// How a picture is drawn. The filters can build on an earlier one only if it went the same way.
    struct Route {
        OutputMethod Method = nullptr;
        bool ThroughOffscreen = false;
        int Width = 0;
        int Height = 0;

        bool operator==(const Route&) const = default;
    };

    bool SurfaceNeedsConversion(const Picture& picture) const;
    Rect DrawInto(Surface& target, const Picture& picture);
    Rect RunMethod(Surface& target, const Picture& picture);
    Rect BlitDestination(const Rect& covered) const;
    void ClearUncovered(const Rect& shown);

    FlipChain& chain_;
    SurfaceFormat format_;
    Surface offscreen_;
    Surface unconverted_; ///< the method's output on its way to another depth
    PixelTable sixteenBitTable_;
    SurfacePalette fixedColours_{};

    Route route_;
    int scalerRedrawCount_ = 0; ///< frames until every buffer has been drawn in full by this route
    std::array<Picture, FlipChain::MaxBuffers> previousFrameBuffers_;
    std::array<Rect, FlipChain::MaxBuffers> previousRects_;
};

} // namespace vorlen
