#pragma once

namespace vorlen {

/// The Debug Console's stored options.
struct TraceOptions {
    bool TraceOnce = false;
    bool Split = true;
    bool Squelch = true;
    bool TabbedOutput = false;
    bool AutoUsageMap = true;
};

inline TraceOptions traceOptions;

} // namespace vorlen
