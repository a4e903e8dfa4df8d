#pragma once

#include "platform/display/display_mode.h"
#include "platform/display/flip_chain.h"

#include <QWidget>
#include <functional>
#include <optional>

namespace vorlen {

/// Shows the front of a flip chain. In a window the chain is as large as the widget; a full-screen mode has its own
/// size and is scaled to the widget, keeping its shape.
class ScreenWidget : public QWidget {
public:
    explicit ScreenWidget(QWidget* parent);

    /// Makes a new, black chain: for a full-screen mode, or for a window when there is no mode.
    void SetMode(const std::optional<DisplayMode>& mode, int bufferCount);
    FlipChain& Chain() { return chain_; }
    void Flip();
    void SetPalette(const SurfacePalette& colours);

    /// Takes over a widget that draws for itself, and keeps it in the place of the chain.
    void SetCanvas(QWidget* canvas);

    /// The point of the chain's surfaces that is shown at a point of the widget.
    QPoint MapToSurface(QPoint point) const;

    /// Called when the window's new size has cost the chain its contents.
    std::function<void()> SurfacesLost;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRect ShownRect() const;
    QImage FrontImage() const;

    std::optional<DisplayMode> mode_;
    FlipChain chain_;
    QList<QRgb> colourTable_;
    QWidget* canvas_ = nullptr;
};

} // namespace vorlen
