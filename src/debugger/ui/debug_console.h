#pragma once

#include <functional>
#include <string_view>

namespace vorlen {

/// What the Debug Console asks of the main window.
struct DebugConsoleHooks {
    /// A command has cleared CpuFlagHalted, Paused and PauseInactive: raise the main window and let the main loop run.
    std::function<void()> Resume;
    /// "Reset" has halted the machine, and the pane already shows where.
    std::function<void()> StopShown;
    /// The console's close box. The console may be destroyed from inside this call.
    std::function<void()> Exit;
    /// "Alt Menu Behavior" was clicked.
    std::function<void(bool visible)> ShowMenuBar;
};

/// Once for each stop of the machine: makes the console if there is none, raises it and shows the next instruction.
void ShowDebugConsole(const DebugConsoleHooks& hooks);

bool DebugConsoleExists();

/// Closes the console, the hex editor and every trace file.
void DestroyDebugConsole();

/// Text for the console's pane, with its line ends. It is cheap: the pane catches up from the event loop, and text
/// that comes before the console exists waits for it.
void AppendConsoleText(std::string_view text);

} // namespace vorlen
