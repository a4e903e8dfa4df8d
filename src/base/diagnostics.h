#pragma once

#include <cstdio>
#include <cstdlib>
#include <fmt/core.h>

namespace vorlen {

/// Where the lines about unmapped accesses and unknown chip commands go. Games cause them by the thousand, so they
/// go nowhere unless the environment asks for them.
inline std::FILE* diagnosticsFile = std::getenv("VORLEN_DIAGNOSTICS") ? stdout : nullptr;

void WriteDiagnostic(fmt::string_view format, fmt::format_args arguments);

/// Writes one line; the line end is added.
template <class... Arguments>
void PrintDiagnostic(fmt::format_string<Arguments...> format, Arguments... arguments) {
    if (diagnosticsFile) [[unlikely]]
        WriteDiagnostic(format, fmt::make_format_args(arguments...));
}

} // namespace vorlen
