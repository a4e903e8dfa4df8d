#pragma once

#include "base/types.h"

#include <optional>
#include <string>

class QWidget;

// The Debug Console's modal dialogs. Enter and Escape do nothing in them.
namespace vorlen {

/// Shows the five breakpoints, and on OK sets them.
void EditBreakpoints(QWidget* parent);

/// How many frames to advance; nothing when the user declines.
std::optional<u32> AskFrameCount(QWidget* parent);

// Each asks for a range of the bus and gives the text for the console, which is empty when the user declines.
std::string RunMemoryDump(QWidget* parent);
std::string RunDisassembly(QWidget* parent);

/// What "Trace From..." shows the next time.
struct TraceFromEntries {
    std::string From = "0";
    int FromPasses = 0;
    std::string To = "0";
    int ToPasses = 0;
    bool CaptureEveryPass = false;
};

/// Sets the trace window on OK, and otherwise removes it.
void EditTraceWindow(QWidget* parent, TraceFromEntries& entries);

} // namespace vorlen
