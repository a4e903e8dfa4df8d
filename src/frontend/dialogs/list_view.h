#pragma once

#include <QTableView>
#include <functional>
#include <optional>
#include <vector>

namespace vorlen {

struct ListColumn {
    const char* Title;
    int Width; ///< in pixels at a small font; it grows with the font
    Qt::Alignment Alignment = Qt::AlignLeft;
};

/// A list with columns in which one whole row can be selected. It holds no rows, but asks for the few that it shows,
/// so its length costs nothing.
class ListView : public QTableView {
public:
    /// `rowsShown` is the height that it asks for.
    ListView(std::vector<ListColumn> columns, int rowsShown);

    std::function<QString(int row, int column)> CellText;
    /// With these two, each row starts with a check box.
    std::function<bool(int row)> IsChecked;
    std::function<void(int row, bool checked)> SetChecked;
    std::function<void()> SelectionChanged = [] {};

    /// For a new set of rows, of which none is selected.
    void SetRowCount(size_t count);
    /// For new texts in the same rows.
    void Redraw() { viewport()->update(); }

    std::optional<int> SelectedRow() const;
    /// Also scrolls the row into view.
    void Select(int row);

    QSize sizeHint() const override { return wanted_; }

protected:
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    void showEvent(QShowEvent* event) override;

private:
    class Model;

    Model* model_;
    QSize wanted_;
};

} // namespace vorlen
