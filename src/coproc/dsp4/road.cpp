#include "coproc/dsp4/road.h"

#include "base/truncate.h"
#include "coproc/dsp4/dsp4_state.h"
#include "coproc/dsp4/records.h"

namespace vorlen::dsp4 {
namespace {

/// A quantity that changes from segment to segment at a rate which the records change in turn.
struct Course {
    s16 Value = 0;
    s16 Step = 0;

    /// Only the high byte of the bend counts.
    void Advance(s16 bend) {
        Step += bend >> 8;
        Value += Step;
    }
};

/// The first block of each command sets all that it uses, but for SegmentTable.
struct Road {
    Course Height; ///< of the eye above the segment
    Course Offset; ///< of the segment to the side
    s16 PreviousPosition = 0;
    s16 LastDrawnLine = 0;
    s16 CurveOffset = 0;
    s16 PositionBase = 0;
    s16 OutputAddress = 0;

    u8 Lane = 0;
    size_t SegmentIndex = 0;
    std::array<s16, 64> SegmentTable{}; ///< the height of each segment that could be seen
};

Road road;
Dsp4PortState& port = dsp4PortState;

/// The crest that the main road records.
constexpr u8 MainLane = 1;
/// The crest that Dsp4ProjectRoadLanes records, by the lane counter.
constexpr u8 LaneOrder[LaneCount] = {2, 3, 1, 0};

/// How the vertical scroll changes from row to row at that height: a fit in two pieces.
Slope Dsp4CurveStep(s16 height) {
    const double square = height * height;
    const double step = height >= -15 ? -0.20533553 * square - 1.08330005 * height - 69.61094639
                                      : -0.000657035759 * square - 1.07629051 * height - 65.69315963;
    return {static_cast<s16>(TruncateToInteger(step))};
}

/// Answers with the number of rows up to a segment, then each row's address, vertical and horizontal scroll.
s16 DrawUpTo(s16 line, s16 position, s16 height, s16 verticalShift) {
    const s16 rows = ClaimRows(line, dsp4State.PreviousLine, dsp4State.HorizonLine, road.LastDrawnLine);
    const Slope vertical = Dsp4CurveStep(height);
    const Slope horizontal = Slope::Covering(position - road.PreviousPosition, rows);

    port.PutWord(rows);
    for (int row = 0; row < rows; ++row) {
        port.PutWord(road.OutputAddress);
        port.PutWord(road.CurveOffset + verticalShift + vertical.After(row));
        port.PutWord(road.PositionBase + road.PreviousPosition + horizontal.After(row));
        road.OutputAddress -= RowStride;
    }

    if (rows > 0) {
        road.CurveOffset += vertical.After(rows);
        road.PreviousPosition = position;
        dsp4State.PreviousLine = line;
    }
    return rows;
}

/// A record: the distance, the bends upward and sideways, and a vertical shift. True if the segment can be seen.
bool ProjectSegment() {
    Crest& crest = dsp4State.Crests[road.Lane];
    s16 distance = port.Word(0);
    if (dsp4State.LaneDistance != 0) {
        // The first segment, whose distance came with the command.
        distance = dsp4State.LaneDistance;
        dsp4State.LaneDistance = 0;
        road.PreviousPosition = road.Offset.Value;
        dsp4State.PreviousLine = road.Height.Value;
        crest = {distance, dsp4State.ViewBase};
    }

    const auto position = static_cast<s16>(Foreshorten(road.Offset.Value, distance));
    const auto line = static_cast<s16>(Foreshorten(road.Height.Value, distance));
    for (const s16 word : {road.Offset.Value, position, road.Height.Value, line})
        port.PutWord(word);
    const s16 rows = DrawUpTo(line, position, road.Height.Value, port.Word(3));
    if (rows > 0) {
        crest.Distance = distance;
        crest.Line -= rows;
    }

    road.Height.Advance(port.Word(1));
    road.Offset.Advance(port.Word(2));
    return rows > 0;
}

void ProjectMainSegment() {
    // The first record has no use for a distance and moves the road sideways instead.
    if (dsp4State.LaneDistance != 0)
        road.Offset.Value += port.Word(0);

    const s16 height = road.Height.Value;
    if (ProjectSegment() && road.SegmentIndex < road.SegmentTable.size())
        road.SegmentTable[road.SegmentIndex++] = height;
}

void ProjectLaneSegment() { ProjectSegment(); }

void DrawSegmentFromTable() {
    const s16 line = port.Word(1);
    const s16 position = port.Word(3);
    const s16 height = road.SegmentIndex < road.SegmentTable.size() ? road.SegmentTable[road.SegmentIndex] : 0;
    port.PutWord(position);
    port.PutWord(line);
    if (DrawUpTo(line, position, height, port.Word(4)) > 0)
        ++road.SegmentIndex;
}

void TakeView() {
    road.LastDrawnLine = port.Word(2);
    dsp4State.HorizonLine = port.Word(3);
    road.CurveOffset = port.Word(4) - port.Word(5);
    dsp4State.ViewBase = port.Word(5);
    road.PreviousPosition = port.Word(7);
    road.PositionBase = port.Word(8);
    road.OutputAddress = port.Word(9);
    road.SegmentIndex = 0;
}

void TakeViewAndCourse() {
    TakeView();
    road.Height = {port.Word(1), port.Word(12)};
    road.Offset = {port.Word(7), port.Word(14)};
    dsp4State.LaneDistance = port.Word(15);
}

} // namespace

void Dsp4ProjectRoad() {
    TakeViewAndCourse();
    dsp4State.LaneCounter = 0;
    road.Lane = MainLane;
    Records<4, ProjectMainSegment>::Await();
}

void Dsp4ProjectRoadLanes() {
    TakeViewAndCourse();
    dsp4State.NextLane();
    road.Lane = LaneOrder[dsp4State.LaneCounter];
    Records<4, ProjectLaneSegment>::Await();
}

void Dsp4ProjectRoadFromTable() {
    TakeView();
    dsp4State.PreviousLine = port.Word(1);
    Records<6, DrawSegmentFromTable>::Await();
}

} // namespace vorlen::dsp4
