// One libFuzzer program for all targets: fuzzer --target=NAME [libFuzzer's arguments]. Without a name it lists them.

#include "fuzz/targets.h"

#include <fmt/core.h>

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace vorlen::fuzz {
namespace {

void FuzzCartridge(Rig& rig, Recipe& recipe);

struct Target {
    std::string_view Name;
    void (*Run)(Rig&, Recipe&) = FuzzCartridge; ///< whose name is that of a family of boards
};

constexpr Target Targets[] = {
    {"rom", FuzzRomFile},
    {"archive", FuzzArchive},
    {"state", FuzzState},
    {"old-state", FuzzOldState},
    {"foreign-state", FuzzForeignState},
    {"movie", FuzzMovie},
    {"small-files", FuzzSmallFile},
    {"plain"},
    {"dsp"},
    {"seta"},
    {"superfx"},
    {"sa1"},
    {"c4"},
    {"spc7110"},
    {"other-chips"},
};

const Target* target = nullptr;

void FuzzCartridge(Rig& rig, Recipe& recipe) {
    const Board board = recipe.Pick(Boards(target->Name));
    rig.ChooseOptions(recipe);
    rig.Insert(board);
    rig.Host.DrawFrames = board.Family == "plain"; // the picture owes nothing to the chip, and is slow to draw
    PlayHostileGame(rig, board, recipe);
}

} // namespace

/// With little in quarantine, freed memory is used again, which is much quicker than touching new pages.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=8:malloc_context_size=4"; }

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    for (const Target& candidate : Targets)
        if (*argc > 1 && (*argv)[1] == fmt::format("--target={}", candidate.Name))
            target = &candidate;
    if (target)
        return 0;
    for (const Target& candidate : Targets)
        fmt::print("{}\n", candidate.Name);
    std::exit(*argc > 1);
}

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size) {
    Rig rig;
    Recipe recipe({data, size});
    target->Run(rig, recipe);
    return 0;
}

/// A run takes milliseconds, so growing a recipe byte by byte would take too long: often it is given a new ending.
extern "C" size_t LLVMFuzzerCustomMutator(u8* data, size_t size, size_t maxSize, unsigned seed) {
    if (seed % 3 != 0)
        return LLVMFuzzerMutate(data, size, maxSize);
    const size_t kept = std::min<size_t>(size, (seed >> 4) % (2 * size + 1));
    const size_t added = std::min<size_t>(maxSize - kept, 16 << (seed >> 2) % 7);
    FillWithNoise({data + kept, added}, seed & ~2u);
    return kept + added;
}

} // namespace vorlen::fuzz
