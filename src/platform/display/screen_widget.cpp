/*
 * Paints the front surface of a flip chain into a widget, with black borders where the shape of a
 * mode leaves room. SetMode builds the chain, drawing goes to its surfaces through Chain, and Flip
 * changes the front and asks for a repaint. ShownRect places the picture for painting, for the
 * canvas and for mouse points alike, so the three agree.
 */
#include "platform/display/screen_widget.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace vorlen {
namespace {

QImage::Format ImageFormatOf(int depth) {
    switch (depth) {
    case 8: return QImage::Format_Indexed8;
    case 15: return QImage::Format_RGB555;
    case 16: return QImage::Format_RGB16;
    // Red is the highest field of a 24-bit pixel, so on a little-endian machine blue comes first
    // in memory, as BGR888 has it.
    case 24: return QImage::Format_BGR888;
    default: return QImage::Format_RGB32;
    }
}

} // namespace

ScreenWidget::ScreenWidget(QWidget* parent) : QWidget(parent) {
    // Qt no longer clears the widget before a paint, so paintEvent has to fill the borders itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    SetPalette({});
    SetMode(std::nullopt, 1);
}

void ScreenWidget::SetMode(const std::optional<DisplayMode>& mode, int bufferCount) {
    mode_ = mode;
    // A window may have no width or height yet; at least one pixel keeps the later divisions by
    // the surface's size valid.
    const DisplayMode shape = mode.value_or(DisplayMode{std::max(width(), 1), std::max(height(), 1), DesktopDepth()});
    chain_ = FlipChain(shape.Width, shape.Height, FormatOfDepth(shape.Depth), bufferCount);
    if (canvas_)
        canvas_->setGeometry(ShownRect());
    update();
}

void ScreenWidget::Flip() {
    chain_.Flip();
    update();
}

void ScreenWidget::SetPalette(const SurfacePalette& colours) {
    colourTable_.clear();
    for (const Rgb& colour : colours)
        colourTable_.append(qRgb(colour.Red, colour.Green, colour.Blue));
}

void ScreenWidget::SetCanvas(QWidget* canvas) {
    canvas_ = canvas;
    canvas->setParent(this);
    canvas->setAttribute(Qt::WA_TransparentForMouseEvents);
    canvas->setGeometry(ShownRect());
    canvas->show();
}

QPoint ScreenWidget::MapToSurface(QPoint point) const {
    const QRect shown = ShownRect();
    if (shown.isEmpty())
        return {};
    // A 640x480 mode in a 1920x1080 widget is shown 1440 wide from x = 240, so x = 960 maps to
    // (960 - 240) * 640 / 1440 = 320. Points on the borders are not clamped and can fall outside
    // the surface.
    const Rect& surface = chain_.Front().Bounds();
    point -= shown.topLeft();
    return {point.x() * surface.Width / shown.width(), point.y() * surface.Height / shown.height()};
}

void ScreenWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect shown = ShownRect();
    for (const QRect& border : QRegion(rect()) - shown)
        painter.fillRect(border, Qt::black);
    if (canvas_)
        return;

    const QImage image = FrontImage();
    // At a scale that is not whole, plain repetition would make some rows thicker and turn scanlines into bands.
    const double scale = shown.height() * devicePixelRatio() / image.height();
    // 480 rows shown on 960 screen pixels give a scale of 2 and stay sharp; on 1080 the scale is
    // 2.25 and the picture is smoothed.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, scale != std::floor(scale));
    painter.drawImage(shown, image);
}

void ScreenWidget::resizeEvent(QResizeEvent*) {
    SetMode(mode_, chain_.BufferCount());
    // The new chain is already in place, so the callback can draw into it.
    if (SurfacesLost)
        SurfacesLost();
}

QRect ScreenWidget::ShownRect() const {
    if (!mode_)
        return rect();
    const Rect fitted = Fitted(mode_->Width, mode_->Height, {0, 0, width(), height()});
    return {fitted.X, fitted.Y, fitted.Width, fitted.Height};
}

QImage ScreenWidget::FrontImage() const {
    const Surface& front = chain_.Front();
    // This image only borrows the surface's memory.
    QImage image(front.At(0, 0), front.Bounds().Width, front.Bounds().Height, front.Pitch(),
                 ImageFormatOf(front.Format().Depth));
    if (image.format() == QImage::Format_Indexed8)
        image.setColorTable(colourTable_);
    // A surface leaves the spare byte of a 32-bit pixel at zero, and Qt would take that for transparency.
    if (image.format() == QImage::Format_RGB32)
        image.reinterpretAsFormat(QImage::Format_ARGB32);
    // No format is still RGB32 here, so this conversion makes a copy that owns its pixels.
    return image.convertToFormat(QImage::Format_RGB32);
}

} // namespace vorlen
