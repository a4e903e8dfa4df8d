#pragma once

#include "frontend/video/display_settings.h"
#include "frontend/video/picture.h"
#include "platform/display/surface.h"

namespace vorlen {

/// Draws a picture in the middle of a surface of its own depth and of at least 512 x 478, and returns what it covered.
/// `previous`, if given, is the picture of the same shape that this method last drew there: what has not changed
/// since need not be drawn.
using OutputMethod = Rect (*)(const Picture& source, const Picture* previous, Surface& destination);

/// The method for an output kind other than OpenGL.
OutputMethod SelectOutputMethod(OutputKind kind, bool sixteenBit);

} // namespace vorlen
