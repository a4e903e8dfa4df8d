#pragma once

#include <cstdio>
#include <cstdlib>
#include <fmt/core.h>

namespace vorlen {

/// Where the lines about unmapped accesses and unknown chip commands go. Games cause them by the thousand, so they
/// go nowhere unless the environment asks for them.
inline std::FILE* diagnosticsFile = std::getenv("VORLEN_DIAGNOSTICS") ? stdout : nullptr;

void WriteDiagnostic(std::FILE* file, fmt::string_view format, fmt::format_args arguments);

/// Writes one line; the line end is added.
template <class... Arguments>
void PrintDiagnostic(fmt::format_string<Arguments...> format, Arguments... arguments) {
    if (diagnosticsFile) [[unlikely]]
        WriteDiagnostic(diagnosticsFile, format, fmt::make_format_args(arguments...));
}

/// The same for the few lines that tell of a game's mistake rather than of its traffic: they go to standard error.
template <class... Arguments>
void PrintDiagnosticError(fmt::format_string<Arguments...> format, Arguments... arguments) {
    if (diagnosticsFile) [[unlikely]]
        WriteDiagnostic(stderr, format, fmt::make_format_args(arguments...));
}

/// A line of a trace that the user switched on, so it is written whatever the environment says: among the
/// diagnostics when they are on, to keep the order of the two, and otherwise on standard output.
template <class... Arguments>
void PrintTraceLine(fmt::format_string<Arguments...> format, Arguments... arguments) {
    WriteDiagnostic(diagnosticsFile ? diagnosticsFile : stdout, format, fmt::make_format_args(arguments...));
}

} // namespace vorlen
