/*
 * Draws the current picture with fixed-function OpenGL as one textured square or as six cube
 * faces. Show only notes the picture and asks for a repaint; the upload and the drawing happen
 * when Qt calls paintGL, which relies on the textures, the projection and the other state that
 * initializeGL set up once. A picture goes into the smaller of two textures if it fits.
 */
#include "frontend/video/opengl_output.h"

#include "platform/display/opengl_support.h"

#include <cmath>

namespace vorlen {
namespace {

using Vertex = std::array<GLfloat, 3>;
/// Bottom left, bottom right, top left and top right, as seen from the front.
using Face = std::array<Vertex, 4>;

constexpr Face UnitSquare{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}};

// With corners listed as seen from outside, each strip runs counter-clockwise and culling hides
// the faces that are turned away. For a convex cube that makes a depth test unnecessary.
constexpr Face CubeFaces[] = {
    {{{-1, -1, 1}, {1, -1, 1}, {-1, 1, 1}, {1, 1, 1}}},     // front
    {{{1, -1, -1}, {-1, -1, -1}, {1, 1, -1}, {-1, 1, -1}}}, // back
    {{{-1, -1, -1}, {-1, -1, 1}, {-1, 1, -1}, {-1, 1, 1}}}, // left
    {{{1, -1, 1}, {1, -1, -1}, {1, 1, 1}, {1, 1, -1}}},     // right
    {{{-1, 1, 1}, {1, 1, 1}, {-1, 1, -1}, {1, 1, -1}}},     // top
    {{{-1, -1, -1}, {1, -1, -1}, {-1, -1, 1}, {1, -1, 1}}}, // bottom
};

// In degrees: 0.3 about X is a full turn in 1200 frames.
constexpr std::array SpinPerFrame{0.3f, 0.2f, 0.4f};

/// `right` and `bottom` are where the picture ends in the texture.
void DrawFace(const Face& face, GLfloat right, GLfloat bottom) {
    glBegin(GL_TRIANGLE_STRIP);
    for (size_t corner = 0; corner < face.size(); ++corner) {
        // The picture's first line is row 0 of the texture, so the upper corners take 0 and the
        // lower ones `bottom`.
        glTexCoord2f(corner % 2 ? right : 0, corner < 2 ? bottom : 0);
        glVertex3fv(face[corner].data());
    }
    glEnd();
}

} // namespace

OpenGlOutput::OpenGlOutput() { setFormat(OpenGlFormat()); }

void OpenGlOutput::Show(const Picture& picture) {
    picture_ = &picture;
    if (cubeView_)
        for (size_t axis = 0; axis < angles_.size(); ++axis)
            angles_[axis] = std::fmod(angles_[axis] + SpinPerFrame[axis], 360.0f);
    update();
}

void OpenGlOutput::ToggleCubeView() {
    cubeView_ = !cubeView_;
    update();
}

void OpenGlOutput::initializeGL() {
    CreateTexture(mainTexture_);
    CreateTexture(smallTexture_);

    glPolygonMode(GL_FRONT, GL_FILL);
    glCullFace(GL_BACK);
    glShadeModel(GL_SMOOTH);
    glClearColor(0, 0, 0, 1);
    for (const GLenum feature : {GL_CULL_FACE, GL_DITHER, GL_TEXTURE_2D})
        glEnable(feature);
    for (const GLenum feature : {GL_DEPTH_TEST, GL_BLEND, GL_LIGHTING})
        glDisable(feature);

    // The padding below a picture has no alpha bit, and a decal lets the face's own colour through there.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
    glColor3f(0, 0, 0);

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // At distance 1 the view is one unit wide and high, so the unit square that paintGL puts there
    // fills it exactly.
    glFrustum(-0.5, 0.5, -0.5, 0.5, 1, 100);
    // Stays selected, because paintGL loads and changes the current matrix without choosing one.
    glMatrixMode(GL_MODELVIEW);
}

void OpenGlOutput::paintGL() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!picture_ || picture_->Empty())
        return;

    // A picture of 256 x 239 takes the small texture, one of 512 x 239 or 256 x 478 the main one.
    const bool small = std::max(picture_->Width(), picture_->Height()) <= smallTexture_.Size;
    const Texture& texture = small ? smallTexture_ : mainTexture_;
    // Must precede the upload, which writes to whichever texture is bound.
    glBindTexture(GL_TEXTURE_2D, texture.Name);
    UploadPicture();
    // Stops one texel early: at 255 / 256 the linear filter blends columns 254 and 255 and does
    // not wrap round to column 0.
    const GLfloat right = GLfloat(picture_->Width() - 1) / GLfloat(texture.Size);
    const GLfloat bottom = GLfloat(picture_->Height() - 1) / GLfloat(texture.Size);

    glLoadIdentity();
    if (!cubeView_) {
        glTranslatef(-0.5f, -0.5f, -1);
        DrawFace(UnitSquare, right, bottom);
        return;
    }
    // The cube's corners lie about 1.73 from its centre, so at 3.5 none can cross the near plane
    // at 1.
    glTranslatef(0, 0, -3.5f);
    glRotatef(angles_[0], 1, 0, 0);
    glRotatef(angles_[1], 0, 1, 0);
    glRotatef(angles_[2], 0, 0, 1);
    for (const Face& face : CubeFaces)
        DrawFace(face, right, bottom);
}

void OpenGlOutput::CreateTexture(Texture& texture) {
    glGenTextures(1, &texture.Name);
    glBindTexture(GL_TEXTURE_2D, texture.Name);
    for (const GLenum wrap : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T})
        glTexParameteri(GL_TEXTURE_2D, wrap, GL_REPEAT);
    // The default minifying filter needs mipmaps, and without them the texture would be
    // incomplete.
    for (const GLenum filter : {GL_TEXTURE_MAG_FILTER, GL_TEXTURE_MIN_FILTER})
        glTexParameteri(GL_TEXTURE_2D, filter, GL_LINEAR);

    // The filter reaches just past the picture's edges, so the rest of the texture must be black.
    const std::vector<u16> black(size_t(texture.Size) * texture.Size);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB5_A1, texture.Size, texture.Size, 0, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1,
                 black.data());
}

void OpenGlOutput::UploadPicture() const {
    // Counted in pixels, it makes OpenGL skip the margins between rows. It is context state, so it
    // is put back for uploads with packed rows.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, Picture::Pitch / sizeof(u16));
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, picture_->Width(), picture_->Height(), GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1,
                    picture_->Row(0));
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

} // namespace vorlen
