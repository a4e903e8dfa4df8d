#pragma once

#include "debugger/character_table.h"
#include "debugger/hex_view.h"
#include "debugger/ui/text_grid.h"

#include <optional>

namespace vorlen {

/// Shows a HexView as rows of an address, sixteen bytes and their characters, and edits it in place. Frozen bytes
/// are highlighted.
class HexControl : public TextGrid {
public:
    enum class Side { Hex, Text };

    struct Selection {
        size_t Offset = 0;
        size_t Count = 0; ///< 0 when nothing is selected
    };

    explicit HexControl(QWidget* parent);

    /// A view that starts at another address than the last is shown from its top.
    void SetView(const HexView& view);
    const HexView& View() const { return view_; }

    void SetCharacterTable(const CharacterTable& table);
    Selection SelectedBytes() const;

    /// The first of the cells that show a byte.
    Cell CellOf(size_t offset, Side side) const;

protected:
    void PaintRow(QPainter& painter, int row) override;

    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    int CellsPerByte(Side side) const { return side == Side::Hex ? 2 : textWidth_; }
    void PaintByte(QPainter& painter, size_t offset, Side side);
    void PaintCaret(QPainter& painter, Side side);
    void FitGrid();

    s64 OffsetAt(Cell cell) const;
    std::optional<s64> TargetOf(const QKeyEvent& key) const;
    void MoveCaret(s64 offset, bool selecting);
    void Type(const QString& text);

    HexView view_;
    std::array<QString, 256> characters_;
    int textWidth_ = 1;

    size_t caret_ = 0;
    std::optional<size_t> anchor_; ///< the selection's other end
    Side side_ = Side::Hex;
    bool onLowDigit_ = false;
};

} // namespace vorlen
