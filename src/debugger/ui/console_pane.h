#pragma once

#include "debugger/ui/text_grid.h"

#include <deque>
#include <string_view>

namespace vorlen {

/// Shows the ConsoleLog, wrapped to the window, and lets the user select and copy from it. The loggers can write
/// megabytes a second, which is more than a text editor's layout can take in.
class ConsolePane : public TextGrid {
public:
    explicit ConsolePane(QWidget* parent);

    /// Takes in what the log has gained and lost, and scrolls to its end.
    void CatchUp();

protected:
    void PaintRow(QPainter& painter, int row) override;

    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    /// A row's text, without its line end.
    std::string_view RowText(int row) const;
    size_t PositionAt(QPointF point) const;
    void Select(size_t anchor, size_t cursor);

    /// Where each row starts in the log. The last is still open: more text may join it.
    std::deque<size_t> rowStarts_;
    int wrapColumns_ = 0;
    size_t anchor_ = 0;
    size_t cursor_ = 0;
};

} // namespace vorlen
