#pragma once

#include <cstdio>
#include <fmt/core.h>

namespace vorlen {

/// Where the lines about unmapped accesses and unknown chip commands go. Games cause them by the thousand, so by
/// default they go nowhere.
inline std::FILE* diagnosticsFile = nullptr;

void WriteDiagnostic(fmt::string_view format, fmt::format_args arguments);

/// Writes one line; the line end is added.
template <class... Arguments>
void PrintDiagnostic(fmt::format_string<Arguments...> format, Arguments... arguments) {
    if (diagnosticsFile) [[unlikely]]
        WriteDiagnostic(format, fmt::make_format_args(arguments...));
}

} // namespace vorlen
