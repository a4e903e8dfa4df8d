/*
 * Lets a test work an open dialog by the texts that its user sees. Control turns a name into a
 * widget, and Press, Enter and Pick go through Usable, which also checks that the widget is
 * enabled and gives it the focus. The row methods work on the dialog's table view. Keys need an
 * active window, so the constructor waits for that before anything else.
 */
#include "support/desktop/dialog_user.h"

#include "platform/qt_text.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QTableView>
#include <QtCore/qtestsupport_core.h>
#include <QtTest/qtestkeyboard.h>
#include <QtTest/qtestmouse.h>
#include <gtest/gtest.h>

namespace vorlen {
namespace {

// The dialog must contain a table view. With several, the one that findChild comes to first is
// used.
QTableView& ListOf(const QDialog& dialog) { return *dialog.findChild<QTableView*>(); }

} // namespace

DialogUser::DialogUser(QDialog& dialog) : dialog_(dialog) {
    dialog.activateWindow();
    QCoreApplication::processEvents();
    // To qWaitForWindowActive it would be enough that the dialog's owner is active.
    EXPECT_TRUE(QTest::qWaitFor([&dialog] { return QApplication::activeWindow() == &dialog; }, 60'000));
}

// A label stands for its buddy, a button for itself, and other widgets are passed over. The
// occurrence is counted down only on a match, as it is tested last: with two buttons of the same
// text, 1 passes the first and returns the second.
QWidget& DialogUser::Control(std::string_view name, int occurrence) const {
    for (QWidget* const widget : dialog_.findChildren<QWidget*>()) {
        const auto* const label = qobject_cast<QLabel*>(widget);
        QWidget* const control = label ? label->buddy() : qobject_cast<QAbstractButton*>(widget);
        if (control && widget->property("text").toString().remove('&') == ToQString(name) && occurrence-- == 0)
            return *control;
    }
    throw std::runtime_error("no such control: " + std::string(name));
}

QWidget& DialogUser::Usable(std::string_view name, int occurrence) const {
    QWidget& control = Control(name, occurrence);
    EXPECT_TRUE(control.isEnabled()) << name;
    control.setFocus();
    return control;
}

bool DialogUser::IsChecked(std::string_view name) const { return Control(name).property("checked").toBool(); }

std::string DialogUser::Text(std::string_view name) const {
    const QWidget& control = Control(name);
    // A combo box keeps its shown entry in another property; asking it for "text" would give an
    // empty string.
    return control.property(qobject_cast<const QComboBox*>(&control) ? "currentText" : "text").toString().toStdString();
}

std::vector<std::string> DialogUser::Entries(std::string_view name) const {
    // The cast throws std::bad_cast if the name belongs to another kind of control.
    const auto& list = dynamic_cast<QComboBox&>(Control(name));
    std::vector<std::string> entries(list.count());
    for (int index = 0; index < list.count(); ++index)
        entries[index] = list.itemText(index).toStdString();
    return entries;
}

bool DialogUser::HasLabel(std::string_view text) const {
    return std::ranges::count(dialog_.findChildren<QLabel*>(), ToQString(text), &QLabel::text) > 0;
}

void DialogUser::Press(std::string_view name, int occurrence) const {
    dynamic_cast<QAbstractButton&>(Usable(name, occurrence)).click();
}

void DialogUser::Enter(std::string_view name, std::string_view text) const {
    QWidget& field = Usable(name);
    // Selects and deletes the old text first, since the new keys would otherwise be added to it.
    // An empty text leaves the field blank.
    QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&field, Qt::Key_Delete);
    QTest::keyClicks(&field, ToQString(text));
}

void DialogUser::Pick(std::string_view name, std::string_view entry) const {
    auto& list = dynamic_cast<QComboBox&>(Usable(name));
    // For an entry that is not in the list findText gives -1, which leaves nothing selected, and
    // the comparison below reports it.
    list.setCurrentIndex(list.findText(ToQString(entry)));
    EXPECT_EQ(Text(name), entry);
}

void DialogUser::Key(int key, Qt::KeyboardModifiers modifiers) const {
    QTest::keyClick(dialog_.focusWidget(), static_cast<Qt::Key>(key), modifiers);
}

int DialogUser::RowCount() const { return ListOf(dialog_).model()->rowCount(); }

std::string DialogUser::Row(int row) const {
    const QAbstractItemModel& model = *ListOf(dialog_).model();
    QStringList cells;
    for (int column = 0; column < model.columnCount(); ++column)
        cells.push_back(model.index(row, column).data().toString().trimmed());
    return cells.join('|').toStdString();
}

std::vector<std::string> DialogUser::Rows() const {
    std::vector<std::string> rows(RowCount());
    for (int row = 0; row < RowCount(); ++row)
        rows[row] = Row(row);
    return rows;
}

std::string DialogUser::SelectedRow() const {
    const QModelIndexList rows = ListOf(dialog_).selectionModel()->selectedRows();
    return rows.isEmpty() ? "" : Row(rows.front().row());
}

// Gives the centre of the row's first cell in viewport coordinates, which is what a click needs.
// The name must equal the cell's text exactly, without the trimming that Row does.
QPoint DialogUser::ShowRow(std::string_view name) const {
    QTableView& list = ListOf(dialog_);
    for (int row = 0; row < RowCount(); ++row) {
        if (const QModelIndex cell = list.model()->index(row, 0); cell.data() == ToQString(name)) {
            list.scrollTo(cell);
            list.setFocus();
            // A view lays out its rows when it comes round to it, which on a busy machine can be after the click.
            QCoreApplication::processEvents();
            return list.visualRect(cell).center();
        }
    }
    throw std::runtime_error("no such row: " + std::string(name));
}

void DialogUser::ClickRow(std::string_view name) const {
    QTest::mouseClick(ListOf(dialog_).viewport(), Qt::LeftButton, {}, ShowRow(name));
    // The separator belongs to the comparison, since a bare prefix would take row "10" for "1".
    // The second half is for a list with a single column.
    EXPECT_TRUE(SelectedRow().starts_with(std::string(name) + '|') || SelectedRow() == name)
        << "the click on " << name << " selected " << SelectedRow();
}

void DialogUser::DoubleClickRow(std::string_view name) const {
    ClickRow(name);
    // The position is worked out afresh, since the first click may have moved the view.
    QTest::mouseDClick(ListOf(dialog_).viewport(), Qt::LeftButton, {}, ShowRow(name));
}

} // namespace vorlen
