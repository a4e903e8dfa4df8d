#pragma once

#include "coproc/dsp4/port_state.h"

#include <cstdlib>

// What the road commands have in common.

namespace vorlen::dsp4 {

/// A record that begins with this is passed over.
constexpr s16 EmptyRecord = -0x7FFF;

/// Each row is for an entry of a table that the game fills from its end.
constexpr int RowStride = 4;

/// Feeds records of one size to Project. The first word of each comes alone, since it may be the terminator.
template <u32 RecordWords, void (*Project)(), bool AnswersTerminator = false>
struct Records {
    static void Await() { dsp4PortState.Expect(1, TakeFirstWord); }

private:
    static void TakeFirstWord() {
        if (dsp4PortState.Word(0) != Terminator)
            dsp4PortState.Expect(RecordWords, TakeRecord, 1);
        else if (AnswersTerminator)
            dsp4PortState.PutWord(0);
    }

    static void TakeRecord() {
        if (dsp4PortState.Word(0) != EmptyRecord)
            Project();
        Await();
    }
};

/// How many rows lie between a segment and the one before it. There are none if it is hidden by nearer road or is
/// beyond the horizon.
inline s16 ClaimRows(s16 line, s16 previousLine, s16 horizonLine, s16& lastDrawnLine) {
    if (line >= lastDrawnLine)
        return 0;
    lastDrawnLine = line;
    const int rows = std::abs(line - previousLine);
    return line < horizonLine || rows > 0x7FFF ? 0 : rows;
}

/// A change for each row, in 256ths of a pixel.
struct Slope {
    s16 PerRow = 0;

    static Slope Covering(s32 pixels, s16 rows) { return {static_cast<s16>(rows == 0 ? 0 : pixels * 256 / rows)}; }
    s32 After(s32 rows) const { return PerRow * rows >> 8; }
};

} // namespace vorlen::dsp4
