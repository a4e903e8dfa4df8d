#pragma once

#include "base/types.h"

#include <QAbstractScrollArea>

namespace vorlen {

/// A scrolling sheet of equal character cells. Only the rows in sight are ever painted, so its size costs nothing.
class TextGrid : public QAbstractScrollArea {
public:
    struct Cell {
        int Row = 0;
        int Column = 0;
    };

    /// Where a run of cells lies in the viewport.
    QRectF CellRect(Cell cell, int columns = 1) const;

protected:
    explicit TextGrid(QWidget* parent);

    virtual void PaintRow(QPainter& painter, int row) = 0;

    void SetGridSize(int rows, int columns);
    int WholeRowsInSight() const;
    int WholeColumnsInSight() const;
    int WidthForColumns(int columns) const;
    void ScrollTo(Cell cell);

    /// The cell under a point of the viewport. It may lie outside the sheet.
    Cell CellAt(QPointF point) const;
    void DrawText(QPainter& painter, Cell cell, const QString& text) const;

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int rows_ = 0;
    int columns_ = 0;
    QSizeF cellSize_;
    qreal ascent_;
};

} // namespace vorlen
