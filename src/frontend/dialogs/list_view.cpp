/*
 * Shows a table whose contents stay with the code that uses it. The inner Model keeps just the
 * columns and a row count, and answers the view's requests by calling CellText, IsChecked and
 * SetChecked, so these must be set before rows are shown. SetRowCount starts a new set of rows,
 * after which Select and SelectedRow work on whole rows.
 */
#include "frontend/dialogs/list_view.h"

#include <QHeaderView>
#include <QScrollBar>

namespace vorlen {

class ListView::Model : public QAbstractTableModel {
public:
    Model(ListView& view, std::vector<ListColumn> columns)
        : QAbstractTableModel(&view), view_(view), columns_(std::move(columns)) {}

    void SetRowCount(int count) {
        beginResetModel();
        rowCount_ = count;
        endResetModel();
    }

    int rowCount(const QModelIndex&) const override { return rowCount_; }
    int columnCount(const QModelIndex&) const override { return static_cast<int>(columns_.size()); }

    QVariant headerData(int column, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal)
            return {};
        // Roles other than the title go to ColumnData, so a heading is aligned like the cells
        // below it.
        return role == Qt::DisplayRole ? columns_[column].Title : ColumnData(column, role);
    }

    QVariant data(const QModelIndex& cell, int role) const override {
        if (role == Qt::DisplayRole)
            return view_.CellText(cell.row(), cell.column());
        if (role == Qt::CheckStateRole && HasBox(cell))
            return view_.IsChecked(cell.row()) ? Qt::Checked : Qt::Unchecked;
        return ColumnData(cell.column(), role);
    }

    Qt::ItemFlags flags(const QModelIndex& cell) const override {
        return QAbstractTableModel::flags(cell).setFlag(Qt::ItemIsUserCheckable, HasBox(cell));
    }

    bool setData(const QModelIndex& cell, const QVariant& value, int role) override {
        if (role != Qt::CheckStateRole || !HasBox(cell))
            return false;
        // SetChecked must be set whenever IsChecked is. The whole view is repainted afterwards, so
        // the callback may change other rows as well.
        view_.SetChecked(cell.row(), value.toInt() == Qt::Checked);
        view_.Redraw();
        return true;
    }

private:
    bool HasBox(const QModelIndex& cell) const { return cell.column() == 0 && view_.IsChecked; }

    QVariant ColumnData(int column, int role) const {
        // The value replaces the view's default alignment altogether, so vertical centring has to
        // be added again.
        return role == Qt::TextAlignmentRole ? (columns_[column].Alignment | Qt::AlignVCenter).toInt() : QVariant();
    }

    ListView& view_;
    std::vector<ListColumn> columns_;
    int rowCount_ = 0;
};

// The model gets a copy of the columns, because their widths are still needed below.
ListView::ListView(std::vector<ListColumn> columns, int rowsShown) : model_(new Model(*this, columns)) {
    setModel(model_);
    setSelectionBehavior(SelectRows);
    setSelectionMode(SingleSelection);
    setTabKeyNavigation(false);
    setShowGrid(false);
    setWordWrap(false);

    const int rowHeight = fontMetrics().height() + 4;
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(rowHeight);
    verticalHeader()->setDefaultSectionSize(rowHeight);

    QHeaderView& header = *horizontalHeader();
    header.setSectionsClickable(false);
    header.setHighlightSections(false);
    constexpr int SmallDigitWidth = 6;
    // Multiplies before dividing to keep the fraction: with a digit 9 pixels wide, a width of 122
    // becomes 122 * 9 / 6 = 183.
    for (int column = 0; column < header.count(); ++column)
        setColumnWidth(column, columns[column].Width * fontMetrics().horizontalAdvance('0') / SmallDigitWidth);

    // Measured before the last column is set to stretch, while the header's length is still the
    // sum of the wanted widths. With a font height of 16, a row takes 20 pixels and 16 rows take
    // 320, to which header and frame are added.
    wanted_ = QSize(header.length() + verticalScrollBar()->sizeHint().width(),
                    header.sizeHint().height() + rowsShown * rowHeight) +
              2 * QSize(frameWidth(), frameWidth());
    header.setStretchLastSection(true);
}

void ListView::SetRowCount(size_t count) {
    model_->SetRowCount(static_cast<int>(count));
    // A model reset clears the selection without a signal, so the callback is made here.
    SelectionChanged();
}

std::optional<int> ListView::SelectedRow() const {
    // A selected row yields one index for each column, and the first is enough to tell the row.
    const QModelIndexList cells = selectedIndexes();
    return cells.isEmpty() ? std::nullopt : std::optional(cells.front().row());
}

// A row that does not exist gives an invalid index, so Select(0) on an empty list selects nothing.
void ListView::Select(int row) { setCurrentIndex(model_->index(row, 0)); }

void ListView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
    // The base class does its own update of the view first, then the callback follows.
    QTableView::selectionChanged(selected, deselected);
    SelectionChanged();
}

void ListView::showEvent(QShowEvent* event) {
    QTableView::showEvent(event);
    // Until now it had no size by which to scroll.
    scrollTo(currentIndex(), PositionAtCenter);
}

} // namespace vorlen
