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

    surface.setFormat(context.format());
    surface.create();
    if (!surface.isValid())
        return OpenGlSupport::FormatNotSet;
    if (!context.makeCurrent(&surface))
        return OpenGlSupport::ContextNotActive;

    GLint largestTexture = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largestTexture);
    return context.isOpenGLES() || largestTexture < textureSize ? OpenGlSupport::NoSuitableFormat
                                                                : OpenGlSupport::Usable;
}

} // namespace vorlen
