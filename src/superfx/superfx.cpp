#include "superfx/superfx.h"

#include "superfx/engine.h"
#include "superfx/plotting.h"

#include <algorithm>
#include <string_view>

namespace vorlen {
namespace {

using namespace superfx;

constexpr u32 TitleAt = 0x7FC0;
constexpr u32 SignatureAt = 0x2B80;

bool RomHas(u32 offset, std::string_view bytes) {
    return std::equal(bytes.begin(), bytes.end(), &memoryState.Rom[offset],
                      [](char wanted, u8 found) { return static_cast<u8>(wanted) == found; });
}

} // namespace

void InitSuperFx() {
    chip = {};
    pacing = {};
}

void ResetSuperFx() {
    chip.R[1] = chip.R[2] = 0;
    chip.LastResult = 1;
    chip.Sfr = 0;
    chip.Scmr = 0;

    // Freeze files and movies start from a reset and do not hold the debt, so it must not outlive one.
    pacing = {.SharedOverLines = RomHas(TitleAt, "FX S") || RomHas(TitleAt, "Stun"),
              .AcknowledgeAtOnce = RomHas(SignatureAt, "\x6C\xAB\x6C\xAB")};

    BuildBankTable();
    SelectSuperFxPlotMode();
}

void RunSuperFx() {
    pacing.Allowance = std::min(pacing.Allowance + AllowancePerLine, FullAllowance);
    EnterSuperFxRun();
}

} // namespace vorlen
