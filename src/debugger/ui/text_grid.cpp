/*
 * Maps a sheet of rows and columns onto the viewport of a scroll area. The scroll bars count
 * cells, not pixels, and are the only record of the scroll position: CellRect subtracts their
 * values, and CellAt undoes that through CellRect. A derived class calls SetGridSize when its
 * content changes, and paintEvent hands it the rows in sight through PaintRow.
 */
#include "debugger/ui/text_grid.h"

#include <QPainter>
#include <QScrollBar>
#include <cmath>

namespace vorlen {
namespace {

constexpr int Margin = 3;

QFont GridFont() {
    QFont font(QStringList{"Courier New", "DejaVu Sans Mono"});
    font.setStyleHint(QFont::Monospace);
    font.setPointSizeF(8.3);
    font.setKerning(false);
    return font;
}

/// Moves a scroll bar as little as will bring a position onto its page.
void Reveal(QScrollBar& bar, int position) {
    // With value 10 and a page of 20, position 35 gives 16, so it becomes the last row shown,
    // while position 12 leaves 10 alone. The page must be at least 1, or the clamp's bounds would
    // cross.
    bar.setValue(std::clamp(bar.value(), position - bar.pageStep() + 1, position));
}

void SetExtent(QScrollBar& bar, int total, int page) {
    bar.setPageStep(page);
    // A sheet smaller than its page gets the range 0 to 0 and cannot scroll.
    bar.setRange(0, std::max(total - page, 0));
}

} // namespace

TextGrid::TextGrid(QWidget* parent) : QAbstractScrollArea(parent) {
    setFont(GridFont());
    const QFontMetricsF metrics(font());
    // The height is a whole number, so rows start on whole pixels: a line spacing of 13.2 gives
    // 15.
    cellSize_ = {metrics.horizontalAdvance(u'0'), std::ceil(metrics.lineSpacing()) + 1};
    ascent_ = std::ceil(metrics.ascent());
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    viewport()->setCursor(Qt::IBeamCursor);
}

QRectF TextGrid::CellRect(Cell cell, int columns) const {
    return {Margin + (cell.Column - horizontalScrollBar()->value()) * cellSize_.width(),
            (cell.Row - verticalScrollBar()->value()) * cellSize_.height(), columns * cellSize_.width(),
            cellSize_.height()};
}

TextGrid::Cell TextGrid::CellAt(QPointF point) const {
    // The first cell's corner already includes the margin and the scrolling, and may be far
    // outside the viewport.
    const QPointF offset = point - CellRect({}).topLeft();
    // A cast alone would round -0.5 up to cell 0; floor gives -1, so points before the sheet stay
    // outside it.
    return {static_cast<int>(std::floor(offset.y() / cellSize_.height())),
            static_cast<int>(std::floor(offset.x() / cellSize_.width()))};
}

int TextGrid::WholeRowsInSight() const { return std::max<int>(viewport()->height() / cellSize_.height(), 1); }

int TextGrid::WholeColumnsInSight() const {
    return std::max<int>((viewport()->width() - Margin) / cellSize_.width(), 1);
}

int TextGrid::WidthForColumns(int columns) const {
    return qCeil(columns * cellSize_.width()) + 2 * (Margin + frameWidth()) + verticalScrollBar()->sizeHint().width();
}

void TextGrid::SetGridSize(int rows, int columns) {
    rows_ = rows;
    columns_ = columns;
    SetExtent(*verticalScrollBar(), rows, WholeRowsInSight());
    SetExtent(*horizontalScrollBar(), columns, WholeColumnsInSight());
    viewport()->update();
}

void TextGrid::ScrollTo(Cell cell) {
    Reveal(*verticalScrollBar(), cell.Row);
    Reveal(*horizontalScrollBar(), cell.Column);
    viewport()->update();
}

void TextGrid::DrawText(QPainter& painter, Cell cell, const QString& text) const {
    // Qt takes the point as the text's baseline, so the ascent is added to the top of the cell.
    painter.drawText(CellRect(cell).topLeft() + QPointF(0, ascent_), text);
}

void TextGrid::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.setFont(font());
    const int top = verticalScrollBar()->value();
    // The extra row is the one that the viewport's lower edge may cut through.
    for (int row = top; row < std::min(top + WholeRowsInSight() + 1, rows_); ++row)
        PaintRow(painter, row);
}

// The sheet is the same, but the page steps and scroll ranges depend on the viewport's size.
void TextGrid::resizeEvent(QResizeEvent*) { SetGridSize(rows_, columns_); }

} // namespace vorlen
