#pragma once

#include <optional>
#include <span>
#include <string>

// The program's life, from the command line to the last file saved.
namespace vorlen {

/// The whole of it. Returns the exit status.
int RunFrontEnd(int argc, char** argv);

// Its three stages. The first needs no screen; the others need the QApplication.

/// Loads the settings and lets the arguments override them. Gives an exit status if the program is to go no further.
std::optional<int> ConfigureFrontEnd(std::span<const std::string> arguments);
/// Brings up the window, the devices and the machine, and loads the game that the arguments named.
/// False if the program cannot run; the user has been told why.
bool StartFrontEnd();
/// Saves the game's files and the settings, and takes everything down.
void ShutdownFrontEnd();

} // namespace vorlen
