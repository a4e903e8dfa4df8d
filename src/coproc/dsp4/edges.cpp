#include "coproc/dsp4/dsp4_state.h"
#include "coproc/dsp4/records.h"
#include "coproc/dsp4/road.h"

#include <algorithm>

namespace vorlen::dsp4 {
namespace {

enum Side : u8 { Left, Right };

struct Edge {
    s16 Position = 0;
    s16 Min = 0;
    s16 Max = 0;

    /// The upper limit wins where the two cross.
    u8 Limit(s32 x) const { return std::min<s32>(std::max<s32>(x, Min), Max); }
};

struct EdgePair {
    std::array<Edge, 2> Edges{};
    s16 Address = 0;
    s16 LastDrawnLine = 0;
    s16 HorizonLine = 0;

    // The last segment that could be seen
    s16 PreviousLine = 0;
    s16 PreviousDistance = 0;
    s16 Base = 0;
};

std::array<EdgePair, 2> pairs;
Dsp4PortState& port = dsp4PortState;

/// A record, as it concerns one pair.
struct Segment {
    s16 Distance;
    s16 X;
    s16 Line;
    std::array<s16, 2> Reach; ///< of each edge from the middle of the road
};

Segment SegmentFor(size_t pair) {
    return {port.Word(0), port.Word(1 + 2 * pair), port.Word(2 + 2 * pair), {port.Word(5), port.Word(6)}};
}

void Rebase(EdgePair& pair, const Segment& segment) {
    for (Edge& edge : pair.Edges)
        edge.Position -= segment.X;
    pair.Base = segment.X;
    pair.PreviousLine = segment.Line;
    pair.PreviousDistance = segment.Distance;
}

/// The way of an edge from the last segment to the next.
struct EdgeRun {
    s32 Start;
    Slope Lean;
};

EdgeRun RunOf(const EdgePair& pair, const Segment& segment, Side side, s16 rows) {
    const s32 nearReach = Foreshorten(segment.Reach[side], pair.PreviousDistance);
    const s32 farReach = Foreshorten(segment.Reach[side], segment.Distance);
    const s32 change = static_cast<s16>(farReach + pair.Base) - static_cast<s16>(nearReach + segment.X);
    return {pair.Edges[side].Position + nearReach, Slope::Covering(change, rows)};
}

/// Answers with the number of rows up to the segment, then each row's address and its two edges.
void DrawUpTo(EdgePair& pair, const Segment& segment) {
    const s16 rows = ClaimRows(segment.Line, pair.PreviousLine, pair.HorizonLine, pair.LastDrawnLine);
    port.PutWord(rows);
    if (rows == 0)
        return;

    const EdgeRun runs[] = {RunOf(pair, segment, Left, rows), RunOf(pair, segment, Right, rows)};
    for (int row = 1; row <= rows; ++row) {
        port.PutWord(pair.Address);
        for (const Side side : {Left, Right})
            port.PutByte(pair.Edges[side].Limit(static_cast<s16>(runs[side].Start + runs[side].Lean.After(row))));
        pair.Address -= RowStride;
    }

    for (Edge& edge : pair.Edges)
        edge.Position += Slope::Covering(pair.Base - segment.X, rows).After(rows);
    pair.Base = segment.X;
    pair.PreviousLine = segment.Line;
    pair.PreviousDistance = segment.Distance;
}

/// A segment at the eye starts both roads afresh, and is answered with the edges of the first.
void ProjectEdgeSegment() {
    const Segment first = SegmentFor(0);
    const auto take = first.Distance == FullScale ? Rebase : DrawUpTo;
    take(pairs[0], first);
    take(pairs[1], SegmentFor(1));
    if (first.Distance != FullScale)
        return;

    for (const Side side : {Left, Right}) {
        const Edge& edge = pairs[0].Edges[side];
        port.PutByte(edge.Limit(edge.Position + first.Reach[side]));
    }
}

} // namespace

void Dsp4ProjectEdges() {
    // Each field of the block has four words: left and right of the first pair, then of the second.
    for (size_t index = 0; index < pairs.size(); ++index) {
        EdgePair& pair = pairs[index];
        const auto field = [&](size_t number, Side side = Left) { return port.Word(4 * number + 2 * index + side); };
        for (const Side side : {Left, Right})
            pair.Edges[side] = {.Position = field(4, side), .Min = field(1, side), .Max = field(0, side)};
        pair.Address = field(5);
        pair.LastDrawnLine = field(6);
        pair.HorizonLine = field(7);
    }
    Records<9, ProjectEdgeSegment, true>::Await();
}

} // namespace vorlen::dsp4
