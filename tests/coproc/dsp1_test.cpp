/*
 * Checks the arithmetic of the first DSP, at first by calling its functions directly and then by
 * sending commands through the cartridge port. Answers are compared word for word where the chip's
 * rounding is pinned down, and elsewhere with floating-point results within a tolerance. Angles
 * are signed words in which 32768 stands for half a turn. The chip keeps state between commands,
 * so order matters: 0x02 sets the view that 0x06, 0x0A and 0x0E then use, and 0x01 sets a matrix
 * for 0x0D, 0x03 and 0x0B.
 */
#include "coproc/dsp1/arithmetic.h"
#include "coproc/dsp_cartridge.h"

#include <cmath>
#include <numbers>

namespace vorlen {
namespace {

using Point = std::array<double, 3>;

// The signed words cover one full turn: 0x4000 is a quarter and -32768 is half a turn backwards.
double Radians(int angle) { return angle * std::numbers::pi / 32768; }

/// Turns the plane of two coordinates, the first toward the second.
Point Turned(Point point, int first, int second, int angle) {
    // Both coordinates are read before either is written, since the second result still needs the
    // old first one. An angle of 0x4000 takes (1, 0) to (0, 1); swapping the two indices turns the
    // other way.
    const double a = point[first], b = point[second];
    point[first] = a * std::cos(Radians(angle)) - b * std::sin(Radians(angle));
    point[second] = a * std::sin(Radians(angle)) + b * std::cos(Radians(angle));
    return point;
}

// The expected list sets the length: surplus words in the actual one go unnoticed, while a missing
// one makes at() throw.
void ExpectNear(const std::vector<int>& actual, const std::vector<double>& expected, double tolerance) {
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(actual.at(i), expected[i], tolerance) << "word " << i;
}

class Dsp1Test : public DspCartridgeTest {
protected:
    void SetUp() override { Insert(Dsp1Title); }

    static Values Ask(int command, const Values& parameters, size_t results) {
        PutBytes({command});
        PutWords(parameters);
        return GetWords(results);
    }

    int AnyAngle() { return Between(-32768, 32767); }
    // A point with three such coordinates is at most 9000 * sqrt(3), about 15588, from the origin,
    // so no rotation can push a result out of a signed word.
    int Coordinate() { return Between(-9000, 9000); }
};

TEST(Dsp1ArithmeticTest, KeepsTheChipsCorners) {
    using namespace dsp1;
    EXPECT_EQ(Dsp1Sin(HalfTurn), 0);
    EXPECT_EQ(Dsp1Sin(0x3FFF), 32767);
    EXPECT_EQ(Dsp1Cos(HalfTurn), -32768);
    EXPECT_EQ(Dsp1Cos(0x7FFF), -32767);

    // Zero has no leading bit to find, so it gets the full shift of 15 and the exponent drops from
    // 3 to -12. In the same way -1 shifts by 15 to -32768.
    EXPECT_EQ(Dsp1Normalize({0, 3}), Floating(0, -12));
    EXPECT_EQ(Dsp1Normalize({-1, 0}), Floating(-32768, -15));
    EXPECT_EQ(Dsp1Normalize32(1), Floating(0x4000, -29));
    EXPECT_EQ(Dsp1Normalize32(-1), Floating(-32768, -30));
    // Only a shift of four loses the low half.
    EXPECT_EQ(Dsp1Normalize32(0x0800 << 15 | 0x7FFF), Floating(0x4007, -3));
    // Here the high half needs a shift of four. The low half would have added 15 to the
    // coefficient, but the result is a bare 0x4000, whereas the shift of three above keeps 0x7FFF
    // >> 12 = 7.
    EXPECT_EQ(Dsp1Normalize32(0x0400 << 15 | 0x7FFF), Floating(0x4000, -4));

    // A positive exponent saturates, and to -32767, not -32768. Negative exponents shift right and
    // round down, so -5 becomes -1 at 15 places, but 16 places give plain zero.
    EXPECT_EQ(Dsp1ScaleToWord({-5, 3}), -32767);
    EXPECT_EQ(Dsp1ScaleToWord({-5, -15}), -1);
    EXPECT_EQ(Dsp1ScaleToWord({-5, -16}), 0);
}

// Products round down: -3 * 0x4000 >> 15 is -1.5 and gives -2. The square of -32768 wraps to
// -32768, and 0x20 answers one more than the plain product 0x2000. For 0x08, 300, 400 and 1200
// have squares that add up to 1300 squared, which comes back doubled, low word first. 0x18
// subtracts the square of the radius: (0x100² - 0x200²) >> 15 is -6, while 0x38 adds one to its
// difference.
TEST_F(Dsp1Test, ExactAnswers) {
    const struct {
        int Command;
        Values Parameters, Results;
    } cases[] = {
        {0x00, {-3, 0x4000}, {-2}},
        {0x00, {-32768, -32768}, {-32768}},
        {0x20, {0x4000, 0x4000}, {0x2001}},
        {0x10, {0, 9}, {0x7FFF, 0x2F}},
        {0x30, {0x4000, 0}, {0x7FFF, 1}},
        {0x10, {-16384, 0}, {-16384, 2}},
        {0x08, {300, -400, 1200}, {static_cast<s16>(2 * 1300 * 1300), 2 * 1300 * 1300 >> 16}},
        {0x08, {-32768, -32768, -32768}, {0, -32768}},
        {0x18, {3000, 4000, 0, 5000}, {0}},
        {0x18, {0, 0, 0x100, 0x200}, {-6}},
        {0x38, {0, 0x200, 0, 0x100}, {7}},
        {0x28, {0, 0, 0}, {0}},
        {0x28, {0x4000, 0, 0}, {0x3FFF}},
        {0x0F, {0x1234}, {0}},
        {0x27, {0x1234}, {0x100}},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(Ask(test.Command, test.Parameters, test.Results.size()), test.Results) << test.Command;
        // One read beyond the answer must give 0xFF, which shows that no further word was waiting.
        EXPECT_EQ(GetBytes(1), Values{0xFF}) << test.Command;
    }
}

TEST_F(Dsp1Test, SinesReciprocalsAndRootsAgreeWithTheMathsLibrary) {
    // Steps of 7 from -32768 never land on 0, whose reciprocal could not pass the product check
    // below. The loop stops at the first failing word to keep the output short.
    for (int word = -32768; word < 32768 && !HasFailure(); word += 7) {
        SCOPED_TRACE(word);
        ExpectNear(Ask(0x04, {word, 30000}, 2), {30000 * std::sin(Radians(word)), 30000 * std::cos(Radians(word))}, 12);

        const Values inverse = Ask(0x10, {word, 3}, 2);
        // Coefficients are fractions of 32768, hence the -15 in both exponents. The input's own
        // exponent is 3, and number times reciprocal must come to 1.
        EXPECT_NEAR(std::ldexp(inverse[0], inverse[1] - 15) * std::ldexp(word, 3 - 15), 1, 3e-4);

        // The random shifts mix tiny and large components. Even the largest, 16384, 16000 and
        // 16000, have a length of about 27936, which still fits a signed word.
        const int x = word / 2, y = Between(0, 16000) >> Between(0, 14), z = -Between(0, 16000) >> Between(0, 14);
        EXPECT_NEAR(Ask(0x28, {x, y, z}, 1)[0], std::hypot(x, y, z), 6);
    }
}

TEST_F(Dsp1Test, RotationsAndMatricesAgreeWithTheMathsLibrary) {
    for (int round = 0; round < 200 && !HasFailure(); ++round) {
        const int aboutZ = AnyAngle(), aboutY = AnyAngle(), aboutX = AnyAngle();
        const Values v = {Coordinate(), Coordinate(), Coordinate()};
        const Point point = {1.0 * v[0], 1.0 * v[1], 1.0 * v[2]};

        // The second coordinate turns toward the first here, the reverse of the matrix test below,
        // where the indices are swapped.
        const Point flat = Turned(point, 1, 0, aboutZ);
        ExpectNear(Ask(0x0C, {aboutZ, v[0], v[1]}, 2), {flat[0], flat[1]}, 6);
        const Point turned = Turned(Turned(flat, 0, 2, aboutY), 2, 1, aboutX);
        ExpectNear(Ask(0x1C, {aboutZ, aboutY, aboutX, v[0], v[1], v[2]}, 3), {turned[0], turned[1], turned[2]}, 16);

        // A matrix turns the other way and halves. Setting the next one must leave it alone.
        const int matrix = round % 3 * 0x10;
        Ask(0x01 + matrix, {0x7FFF, aboutZ, aboutY, aboutX}, 0);
        // The next matrix gets a scale of zero, so if the two shared storage, the answers below
        // would collapse to zero. The remainder makes 0x00 follow 0x20.
        Ask(0x01 + (matrix + 0x10) % 0x30, {0, 0, 0, 0}, 0);
        const Point whole = Turned(Turned(Turned(point, 0, 1, aboutZ), 2, 0, aboutY), 1, 2, aboutX);
        const Values half = Ask(0x0D + matrix, v, 3);
        ExpectNear(half, {whole[0] / 2, whole[1] / 2, whole[2] / 2}, 12);
        ExpectNear(Ask(0x0B + matrix, v, 1), {whole[0] / 2}, 12);
        // Turning back halves once more, so the original point returns at a quarter of its size.
        ExpectNear(Ask(0x03 + matrix, half, 3), {point[0] / 4, point[1] / 4, point[2] / 4}, 12);
    }
}

TEST_F(Dsp1Test, TurnRatesFollowTheEulerAngles) {
    for (int round = 0; round < 200 && !HasFailure(); ++round) {
        // With x within 9000, about 49 degrees, the cosine in the divisor stays above 0.6. The
        // limit on y leaves room for the turn to be added without wrapping past 32767.
        const int z = Coordinate(), x = Coordinate(), y = Between(-25000, 25000);
        const int up = Between(-900, 900), forward = Between(-900, 900), left = Between(-900, 900);
        const double sin = std::sin(Radians(y)), cos = std::cos(Radians(y));
        ExpectNear(Ask(0x14, {z, x, y, up, forward, left}, 3),
                   {z + (up * cos - forward * sin) / std::cos(Radians(x)), x + up * sin + forward * cos,
                    y + left - (up * cos + forward * sin) * std::tan(Radians(x))},
                   4);
    }
}

TEST_F(Dsp1Test, TheGroundIsSeenInPerspective) {
    constexpr int FocusX = 1000, FocusY = -2000, Eye = 400, Screen = 256;
    for (int round = 0; round < 50 && !HasFailure(); ++round) {
        // From 22.5 to 67.5 degrees both sine and cosine stay well away from zero, so the
        // divisions below are harmless.
        const int azimuth = AnyAngle(), zenith = Between(0x1000, 0x3000);
        const double sinA = std::sin(Radians(azimuth)), cosA = std::cos(Radians(azimuth));
        const double sinZ = std::sin(Radians(zenith)), cosZ = std::cos(Radians(zenith));

        // An eye that looks at a point on the ground has it in the middle of the screen.
        ExpectNear(Ask(0x02, {FocusX, FocusY, 0, Eye, Screen, azimuth, zenith}, 4),
                   {0, -Screen * cosZ / sinZ, FocusX, FocusY}, 5);
        EXPECT_EQ(Ask(0x06, {FocusX, FocusY, 0}, 3), (Values{0, 0, 256 * Screen / Eye}));

        const int column = Between(-100, 100), firstLine = Between(-20, 100);
        const auto groundPerPixel = [&](int line) { return Eye * cosZ / (line * sinZ + Screen * cosZ); };
        Ask(0x0A, {firstLine}, 0);
        // One command streams the matrices of successive lines, four words each, without being
        // sent again. A scale of one is 256.
        for (int line = firstLine; line < firstLine + 3; ++line) {
            const double across = 256 * groundPerPixel(line), along = across / cosZ;
            ExpectNear(GetWords(4), {across * cosA, -along * sinA, across * sinA, along * cosA}, along / 30);
        }
        // Eight writes, as many as the bytes of one line's answer, end the stream, so that the
        // command below is taken as a command.
        PutBytes(Values(8, 0x00));

        const double right = column * groundPerPixel(firstLine), nearer = firstLine * groundPerPixel(firstLine) / cosZ;
        // The second coordinate takes right * sinA away here, while the point computed from the
        // matrix below adds it, so the two expectations cannot share one formula.
        ExpectNear(Ask(0x0E, {column, firstLine}, 2),
                   {FocusX + right * cosA - nearer * sinA, FocusY - right * sinA + nearer * cosA}, 9);

        // The point that the line's matrix puts under a pixel is projected back onto that pixel.
        const int x = std::lround(FocusX + right * cosA - nearer * sinA);
        const int y = std::lround(FocusY + right * sinA + nearer * cosA);
        ExpectNear(Ask(0x06, {x, y, 0}, 3), {1.0 * column, 1.0 * firstLine, 256 / groundPerPixel(firstLine)}, 3);
    }
}

TEST_F(Dsp1Test, AViewNearTheHorizontalIsClippedAndShifted) {
    constexpr int Steepest = 0x38C7; // for an eye between 256 and 511 high
    const auto view = [](int zenith) { return Ask(0x02, {0, 0, 300, 0, 4000, 0, zenith}, 4); };
    EXPECT_EQ(view(Steepest - 1)[0], 0);
    for (const int excess : {0x100, 0x400, 0x4000 - Steepest}) {
        // Past the steepest angle the view stays clipped and the picture is shifted instead. An
        // excess of 0x100 is about 1.4 degrees and gives 4000 * tan, about 98 lines.
        const Values clipped = view(Steepest + excess);
        EXPECT_NEAR(clipped[0], 4000 * std::tan(Radians(excess)), 2);
        EXPECT_NEAR(clipped[1], -4000 / std::tan(Radians(Steepest)) / std::cos(Radians(excess)), 4);
        EXPECT_EQ(clipped[3], view(Steepest)[3]);
        EXPECT_NEAR(view(-Steepest - excess)[0], -clipped[0], 2);
    }
}

TEST_F(Dsp1Test, PointsAtTheEyeAreParkedOrLimited) {
    Ask(0x02, {0, 0, 0, 100, 256, 0, 0}, 4);
    EXPECT_EQ(Ask(0x06, {5, 5, 100}, 3), (Values{0, 224, -1}));
    // One unit in front of the eye the scale would be 256 * 256 / 1 = 65536. It is limited to
    // 0xFFFF, which GetWords reads as -1.
    EXPECT_EQ(Ask(0x06, {0, 0, 99}, 3), (Values{0, 0, -1}));

    // Rounding leaves this point 1e-16 in front of the eye, which puts it beyond any integer.
    Ask(0x02, {0, 0, 0, 0, 32767, -32768, 0x4000}, 4);
    EXPECT_EQ(Ask(0x06, {32767, 0, -1}, 3)[0], 0);
}

TEST_F(Dsp1Test, ThePortRecoversFromStrayAccesses) {
    PutBytes({0x80, 0x40, 0xFF});
    EXPECT_EQ(Ask(0x2F, {0}, 1), Values{0x100});

    PutBytes({0x00, 0x11});
    GetBytes(1); // abandons the multiplication
    EXPECT_EQ(Ask(0x2F, {0}, 1), Values{0x100});

    // One of the two answer words stays unread. The count of two bytes outlives the next command,
    // but reading restarts at the front, so the bytes of 0x7FFF return before the idle 0xFF.
    Ask(0x10, {0, 0}, 1);
    Ask(0x01, {0, 0, 0, 0}, 0); // has no answer, so two bytes of the last one come again
    EXPECT_EQ(GetBytes(3), (Values{0xFF, 0x7F, 0xFF}));
}

TEST_F(Dsp1Test, TheDumpEndsWithTheRomOrAtTheNextCommand) {
    const Values rom = Ask(0x1F, {0}, 1024);
    const std::pair<int, int> samples[] = {{33, 0},       {34, 1},       {48, 0x4000},  {49, 0x7FFF},  {60, 1},
                                           {101, 0x7FFF}, {102, 0x7F02}, {228, 0x4040}, {230, 0x41F7}, {245, 0x5A81},
                                           {277, 0x7FFF}, {280, 0x0647}, {342, 0x7FFF}, {405, 0x0324}, {807, 0x6488},
                                           {814, 0},      {815, -1}};
    for (const auto& [word, value] : samples)
        EXPECT_EQ(rom[word], value) << word;
    EXPECT_EQ(GetWords(600), Values(600, -1));

    // The dump is broken off after 3 of its 1024 words. Unlike the short answer in the test above,
    // the rest of it is dropped when the next command arrives.
    Ask(0x37, {0}, 3);
    Ask(0x01, {0, 0, 0, 0}, 0);
    EXPECT_EQ(GetWords(600), Values(600, -1));
}

} // namespace
} // namespace vorlen
