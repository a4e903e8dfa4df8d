#pragma once

#include <QDialog>
#include <QPixmap>
#include <string_view>

namespace vorlen {

struct DialogOptions {
    std::string_view Caption;
    /// The name of an optional picture, in the current or the settings folder, to stretch behind the controls.
    std::string_view Picture;
    /// Enter and Escape do nothing, so that only the buttons and the close box end the dialog.
    bool SwallowEnterAndEscape = false;
};

/// What all of our dialogs are built on.
class Dialog : public QDialog {
public:
    Dialog(QWidget* parent, const DialogOptions& options);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* receiver, QEvent* event) override;

private:
    QPixmap picture_;
    bool swallowsKeys_;
};

} // namespace vorlen
