#pragma once

#include <QString>
#include <string_view>

namespace vorlen {

/// Outside the widgets all text is UTF-8. QString::toStdString is the way back.
inline QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace vorlen
