/*
 * Finds out whether desktop OpenGL is usable by making a throwaway context current on an
 * off-screen surface and reading its limits. Each step needs the one before it, and the first that
 * fails decides the answer.
 */
#include "platform/display/opengl_support.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>

namespace vorlen {

QSurfaceFormat OpenGlFormat() {
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    format.setDepthBufferSize(16);
    return format;
}

OpenGlSupport ProbeOpenGl(int textureSize) {
    QOffscreenSurface surface;
    QOpenGLContext context;
    context.setFormat(OpenGlFormat());
    if (!context.create())
        return OpenGlSupport::NoContext;

    // The surface takes the format that the context really got, which may differ from the one
    // asked for.
    surface.setFormat(context.format());
    surface.create();
    if (!surface.isValid())
        return OpenGlSupport::FormatNotSet;
    if (!context.makeCurrent(&surface))
        return OpenGlSupport::ContextNotActive;

    // The limit can only be read while a context is current, hence after makeCurrent.
    GLint largestTexture = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largestTexture);
    // The toolkit itself needs version 2 to put a window together.
    const bool suitable =
        !context.isOpenGLES() && context.format().majorVersion() >= 2 && largestTexture >= textureSize;
    return suitable ? OpenGlSupport::Usable : OpenGlSupport::NoSuitableFormat;
}

} // namespace vorlen
