#pragma once

#include "debugger/hex_text.h"

#include <QLineEdit>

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
};

} // namespace vorlen
