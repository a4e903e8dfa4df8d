#pragma once

#include <functional>

class QObject;

namespace vorlen {

/// Turns Ctrl+C in the terminal, the terminal's closing and the session's end into a call from the event loop, for as
/// long as `owner` lives. The same signal a second time ends the process at once.
void WatchForTermination(QObject& owner, std::function<void()> onRequest);

} // namespace vorlen
