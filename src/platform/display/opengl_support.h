#pragma once

class QSurfaceFormat;

namespace vorlen {

enum class OpenGlSupport { Usable, NoSuitableFormat, FormatNotSet, NoContext, ContextNotActive };

/// Double-buffered desktop OpenGL with the fixed pipeline.
QSurfaceFormat OpenGlFormat();

/// Tries a context off screen. A window that holds an OpenGL widget cannot be drawn at all without one, so this
/// comes first.
OpenGlSupport ProbeOpenGl(int textureSize);

} // namespace vorlen
