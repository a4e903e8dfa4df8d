#pragma once

namespace vorlen {

/// Runs the event that is due and schedules the next.
void ProcessTimingEvent();
void ScheduleNextEvent();

} // namespace vorlen
