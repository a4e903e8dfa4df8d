#pragma once

#include "debugger/hex_text.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <utility>

namespace vorlen {

/// A field for a hexadecimal number.
class AddressEdit : public QLineEdit {
public:
    explicit AddressEdit(const QString& initial = "0", int digits = 6) : QLineEdit(initial) {
        setMaxLength(digits);
        setMinimumWidth(fontMetrics().horizontalAdvance("DDDDDDDD"));
    }

    /// Nothing when the text holds no number.
    std::optional<u32> Value() const { return ParseHex(text().toStdString()); }
    void SetValue(u32 value, int leastDigits = 1) { setText(QString::asprintf("%0*X", leastDigits, value)); }

    QSize sizeHint() const override { return {minimumWidth(), QLineEdit::sizeHint().height()}; }

protected:
    /// A full field takes no more digits, so entering it selects the number to be typed over.
    void focusInEvent(QFocusEvent* event) override {
        QLineEdit::focusInEvent(event);
        selectAll();
        enteredByMouse_ = event->reason() == Qt::MouseFocusReason;
    }

    void mousePressEvent(QMouseEvent* event) override {
        if (!std::exchange(enteredByMouse_, false))
            QLineEdit::mousePressEvent(event);
    }

private:
    bool enteredByMouse_ = false;
};

} // namespace vorlen
