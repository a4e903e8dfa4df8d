#pragma once

#include "fuzz/boards.h"
#include "fuzz/recipe.h"

namespace vorlen::fuzz {

/// Reports a result that is wrong although nothing has crashed.
void Require(bool condition, const char* what);

/// The machine as it is at the start, in a fresh current folder, for the length of one run.
class Rig {
public:
    Rig();
    ~Rig();

    /// The user's options for the picture, the sound and the debugger.
    void ChooseOptions(Recipe& recipe);
    /// Loads the board with a program that only waits, or with its test cartridge if that is wanted and there is one.
    void Insert(const Board& board, bool busy = false);
    /// Runs and mixes frames, and resumes after a breakpoint.
    void Play(int frames);
    /// Has the debugger describe the machine.
    void Inspect();

    TempFolder Folder;
    TestHost& Host;
};

} // namespace vorlen::fuzz
