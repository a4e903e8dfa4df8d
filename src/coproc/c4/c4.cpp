/*
 * Serves a game's reads and writes of the C4's page and starts the chip's work from them. Every
 * write is first stored in the page, and a write to the command or load register then runs a
 * command or a block copy before it returns. Both take their parameters from the page, so a game
 * has to write the mode, or the source, length and destination, beforehand. Odd parameters are
 * reported as diagnostics.
 */
#include "coproc/c4/c4.h"

#include "base/diagnostics.h"
#include "base/emulator_settings.h"
#include "coproc/c4/operations.h"
#include "coproc/c4/page.h"
#include "core/bus/bus.h"

#include <cstring>

namespace vorlen {
namespace {

using namespace c4;

constexpr u32 LoadSource = 0x7F40;
constexpr u32 LoadLength = 0x7F43;
constexpr u32 LoadDestination = 0x7F45;
constexpr u32 LoadTrigger = 0x7F47;
constexpr u32 ModeRegister = 0x7F4D;
constexpr u32 CommandRegister = 0x7F4F;

/// The chip's 3 KB of RAM end here.
constexpr u32 RamEnd = 0x6C00;

constexpr u8 SpriteCommand = 0x00;

// The modes that go with the other commands
constexpr u8 MathsMode = 0x02;
constexpr u8 WireframeMode = 0x08;
constexpr u8 TestMode = 0x0E;

void StoreImmediateRegisters() {
    static constexpr u32 C4ImmediateTable[] = {0x000000, 0xFFFFFF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFFFF00,
                                               0x800000, 0x7FFFFF, 0x008000, 0x007FFF, 0xFF7FFF, 0xFFFF7F,
                                               0x010000, 0xFEFFFF, 0x000100, 0x00FEFF};
    for (u32 i = 0; i < std::size(C4ImmediateTable); ++i)
        SetLong(PageStart + 3 * i, C4ImmediateTable[i]);
}

void StoreImmediateRom() { SetLong(R0, 0x054336); }

// Lines change only the pixels they cross, so without the clear the previous picture would show
// through. Sprite command mode 0x08 draws without it.
void RedrawWireframe() {
    ClearC4Wireframe();
    DrawC4Wireframe();
}

struct Command {
    u8 Code;
    // Only compared for a diagnostic; a command runs under a different mode too.
    u8 ExpectedMode;
    void (*Run)();
    // Null for a command that runs without announcing itself.
    const char* Title = nullptr;
};

constexpr Command Commands[] = {
    {0x01, WireframeMode, RedrawWireframe},
    {0x05, MathsMode, ScaleByReciprocal, "05 Propulsion (?)!"},
    {0x0D, MathsMode, SetVectorLength, "0d Set vector length!"},
    {0x10, MathsMode, PolarToPixels},
    {0x13, MathsMode, PolarToFixedPoint},
    {0x15, MathsMode, MeasureDistance, "15 Pythagorean!"},
    {0x1F, MathsMode, MeasureAngle},
    {0x22, MathsMode, BuildC4TrapezoidEdges},
    {0x25, MathsMode, Multiply, "25 Multiply!"},
    {0x2D, MathsMode, TransformC4Coordinates},
    {0x40, TestMode, SumBytes, "40 Sum!"},
    {0x54, TestMode, Square, "54 Square!"},
    {0x5C, TestMode, StoreImmediateRegisters, "5c Immediate Reg!"},
    {0x89, TestMode, StoreImmediateRom, "89 Immediate ROM!"},
};

void RunC4SpriteCommand(u8 mode) {
    switch (mode) {
    case 0x00: return BuildC4Oam();
    case 0x03: return ScaleRotateC4Image(0);
    case 0x05: return ProjectC4Lines();
    case 0x07: return ScaleRotateC4Image(64);
    case WireframeMode: return DrawC4Wireframe();
    case 0x0B: PrintDiagnostic("00 0b Disintegrate!"); return DisintegrateC4Image();
    case 0x0C: return WaveC4Bitplanes();
    default: PrintDiagnostic("Unknown C4 sprite command ({:02x})", mode);
    }
}

void RunCommand(u8 code) {
    const u8 mode = Byte(ModeRegister);
    // This has to come before the sprite check, since code 0x00 in test mode belongs here. The
    // result is the code divided by four: 0x3C stores 0x0F in the low byte of R0.
    if (mode == TestMode && code < 0x40 && code % 4 == 0) {
        PrintDiagnostic("Test command {:02x} 0e used!", code);
        return SetByte(R0, code / 4);
    }
    if (code == SpriteCommand)
        return RunC4SpriteCommand(mode);

    const Command* const command = std::ranges::find(Commands, code, &Command::Code);
    if (command == std::end(Commands))
        return PrintDiagnostic("Unknown C4 command ({:02x})", code);
    if (command->Title)
        PrintDiagnostic("{}", command->Title);
    if (mode != command->ExpectedMode)
        PrintDiagnostic("$7f4d={0:02x}, expected {1:02x} for command {2:02x} {0:02x}", mode, command->ExpectedMode,
                        code);
    command->Run();
}

void LoadFromBus(u8 trigger) {
    const u32 destination = Word(LoadDestination);
    const u32 length = Word(LoadLength);
    if (trigger != 0)
        PrintDiagnostic("C4 load: non-0 written to $7f47! Wrote {:02x}", trigger);
    // The sum is made in 32 bits and cannot wrap. A block of 0x100 bytes at 0x6B00 ends exactly at
    // the limit and passes; one that fails is reported but still copied.
    if (destination < PageStart || destination + length > RamEnd)
        PrintDiagnostic("C4 load: Dest unusual! It's {:04x}", destination);

    // With no storage behind the source address, the destination keeps its old contents instead of
    // being zeroed.
    const auto source = GetStorageFrom(Long(LoadSource));
    if (source.empty())
        return;
    const auto target = Area(PageStart + destination % memoryState.C4Page.size(), length);
    // A source that ends early leaves a remainder to clear: with 0x40 bytes available for a target
    // of 0x100, the last 0xC0 become zero.
    const size_t count = std::min(source.size(), target.size());
    std::memmove(target.data(), source.data(), count); // the source may be the page itself
    std::ranges::fill(target.subspan(count), 0);
}

} // namespace

u8 ReadC4Register(u16 address) {
    if (emulatorSettings.BgLayering)
        PrintTraceLine("{:02x} from {:04x}", Byte(address), address);
    return Byte(address);
}

void WriteC4Register(u16 address, u8 value) {
    if (emulatorSettings.BgLayering)
        PrintTraceLine("{:02x} to {:04x}", value, address);
    // Stored before the dispatch, because commands and loads read their registers back from the
    // page.
    SetByte(address, value);
    if (address == CommandRegister)
        RunCommand(value);
    else if (address == LoadTrigger)
        LoadFromBus(value);
}

void ClearC4Page() { memoryState.C4Page = {}; }

} // namespace vorlen
