#include "base/diagnostics.h"

namespace vorlen {

void WriteDiagnostic(fmt::string_view format, fmt::format_args arguments) {
    std::fprintf(diagnosticsFile, "%s\n", fmt::vformat(format, arguments).c_str());
}

} // namespace vorlen
