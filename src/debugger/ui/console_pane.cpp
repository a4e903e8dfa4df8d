/*
 * Shows the log as wrapped rows and turns mouse positions into a selection. CatchUp keeps
 * rowStarts_ in step with the log, and painting and hit-testing look rows up there. Places in the
 * log are byte positions and places on the screen are columns; WidthOf and LengthThatFits convert
 * between them. The selection is held as log positions, so it survives a new wrap width.
 */
#include "debugger/ui/console_pane.h"

#include "base/text.h"
#include "debugger/console_log.h"
#include "platform/qt_text.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <cctype>

namespace vorlen {
namespace {

constexpr int TabWidth = 8;

// A tab goes to the next multiple of eight, from 3 to 8 and from 8 to 16. A carriage return and
// the later bytes of a UTF-8 character take no column.
int ColumnAfter(int column, char c) {
    if (c == '\t')
        return (column / TabWidth + 1) * TabWidth;
    return column + (c != '\r' && StartsUtf8Character(c));
}

int WidthOf(std::string_view text) {
    int column = 0;
    for (const char c : text)
        column = ColumnAfter(column, c);
    return column;
}

/// How much of a text lies before a column, or before its first line end.
size_t LengthThatFits(std::string_view text, int columns) {
    // The later bytes of a character add no width, so they are counted in with its first byte and
    // a character is never split.
    size_t length = 0;
    for (int column = 0; length < text.size() && text[length] != '\n'; ++length)
        if (column = ColumnAfter(column, text[length]); column > columns)
            break;
    return length;
}

/// The length of a text's first row: to its line end, or else to the last blank that fits. It is 0 when the whole
/// text fits and has no line end.
size_t CompleteRowLength(std::string_view text, int columns) {
    const size_t fits = LengthThatFits(text, columns);
    if (fits == text.size())
        return 0;
    // The search includes the character at the edge itself, so a word that ends exactly there
    // stays whole. With 8 columns "hello world" fits up to 8, the last blank is at 5, and the row
    // is "hello " with a length of 6.
    const size_t last = text.find_last_of(" \t\n", fits);
    if (last == std::string_view::npos)
        return fits;
    // The blanks at the break hang over the edge, with the line end if that is all that follows them.
    const size_t next = std::min(text.find_first_not_of(" \t\r", last), text.size());
    return next + text.substr(next).starts_with('\n');
}

QString ExpandTabs(std::string_view text) {
    std::string cells;
    // The padding is worked out from the width so far and not the byte count, or a tab after a
    // non-ASCII character would come out too short.
    for (const char c : text)
        if (c == '\t')
            cells.append(TabWidth - WidthOf(cells) % TabWidth, ' ');
        else if (c != '\r')
            cells += c;
    return ToQString(cells);
}

} // namespace

ConsolePane::ConsolePane(QWidget* parent) : TextGrid(parent) {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    addAction("&Copy", QKeySequence::Copy, this, [this] {
        const std::string_view text = consoleLog.Between(std::min(anchor_, cursor_), std::max(anchor_, cursor_));
        // An empty selection leaves the clipboard as it was.
        if (!text.empty())
            QGuiApplication::clipboard()->setText(ToQString(text).remove(u'\r'));
    });
    addAction("Select &All", QKeySequence::SelectAll, this, [this] { Select(consoleLog.Begin(), consoleLog.End()); });
}

void ConsolePane::CatchUp() {
    // The lower bound guarantees progress. With no columns a long word would give a row length of
    // 0, which the loop below takes for the open last row.
    if (const int columns = std::max(WholeColumnsInSight(), TabWidth); columns != wrapColumns_) {
        wrapColumns_ = columns;
        rowStarts_.clear();
    }
    // With rows at 0, 40 and 90 and a log that now begins at 50, the first row goes and the second
    // is moved up to 50. One row always stays, because the code below uses front and back.
    while (rowStarts_.size() > 1 && rowStarts_[1] <= consoleLog.Begin())
        rowStarts_.pop_front();
    if (rowStarts_.empty())
        rowStarts_.push_back(0);
    rowStarts_.front() = consoleLog.Begin();

    // Only the last row is measured again, since new text can change no other. The cost follows
    // what was added and not the size of the log.
    while (const size_t length =
               CompleteRowLength(consoleLog.Between(rowStarts_.back(), consoleLog.End()), wrapColumns_))
        rowStarts_.push_back(rowStarts_.back() + length);

    SetGridSize(static_cast<int>(rowStarts_.size()), 0);
    verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
}

std::string_view ConsolePane::RowText(int row) const {
    const size_t next = row + 1;
    const std::string_view text =
        consoleLog.Between(rowStarts_[row], next < rowStarts_.size() ? rowStarts_[next] : consoleLog.End());
    return text.substr(0, text.find('\n'));
}

void ConsolePane::PaintRow(QPainter& painter, int row) {
    const std::string_view text = RowText(row);
    const QString cells = ExpandTabs(text);
    painter.setPen(palette().color(QPalette::Text));
    DrawText(painter, {row, 0}, cells);

    const auto columnOf = [&](size_t position) {
        // A position before the row counts as its start and one behind it as its end. A row
        // outside the selection thus gets the same column twice and a count of 0.
        return WidthOf(text.substr(0, position - std::min(position, rowStarts_[row])));
    };
    const int first = columnOf(std::min(anchor_, cursor_));
    const int count = columnOf(std::max(anchor_, cursor_)) - first;
    if (count > 0) {
        painter.fillRect(CellRect({row, first}, count), palette().highlight());
        painter.setPen(palette().color(QPalette::HighlightedText));
        DrawText(painter, {row, first}, cells.mid(first, count));
    }
}

size_t ConsolePane::PositionAt(QPointF point) const {
    const Cell cell = CellAt(point);
    if (cell.Row < 0)
        return consoleLog.Begin();
    if (cell.Row >= std::ssize(rowStarts_))
        return consoleLog.End();
    // RowText has no line end, so a click to the right of the text lands before the line end and
    // not on the next row.
    return rowStarts_[cell.Row] + LengthThatFits(RowText(cell.Row), cell.Column);
}

void ConsolePane::Select(size_t anchor, size_t cursor) {
    anchor_ = anchor;
    cursor_ = cursor;
    viewport()->update();
}

void ConsolePane::resizeEvent(QResizeEvent*) { CatchUp(); }

void ConsolePane::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Home)
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
    else if (event->key() == Qt::Key_End)
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
    else
        TextGrid::keyPressEvent(event);
}

void ConsolePane::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const size_t position = PositionAt(event->position());
    // With Shift the old anchor stays and only the cursor moves, which extends the selection.
    Select(event->modifiers() & Qt::ShiftModifier ? anchor_ : position, position);
}

void ConsolePane::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton))
        return;
    Select(anchor_, PositionAt(event->position()));
    // A drag beyond the edge scrolls the pane along with the cursor.
    ScrollTo({CellAt(event->position()).Row, 0});
}

void ConsolePane::mouseDoubleClickEvent(QMouseEvent* event) {
    const auto inWord = [](size_t position) {
        const std::string_view character = consoleLog.Between(position, position + 1);
        // No character at all counts as outside a word, which ends the walk forward at the end of
        // the log. The cast is needed because isalnum is undefined for negative values.
        return !character.empty() && std::isalnum(static_cast<u8>(character.front()));
    };
    size_t begin = PositionAt(event->position());
    size_t end = begin;
    while (begin > 0 && inWord(begin - 1))
        --begin;
    while (inWord(end))
        ++end;
    Select(begin, end);
}

} // namespace vorlen
