#pragma once

#include "frontend/video/picture.h"
#include "platform/display/surface.h"

// Three pixel-art scalers that double a 16-bit picture of up to 256 x 239. They are output methods in form.
namespace vorlen {

Rect Scale2xSaI(const Picture& source, const Picture* previous, Surface& destination);
Rect ScaleSuper2xSaI(const Picture& source, const Picture* previous, Surface& destination);
Rect ScaleSuperEagle(const Picture& source, const Picture* previous, Surface& destination);

} // namespace vorlen
