/*
 * A base for dialogs that adds a stretched background picture and a way to ignore Enter and
 * Escape. The constructor loads the picture and installs the key filter; paintEvent and
 * eventFilter then do the work while the dialog is open.
 */
#include "platform/dialog.h"

#include "platform/qt_text.h"
#include "platform/settings_store.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>

namespace vorlen {

Dialog::Dialog(QWidget* parent, const DialogOptions& options)
    : QDialog(parent), swallowsKeys_(options.SwallowEnterAndEscape) {
    setWindowTitle(ToQString(options.Caption));
    // The picture is optional: if it is not found or fails to load, picture_ stays null and
    // paintEvent draws nothing.
    if (!options.Picture.empty())
        if (const auto path = FindSupportFile(options.Picture))
            picture_.load(ToQString(*path), "BMP");

    // Buttons and lists act on Enter themselves, so the keys must be caught before any control sees them.
    if (swallowsKeys_)
        QCoreApplication::instance()->installEventFilter(this);
}

void Dialog::paintEvent(QPaintEvent*) {
    if (picture_.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(rect(), picture_);
}

// The filter sits on the application and sees the events of every object, so the window test
// limits it to this dialog's own controls. Returning true stops the key there.
bool Dialog::eventFilter(QObject* receiver, QEvent* event) {
    if (swallowsKeys_ && event->type() == QEvent::KeyPress && receiver->isWidgetType() &&
        static_cast<QWidget*>(receiver)->window() == this) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape;
    }
    return QDialog::eventFilter(receiver, event);
}

} // namespace vorlen
