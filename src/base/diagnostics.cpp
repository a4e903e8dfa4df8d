/*
 * Formats the type-erased arguments into one string and writes it as a line.
 */
#include "base/diagnostics.h"

namespace vorlen {

void WriteDiagnostic(std::FILE* file, fmt::string_view format, fmt::format_args arguments) {
    std::fprintf(file, "%s\n", fmt::vformat(format, arguments).c_str());
}

} // namespace vorlen
