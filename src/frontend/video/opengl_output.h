#pragma once

#include "frontend/video/picture.h"

#include <QOpenGLWidget>
#include <array>

namespace vorlen {

/// Shows RGB5551 pictures as a texture, filtered and filling the widget, or on the faces of a spinning cube.
class OpenGlOutput : public QOpenGLWidget {
public:
    /// Every picture fits one texture of this size.
    static constexpr int GlTextureSize = 512;

    OpenGlOutput();

    /// The picture is read whenever the widget is painted, so it must outlive the widget or the next call.
    void Show(const Picture& picture);
    void ToggleCubeView();

protected:
    void initializeGL() override;
    void paintGL() override;

private:
    struct Texture {
        int Size;
        GLuint Name = 0;
    };

    static void CreateTexture(Texture& texture);
    void UploadPicture() const;

    const Picture* picture_ = nullptr;
    Texture mainTexture_{GlTextureSize};
    Texture smallTexture_{PictureDots};
    bool cubeView_ = false;
    std::array<float, 3> angles_{}; ///< degrees about X, Y and Z
};

} // namespace vorlen
