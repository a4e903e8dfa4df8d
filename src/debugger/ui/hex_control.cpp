/*
 * Draws a HexView and turns keys and mouse into caret moves and byte writes. SetView and
 * SetCharacterTable supply the content and end in FitGrid, which sizes the sheet that TextGrid
 * scrolls; TextGrid then calls back into PaintRow. Movement keys pass through TargetOf and the
 * mouse through OffsetAt, and both hand an unclamped offset to MoveCaret, which keeps caret_
 * inside view_.Bytes. Typed characters go to Type, which writes through the view at the caret and
 * then moves on. side_ decides which column the typing applies to.
 */
#include "debugger/ui/hex_control.h"

#include "debugger/hex_freeze.h"
#include "debugger/hex_text.h"
#include "platform/qt_text.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

namespace vorlen {
namespace {

constexpr int BytesPerRow = 16;
constexpr int AddressDigits = 6;
constexpr int HexColumn = AddressDigits + 1;
constexpr int HexPitch = 3;
constexpr int TextColumn = HexColumn + BytesPerRow * HexPitch;

constexpr QColor FrozenBackground(0xFF, 0xE0, 0x70);

QString HexDigits(u32 value, int digits) { return QString::asprintf("%0*X", digits, value); }

/// Tables come in many encodings. What is not UTF-8 is shown a byte at a time.
QString DecodeEntry(const std::string& entry) {
    const QByteArray bytes = QByteArray::fromStdString(entry);
    return bytes.isValidUtf8() ? ToQString(entry) : QString::fromLatin1(bytes);
}

} // namespace

HexControl::HexControl(QWidget* parent) : TextGrid(parent) {
    CharacterTable ascii;
    for (char c = ' '; c <= '~'; ++c)
        ascii[c] = c;
    SetCharacterTable(ascii);
    setMinimumWidth(WidthForColumns(TextColumn + BytesPerRow));
}

void HexControl::SetView(const HexView& view) {
    // The caret and anchor are offsets into Bytes, so they survive a refresh of the same place but
    // not a view too short to hold them. An empty view resets them too, as 0 >= 0.
    if (view.Area != view_.Area || view.FirstAddress != view_.FirstAddress ||
        std::max(caret_, anchor_.value_or(0)) >= view.Bytes.size()) {
        caret_ = 0;
        anchor_.reset();
        onLowDigit_ = false;
        verticalScrollBar()->setValue(0);
    }
    view_ = view;
    FitGrid();
}

void HexControl::SetCharacterTable(const CharacterTable& table) {
    textWidth_ = 1;
    for (size_t value = 0; value < table.size(); ++value) {
        characters_[value] = DecodeEntry(table[value]);
        // The widest entry sets the pitch of the whole text column, so one long entry spreads out
        // every byte.
        textWidth_ = std::max<int>(textWidth_, characters_[value].size());
        // Kana and kanji are wider than a cell.
        const qreal width = QFontMetricsF(font()).horizontalAdvance(characters_[value]);
        // A glyph 13 pixels wide over cells of 7 gives 1.86, which rounds to 2 cells.
        textWidth_ = std::max(textWidth_, qRound(width / CellRect({}).width()));
    }
    FitGrid();
}

void HexControl::FitGrid() {
    // Rounds up so that a short last row still counts: 17 bytes give 32 / 16 = 2 rows.
    SetGridSize(static_cast<int>((view_.Bytes.size() + BytesPerRow - 1) / BytesPerRow),
                TextColumn + BytesPerRow * textWidth_);
}

HexControl::Selection HexControl::SelectedBytes() const {
    if (!anchor_)
        return {};
    // Both ends belong to the selection: anchor 5 and caret 3 give offset 3, count 3.
    const size_t first = std::min(*anchor_, caret_);
    return {first, std::max(*anchor_, caret_) - first + 1};
}

// Offset 35 is row 2, index 3, so its hex digits start at column 7 + 3 * 3 = 16.
TextGrid::Cell HexControl::CellOf(size_t offset, Side side) const {
    const int index = offset % BytesPerRow;
    return {static_cast<int>(offset / BytesPerRow),
            side == Side::Hex ? HexColumn + index * HexPitch : TextColumn + index * textWidth_};
}

void HexControl::PaintRow(QPainter& painter, int row) {
    const size_t first = size_t{BytesPerRow} * row;
    painter.setPen(palette().color(QPalette::Link));
    DrawText(painter, {row, 0}, HexDigits(view_.AddressOf(first), AddressDigits));
    for (const Side side : {Side::Hex, Side::Text}) {
        for (size_t offset = first; offset < std::min(first + BytesPerRow, view_.Bytes.size()); ++offset)
            PaintByte(painter, offset, side);
        if (CellOf(caret_, side).Row == row)
            PaintCaret(painter, side);
    }
}

void HexControl::PaintByte(QPainter& painter, size_t offset, Side side) {
    const Cell cell = CellOf(offset, side);
    // In the hex column the colour of neighbouring bytes meets in the gap between them.
    const qreal gap = side == Side::Hex ? CellRect(cell).width() / 2 : 0;
    const QRectF area = CellRect(cell, CellsPerByte(side)).adjusted(-gap, 0, gap, 0);

    // An offset before the selection wraps to a huge value when the start is subtracted, so one
    // unsigned comparison tests both ends, and a count of 0 matches nothing.
    const Selection selection = SelectedBytes();
    // Must stay a reference: IsFrozen is given the byte's address within the view, and a copy
    // would have another.
    const u8& byte = view_.Bytes[offset];
    // Tested first, so a frozen byte keeps its own colour inside a selection.
    if (IsFrozen(&byte)) {
        painter.fillRect(area, FrozenBackground);
        painter.setPen(Qt::black);
    } else if (offset - selection.Offset < selection.Count) {
        painter.fillRect(area, palette().highlight());
        painter.setPen(palette().color(QPalette::HighlightedText));
    } else {
        painter.setPen(palette().color(QPalette::Text));
    }
    // The dot for an empty entry is only painted, not stored in characters_, so typing a dot does
    // not match such a byte.
    const QString& character = characters_[byte];
    DrawText(painter, cell, side == Side::Hex ? HexDigits(byte, 2) : character.isEmpty() ? "." : character);
}

/// Inverts the place that the next key changes, and underlines the same byte on the other side.
void HexControl::PaintCaret(QPainter& painter, Side side) {
    Cell cell = CellOf(caret_, side);
    QRectF area = CellRect(cell, CellsPerByte(side));
    if (side != side_ || !hasFocus()) {
        area.setTop(area.bottom() - 1);
    } else if (side == Side::Hex) {
        cell.Column += onLowDigit_;
        area = CellRect(cell);
    }
    // Difference against white turns each colour channel into its complement. The mode has to be
    // put back because the same painter goes on to draw more text.
    painter.setCompositionMode(QPainter::CompositionMode_Difference);
    painter.fillRect(area, Qt::white);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void HexControl::MoveCaret(s64 offset, bool selecting) {
    if (view_.Bytes.empty())
        return;
    // Comes before caret_ changes: the first selecting move pins the anchor at the old caret,
    // later ones keep it, and a plain move drops it.
    anchor_ = selecting ? std::optional(anchor_.value_or(caret_)) : std::nullopt;
    caret_ = std::clamp<s64>(offset, 0, std::ssize(view_.Bytes) - 1);
    onLowDigit_ = false;
    ScrollTo(CellOf(caret_, side_));
}

std::optional<s64> HexControl::TargetOf(const QKeyEvent& key) const {
    const s64 caret = static_cast<s64>(caret_);
    const s64 rowStart = caret - caret % BytesPerRow;
    // Counts only rows that have a byte in the caret's column. With 40 bytes, caret 5 has (39 - 5)
    // / 16 = 2 rows below, but caret 10 has 1, as offset 42 does not exist.
    const s64 rowsBelow = (std::ssize(view_.Bytes) - 1 - caret) / BytesPerRow;
    const auto rowsOn = [&](s64 rows) {
        return caret + std::clamp(rows, -caret / BytesPerRow, rowsBelow) * BytesPerRow;
    };
    const bool control = key.modifiers() & Qt::ControlModifier;
    switch (key.key()) {
    case Qt::Key_Backspace:
    // On the low digit the offset stays the same, and MoveCaret's reset of onLowDigit_ steps back
    // to the high digit.
    case Qt::Key_Left: return onLowDigit_ ? caret : caret - 1;
    case Qt::Key_Right: return caret + 1;
    case Qt::Key_Up: return rowsOn(-1);
    case Qt::Key_Down: return rowsOn(1);
    case Qt::Key_PageUp: return rowsOn(-WholeRowsInSight());
    case Qt::Key_PageDown: return rowsOn(WholeRowsInSight());
    case Qt::Key_Home: return control ? 0 : rowStart;
    // Either result can lie past the last byte; MoveCaret clamps it.
    case Qt::Key_End: return control ? std::ssize(view_.Bytes) : rowStart + BytesPerRow - 1;
    default: return std::nullopt;
    }
}

void HexControl::Type(const QString& text) {
    if (view_.Bytes.empty())
        return;
    if (side_ == Side::Text) {
        // If several byte values share a character, the lowest is written. Text that matches no
        // entry changes nothing.
        const auto found = std::ranges::find(characters_, text);
        if (found == characters_.end())
            return;
        view_.Write(caret_, static_cast<u8>(found - characters_.begin()));
        MoveCaret(static_cast<s64>(caret_) + 1, false);
    } else if (const auto digit = HexDigitValue(text.front().toLatin1())) {
        const bool low = onLowDigit_;
        const u8 old = view_.Bytes[caret_];
        // Replaces one half of the byte: over 3C, typing A gives AC, and then 5 gives A5.
        view_.Write(caret_, low ? (old & 0xF0) | *digit : *digit << 4 | (old & 0x0F));
        MoveCaret(static_cast<s64>(caret_) + low, false);
        // Has to follow MoveCaret, which clears the flag. On the last byte the caret cannot
        // advance, so a third digit starts again on that byte's high half.
        onLowDigit_ = !low;
    }
}

// Tab is caught here because QWidget::event would use it to move the focus before keyPressEvent
// saw it.
bool HexControl::event(QEvent* event) {
    // Tab changes sides. Shift+Tab is left to move the focus on.
    if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_Tab)
        return TextGrid::event(event);
    side_ = side_ == Side::Hex ? Side::Text : Side::Hex;
    // The offset is unchanged; the call keeps any selection, returns to the high digit and scrolls
    // the new side into sight.
    MoveCaret(static_cast<s64>(caret_), anchor_.has_value());
    return true;
}

void HexControl::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    if (const auto target = TargetOf(*event))
        MoveCaret(*target, event->modifiers() & Qt::ShiftModifier);
    else if (!text.isEmpty() && text.front().isPrint() &&
             !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        Type(text);
    else
        event->ignore();
}

// The index is clamped so that a drag beyond either end of a row stays in that row. The row is
// not, so the result may be negative or too large until MoveCaret limits it. Hex columns 16 to 18
// all give index 3, the gap going to the byte on its left.
s64 HexControl::OffsetAt(Cell cell) const {
    const int index =
        side_ == Side::Hex ? (cell.Column - HexColumn) / HexPitch : (cell.Column - TextColumn) / textWidth_;
    return s64{cell.Row} * BytesPerRow + std::clamp(index, 0, BytesPerRow - 1);
}

void HexControl::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const Cell cell = CellAt(event->position());
    // Set before OffsetAt, which reads it. A drag leaves it alone, so it stays on the side where
    // it began.
    side_ = cell.Column < TextColumn ? Side::Hex : Side::Text;
    MoveCaret(OffsetAt(cell), event->modifiers() & Qt::ShiftModifier);
}

void HexControl::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton)
        MoveCaret(OffsetAt(CellAt(event->position())), true);
}

// With no anchor yet, this puts it on the caret itself, which selects a single byte.
void HexControl::mouseDoubleClickEvent(QMouseEvent*) { MoveCaret(static_cast<s64>(caret_), true); }

} // namespace vorlen
