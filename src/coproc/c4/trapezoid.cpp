#include "base/diagnostics.h"
#include "coproc/c4/operations.h"
#include "coproc/c4/page.h"
#include "coproc/c4/trigonometry.h"

#include <limits>
#include <utility>

// The left and right edge of a window on each line of the screen, for HDMA.
namespace vorlen::c4 {
namespace {

constexpr u32 LeftEdges = 0x6800;
constexpr u32 RightEdges = 0x6900;
constexpr u32 TrapezoidLines = 225;

/// With 16 bits of fraction.
s32 EdgeSlope(int number, u32 angle) {
    if (Cosine(angle) != 0)
        return Sine(angle) * 0x10000 / Cosine(angle);
    PrintDiagnosticError("22 Trapezoid: Invalid tangent! angle{}={}", number, angle % FullTurn);
    return std::numeric_limits<s32>::min();
}

/// A window whose left edge is past its right covers nothing.
constexpr std::pair<u8, u8> EmptyWindow = {1, 0};

std::pair<u8, u8> ClipWindow(s16 left, s16 right) {
    if (left < 0 && right < 0)
        return EmptyWindow;
    if (left > 255 && right > 255)
        return {255, 254};
    return {std::clamp<s16>(left, 0, 255), std::clamp<s16>(right, 0, 255)};
}

} // namespace

void BuildC4TrapezoidEdges() {
    const s32 leftSlope = EdgeSlope(1, Word(R4));
    const s32 rightSlope = EdgeSlope(2, Word(R5));
    const s32 topLeft = Word(R2) - Word(R0);
    const s32 topRight = topLeft + Word(R6 + 1);
    for (u32 line = 0; line < TrapezoidLines; ++line) {
        const s16 y = Word(R1) - Word(R3) + line;
        const auto [left, right] =
            y < 0 ? EmptyWindow
                  : ClipWindow(topLeft + (Product(leftSlope, y) >> 16), topRight + (Product(rightSlope, y) >> 16));
        SetByte(LeftEdges + line, left);
        SetByte(RightEdges + line, right);
    }
}

} // namespace vorlen::c4
