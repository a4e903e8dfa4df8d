#include "frontend/video/scalers.h"

#include "frontend/video/pixel_group.h"

namespace vorlen {
namespace {

/// The sixteen pixels that decide how A is enlarged:
///
///     I E F J
///     G A B K
///     H C D L
///     M N O P
///
/// All three scalers look for an edge along one diagonal of the square ABCD, and blend where there is none.
struct Neighbourhood {
    PixelGroup I, E, F, J, G, A, B, K, H, C, D, L, M, N, O, P;
    GroupMask Falling;  ///< only A and D are alike
    GroupMask Rising;   ///< only B and C are
    GroupMask Crossing; ///< both pairs are
    /// Where the diagonals cross, the colour that is rarer round about is a thin line and must not be broken.
    GroupMask FallingWins, RisingWins;
};

[[gnu::always_inline]] inline Neighbourhood ReadNeighbourhood(GroupPlace at) {
    Neighbourhood n{at(-1, -1), at(0, -1), at(1, -1), at(2, -1), at(-1, 0), at(0, 0), at(1, 0), at(2, 0),
                    at(-1, 1),  at(0, 1),  at(1, 1),  at(2, 1),  at(-1, 2), at(0, 2), at(1, 2), at(2, 2)};
    n.Falling = (n.A == n.D) & (n.B != n.C);
    n.Rising = (n.B == n.C) & (n.A != n.D);
    n.Crossing = (n.A == n.D) & (n.B == n.C);

    // Each corner of ABCD has two neighbours outside it. Together they vote against the colour that they share.
    const auto vote = [&n](PixelGroup p, PixelGroup q) {
        return ((p == n.A) & (q == n.A)) - ((p == n.B) & (q == n.B));
    };
    const GroupMask votesForA = vote(n.G, n.E) + vote(n.K, n.F) + vote(n.H, n.N) + vote(n.L, n.O);
    n.FallingWins = n.Falling | (n.Crossing & (votesForA > 0));
    n.RisingWins = n.Rising | (n.Crossing & (votesForA < 0));
    return n;
}

GroupSquares Enlarge2xSaI(GroupPlace at, const ScalerColorMasks& mix) {
    const auto [I, E, F, J, G, A, B, K, H, C, D, L, M, N, O, P, falling, rising, crossing, fallingWins, risingWins] =
        ReadNeighbourhood(at);
    const GroupMask notRising = ~(rising | crossing);
    const GroupMask notFalling = ~(falling | crossing);

    const GroupMask rightIsA =
        (falling & (A == E) & (B == L)) | (notRising & (A == C) & (A == F) & (B != E) & (B == J));
    const GroupMask rightIsB =
        (rising & (B == F) & (A == H)) | (notFalling & (B == E) & (B == D) & (A != F) & (A == I));
    const GroupMask belowIsA =
        (falling & (A == G) & (C == O)) | (notRising & (A == B) & (A == H) & (G != C) & (C == M));
    const GroupMask belowIsC =
        (rising & (C == H) & (A == F)) | (notFalling & (C == G) & (C == D) & (A != H) & (A == I));

    return {
        .TopLeft = A,
        .TopRight = rightIsA ? A : (rightIsB ? B : mix.Average(A, B)),
        .BottomLeft = belowIsA ? A : (belowIsC ? C : mix.Average(A, C)),
        .BottomRight = fallingWins ? A : (risingWins ? B : mix.Average(A, B, C, D)),
    };
}

GroupSquares EnlargeSuper2xSaI(GroupPlace at, const ScalerColorMasks& mix) {
    const auto [I, E, F, J, G, A, B, K, H, C, D, L, M, N, O, P, falling, rising, crossing, fallingWins, risingWins] =
        ReadNeighbourhood(at);

    // With no diagonal, a steep edge that passes by pulls the blend towards its own colour.
    const GroupMask topLeansToB = (B == D) & (B == E) & (A != F) & (B != I);
    const GroupMask topLeansToA = (A == C) & (A == F) & (B != E) & (A != J);
    const GroupMask bottomLeansToD = (D == B) & (D == N) & (C != O) & (D != M);
    const GroupMask bottomLeansToC = (C == A) & (C == O) & (D != N) & (C != P);
    const PixelGroup top =
        topLeansToB ? mix.Average(B, B, B, A) : (topLeansToA ? mix.Average(A, A, A, B) : mix.Average(A, B));
    const PixelGroup bottom =
        bottomLeansToD ? mix.Average(D, D, D, C) : (bottomLeansToC ? mix.Average(C, C, C, D) : mix.Average(C, D));

    const GroupMask onDiagonal = falling | rising | crossing;
    const PixelGroup diagonal = fallingWins ? A : (risingWins ? B : mix.Average(A, B));

    const GroupMask blendTop = (rising & (H == C) & (C != F)) | ((G == C) & (D == C) & (H != A) & (C != I));
    const GroupMask blendBottom = (falling & (G == A) & (A != O)) | ((H == A) & (B == A) & (G != C) & (A != M));

    return {
        .TopLeft = blendTop ? mix.Average(A, C) : A,
        .TopRight = onDiagonal ? diagonal : top,
        .BottomLeft = blendBottom ? mix.Average(A, C) : C,
        .BottomRight = onDiagonal ? diagonal : bottom,
    };
}

GroupSquares EnlargeSuperEagle(GroupPlace at, const ScalerColorMasks& mix) {
    const auto [I, E, F, J, G, A, B, K, H, C, D, L, M, N, O, P, falling, rising, crossing, fallingWins, risingWins] =
        ReadNeighbourhood(at);
    const GroupMask onDiagonal = falling | rising | crossing;
    const PixelGroup top = mix.Average(A, B);
    const PixelGroup bottom = mix.Average(C, D);

    // A corner keeps its colour on a diagonal, and is softened by the other diagonal's where there is none.
    const auto corner = [&mix, onDiagonal](PixelGroup own, PixelGroup other) {
        return onDiagonal ? own : mix.Average(own, own, own, other);
    };
    // A corner that an edge cuts off is blended: mostly with the edge's colour if the edge runs on past it.
    const auto cutOff = [&](GroupMask edge, GroupMask runsOn, PixelGroup edgeColour, PixelGroup own, PixelGroup half) {
        const PixelGroup steep = mix.Average(edgeColour, mix.Average(edgeColour, own));
        return edge ? (runsOn ? steep : half) : top;
    };
    const PixelGroup fallingMix = mix.Average(A, D);
    const PixelGroup risingMix = mix.Average(B, C);

    return {
        .TopLeft = risingWins ? cutOff(rising, (H == C) | (B == F), C, A, top) : corner(A, risingMix),
        .TopRight = fallingWins ? cutOff(falling, (E == A) | (D == L), A, B, top) : corner(B, fallingMix),
        .BottomLeft = fallingWins ? cutOff(falling, (D == O) | (G == A), A, C, bottom) : corner(C, fallingMix),
        .BottomRight = risingWins ? cutOff(rising, (B == K) | (C == N), C, D, bottom) : corner(D, risingMix),
    };
}

} // namespace

Rect Scale2xSaI(const Picture& source, const Picture* previous, Surface& destination) {
    return EnlargeByGroups<Enlarge2xSaI, 1, 2>(source, previous, destination);
}

Rect ScaleSuper2xSaI(const Picture& source, const Picture* previous, Surface& destination) {
    return EnlargeByGroups<EnlargeSuper2xSaI, 1, 2>(source, previous, destination);
}

Rect ScaleSuperEagle(const Picture& source, const Picture* previous, Surface& destination) {
    return EnlargeByGroups<EnlargeSuperEagle, 1, 2>(source, previous, destination);
}

} // namespace vorlen
