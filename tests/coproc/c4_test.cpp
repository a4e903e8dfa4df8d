/*
 * Works the chip of a cartridge through the bus and compares the numbers, tables and pictures it
 * leaves in memory with results computed independently or written out by hand. A test puts its
 * data in the window from 0x6000 or in work RAM, Run fills the registers and gives the command,
 * and the results are read back at once, with no waiting. Registers and memory keep their contents
 * from one run to the next, and some tests count on that. Random input comes from a default-seeded
 * generator, so a failure repeats.
 */
#include "base/diagnostics.h"
#include "base/emulator_settings.h"
#include "coproc/chip_test.h"
#include "core/machine/resets.h"

#include <cmath>
#include <numbers>
#include <numeric>

namespace vorlen {
namespace {

constexpr double Turn = 2 * std::numbers::pi;

class C4Test : public ChipTest {
protected:
    C4Test() { LoadProgram({}, {.Title = "MEGAMAN X TEST", .CartridgeType = 0xF3}); }

    /// Fills the three-byte registers from the first on, and runs a command.
    static void Run(u8 command, u8 mode, const std::vector<int>& registers = {}) {
        for (size_t i = 0; i < registers.size(); ++i)
            PutNumber(0x7F80 + 3 * i, registers[i], 3);
        // The command byte at 0x7F4F goes last because writing it sets the chip to work; registers
        // and mode have to be in place by then. Registers beyond the given list keep what they
        // held.
        Put(0x7F4D, {mode, 0, command});
    }

    static int Word(int number) { return static_cast<s16>(ReadBusWord(0x7F80 + 3 * number)); }
    // Moves bit 23 to the sign bit and back, so 0xFFFFFF reads as -1.
    static int Long(int number) { return static_cast<s32>(GetNumber(0x7F80 + 3 * number, 3) << 8) >> 8; }

    /// A pixel of a picture made of tiles.
    static int Pixel(u32 start, int planes, int tilesAcross, int x, int y) {
        // A tile takes 8 bytes a plane. With 4 planes and 4 tiles across, (9, 10) is in row 2 of
        // tile 5: 5 * 32 + 2 * 2 = 164 bytes on. Planes 0 and 1 share a pair of bytes, planes 2
        // and 3 the pair 16 bytes later, and the leftmost pixel is the high bit.
        const u32 row = start + (y / 8 * tilesAcross + x / 8) * 8 * planes + y % 8 * 2;
        int colour = 0;
        for (int plane = 0; plane < planes; ++plane)
            colour |= Bit(PeekBusByte(row + plane / 2 * 16 + plane % 2), 7 - x % 8) << plane;
        return colour;
    }

    /// Gives the chip a picture in which no pixel is blank, and returns it a byte a pixel.
    Bytes PutPicture(int pixelCount) {
        Bytes pixels(pixelCount);
        std::ranges::generate(pixels, [&] { return Between(1, 15); });
        for (int i = 0; i < pixelCount; i += 2)
            WriteBusByte(pixels[i] | pixels[i + 1] << 4, 0x6600 + i / 2);
        Put(0x6000, Bytes(0x600, 0xFF));
        return pixels;
    }

    static void ExpectPicture(int planes, int width, int height, const std::function<int(int, int)>& expected) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                ASSERT_EQ(Pixel(planes == 2 ? 0x6300 : 0x6000, planes, width / 8, x, y), expected(x, y))
                    << x << ", " << y;
    }
};

TEST_F(C4Test, VectorCommandsAgreeWithTheMathsLibrary) {
    for (int i = 0; i < 500; ++i) {
        const int x = Between(-20000, 20000), y = Between(-20000, 20000), length = Between(-9000, 9000);
        Run(0x0D, 2, {x, y, length});
        EXPECT_NEAR(Word(3), 0.98 * length * std::cos(std::atan2(y, x)), 1);
        EXPECT_NEAR(Word(4), 0.99 * length * std::sin(std::atan2(y, x)), 1);
        Run(0x1F, 2, {x, y});
        // The remainder folds the difference into -256 to 256, so that 511 against -1 counts as
        // equal and not as 512 apart.
        EXPECT_NEAR(std::remainder(Word(2) - std::atan2(y, x) / Turn * 512, 512), 0, 1.001);
        Run(0x15, 2, {x, y});
        EXPECT_EQ(Word(0), static_cast<int>(std::hypot(x, y)));

        const int angle = Between(0, 2000), radius = Between(0, 16000);
        const double across = radius * std::cos(angle * Turn / 512), down = radius * std::sin(angle * Turn / 512);
        Run(0x10, 2, {angle, radius});
        EXPECT_NEAR(Long(2), across, 1.5);
        EXPECT_NEAR(Long(3), down * 63 / 64, 2);
        Run(0x13, 2, {angle, radius});
        EXPECT_NEAR(Long(2) / 256.0, across, 0.51);
        EXPECT_NEAR(Long(3) / 256.0, down, 0.51);
    }
}

TEST_F(C4Test, IntegerCommandsAndCornerCases) {
    // Result also sets how many bytes are compared. The -1s given to 0D fill registers 3 and 4
    // beforehand: their low words become 0, while the byte between, at 0x7F8B, stays 0xFF. For 1F,
    // (1, -1) gives 0x1C1, one step past the exact 448. Command 25 is signed: 0x123456 * -2 is
    // -0x2468AC, whose low 24 bits are 0xDB9754.
    const struct {
        u8 Command, Mode;
        std::vector<int> Arguments;
        u32 Address;
        Bytes Result;
    } cases[] = {
        {0x05, 2, {0x0300 << 8, 0x10}, 0x7F80, {0x00, 0x30}},
        {0x05, 2, {0x1234 << 8, 0}, 0x7F80, {0, 0}},
        {0x0D, 2, {0, 0, 100, -1, -1}, 0x7F89, {0, 0, 0xFF, 0, 0}},
        {0x1F, 2, {0, 5}, 0x7F86, {0x80, 0}},
        {0x1F, 2, {0, 0}, 0x7F86, {0x80, 1}},
        {0x1F, 2, {1, -1}, 0x7F86, {0xC1, 1}},
        {0x10, 2, {0, 0x8000}, 0x7F86, {0xFF, 0x7F, 0, 0, 0, 0}},
        {0x25, 2, {0x123456, 0xFFFFFE}, 0x7F80, {0x54, 0x97, 0xDB}},
        {0x54, 14, {-0x654321}, 0x7F83, {0x41, 0x4A, 0xA4, 0x09, 0x0E, 0x28}},
        {0x3C, 14, {}, 0x7F80, {0x0F}},
        {0x00, 14, {}, 0x7F80, {0x00}},
        {0x89, 14, {}, 0x7F80, {0x36, 0x43, 0x05}},
        {0x5C, 14, {}, 0x6000, {0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0x00, 0x00, 0x00, 0xFF,
                                0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0x80, 0xFF, 0xFF, 0x7F,
                                0x00, 0x80, 0x00, 0xFF, 0x7F, 0x00, 0xFF, 0x7F, 0xFF, 0x7F, 0xFF, 0xFF,
                                0x00, 0x00, 0x01, 0xFF, 0xFF, 0xFE, 0x00, 0x01, 0x00, 0xFF, 0xFE, 0x00}},
    };
    for (const auto& test : cases) {
        Run(test.Command, test.Mode, test.Arguments);
        EXPECT_EQ(Get(test.Address, test.Result.size()), test.Result) << "case " << &test - cases;
    }

    const Bytes bytes = RandomBytes(0x801);
    Put(0x6000, bytes);
    Run(0x40, 14);
    EXPECT_EQ(ReadBusWord(0x7F80), static_cast<u16>(std::accumulate(bytes.begin(), bytes.end() - 1, 0)));
    SoftResetMachine();
    EXPECT_EQ(Get(0x6000, 0x2000), Bytes(0x2000));
}

TEST_F(C4Test, TheLoadRunsOnThroughMemoryAndStopsAtTheEndsOfBoth) {
    // Source, length and destination lie end to end from 0x7F40, in three, two and two bytes.
    // Writing 0x7F47 starts the copy, so it comes last.
    const auto load = [](u32 source, u16 length, u16 destination) {
        PutNumber(0x7F40, source, 3);
        PutNumber(0x7F43, length | destination << 16, 4);
        Put(0x7F47, {0});
    };
    const Bytes bytes = RandomBytes(8);
    std::ranges::copy(bytes, &memoryState.Rom[0xFFFC]);
    load(0x01FFFC, 8, 0x6100);
    EXPECT_EQ(Get(0x6100, 8), bytes);
    // Four bytes fit before the window ends at 0x7FFF. The rest are dropped and do not wrap round
    // to 0x6000.
    load(0x01FFFC, 0xFFFF, 0x7FFC);
    EXPECT_EQ(Get(0x7FFC, 4), Slice(bytes, 0, 4));
    EXPECT_EQ(ReadBusWord(0x6000), 0);
    // Two bytes are left before the source ends, and zeros follow them. The fifth byte is still
    // that of the first load, as the length is 4.
    load(0x7FFFFE, 4, 0x6100);
    EXPECT_EQ(Get(0x6100, 5), (Bytes{0x55, 0x55, 0, 0, bytes[4]}));
}

TEST_F(C4Test, BuildsTheSpriteTableByPriorityWithFlipsAndClipping) {
    Put(0x7E1000, {0});
    Put(0x7E1FFA, {3, 0x20, 4, 2, 1, /**/ 0x00, 0, 125, 2, /**/ 0x40, 0xF8, 124, 3}); // it crosses a block
    Put(0x6000, Bytes(0x220, 0xFF));
    Put(0x6220, {0xEC, 0x00, 0x10, 0x02, 0x00, 0x50, 0x01, 0x00, 0x10, 0x7E}); // no pieces, left of the screen
    Put(0x6230, {0x64, 0x01, 0x64, 0x02, 0x30, 0x60, 0x40, 0xFA, 0x1F, 0x7E}); // in front, mirrored
    Put(0x6240, {0x00, 0x01, 0x00, 0x02, 0x20, 0x70, 0x00, 0x00, 0x38, 0x00}); // its list leads nowhere
    Put(0x6620, {3, 0x00, 0x01, 0x00, 0x02, 0, 2});
    Run(0x00, 0);
    EXPECT_EQ(Get(0x6004, 20), (Bytes{0xFF, 0xFF, 0xFF, 0xFF, /**/ 80, 102,  0x61,      0x70, /**/ 100, 224,
                                      0x63, 0x30, 0xEC, 16,   0x50,    0x01, /**/ 0xFF, 0xE0, 0xFF,     0xFF}));
    EXPECT_EQ(Get(0x6200, 2), (Bytes{0b00'10'11'11, 0xFF}));

    // Entry 127 is the last, so one piece is written and the byte after the table, at 0x6200,
    // stays 0xAA.
    Put(0x6626, {127});
    Put(0x6200, {0xAA});
    Run(0x00, 0);
    EXPECT_EQ(Get(0x61FC, 5), (Bytes{80, 102, 0x61, 0x70, 0xAA}));
}

TEST_F(C4Test, ScalesAndRotatesAPictureAboutItsCentre) {
    const Bytes pixels = PutPicture(32 * 32);
    const auto source = [&](int x, int y) { return x >= 0 && x < 32 && y >= 0 && y < 32 ? pixels[32 * y + x] : 0; };
    const auto run = [](u8 mode, int angle, int scaleX, int scaleY) {
        Run(0x00, mode, {angle, 16, 16, 32, 32, scaleX, scaleY});
    };
    run(3, 0, 0x1000, 0x1000);
    ExpectPicture(4, 32, 32, source);
    run(7, 0, 0x1000, 0x1000);
    ExpectPicture(4, 48, 32, source);
    // Scales are steps through the source, 0x1000 being 1, so 0x2000 halves the width and 0x0800
    // doubles the height. The centre stays put: 2 * 16 - 16 = 16.
    run(3, 0, 0x2000, 0x0800);
    ExpectPicture(4, 32, 32, [&](int x, int y) { return source(2 * x - 16, 8 + y / 2); });
    run(3, 128, 0x1000, 0x1000);
    ExpectPicture(4, 32, 32, [&](int x, int y) { return source(32 - y, x); });
    run(3, 256, 0x1000, 0x1000);
    ExpectPicture(4, 32, 32, [&](int x, int y) { return source(32 - x, 32 - y); });
    run(3, 384, 0x1000, 0x1000);
    ExpectPicture(4, 32, 32, [&](int x, int y) { return source(y, 32 - x); });

    run(3, 40, 0x1000, 0x1000);
    const double sine = std::sin(40 * Turn / 512), cosine = std::cos(40 * Turn / 512);
    ExpectPicture(4, 32, 32, [&](int x, int y) {
        const double u = 16 + (x - 16) * cosine - (y - 16) * sine, v = 16 + (x - 16) * sine + (y - 16) * cosine;
        // The chip's arithmetic may land on either side of a whole number, so close to one the
        // pixel is compared with itself, which leaves it unchecked.
        const bool tooCloseToCall = std::abs(u - std::round(u)) < 0.01 || std::abs(v - std::round(v)) < 0.01;
        return tooCloseToCall ? Pixel(0x6000, 4, 4, x, y) : source(std::floor(u), std::floor(v));
    });
}

TEST_F(C4Test, DisintegrationSpreadsThePixels) {
    const Bytes pixels = PutPicture(32 * 16);
    Run(0x00, 0x0B, {16, 8, 0x100, 32, 16, 0x100});
    ExpectPicture(4, 32, 16, [&](int x, int y) { return pixels[32 * y + x]; });
    // Pixels move away from (16, 8) without growing, and the gaps are blank. At factors of 2 and
    // 4, pixel (9, 7) lands on (2, 4): 8 + 2 / 2 = 9 and 6 + 4 / 4 = 7.
    Run(0x00, 0x0B, {16, 8, 0x200, 32, 16, 0x400});
    ExpectPicture(4, 32, 16, [&](int x, int y) { return x % 2 || y % 4 ? 0 : pixels[32 * (6 + y / 4) + 8 + x / 2]; });
}

TEST_F(C4Test, TheWaveShiftsEachPairOfColumns) {
    Bytes heights(128);
    std::ranges::generate(heights, [&] { return Between(-30, 30); });
    Put(0x6000, RandomBytes(0xA20)); // the old canvas, and a tile of pattern
    Put(0x6B00, heights);
    Run(0x00, 0x0C, {0, 100});
    ExpectPicture(4, 128, 40, [&](int x, int y) {
        int colour = 0;
        for (const int half : {0, 1}) {
            // In a tile, planes 0 and 1 use four heights and planes 2 and 3 the next four, one
            // height for two columns. At x = 10 the indexes are 100 + 8 + 1 = 109 and 113; past
            // 127 they wrap to 0.
            const int depth = y - 16 - static_cast<s8>(heights[(100 + x / 8 * 8 + half * 4 + x % 8 / 2) % 128]);
            colour |= (depth < 0 ? 0 : depth < 8 ? Pixel(0x6A00, 4, 1, x % 8, depth) : 0b1010) & 3 << 2 * half;
        }
        return colour;
    });
}

TEST_F(C4Test, TransformsByTheProductOfThreeRotations) {
    for (int i = 0; i < 200; ++i) {
        const int x = Between(-999, 999), y = Between(-999, 999), z = Between(-999, 999), scale = Between(-999, 999);
        const Bytes angles = RandomBytes(3);
        Run(0x2D, 2, {x * 256, y * 256, z * 256, angles[0] | angles[1] << 8 | angles[2] << 16, 0x1000, scale * 256});

        // The sines are negated because the chip turns the opposite way to the formula below,
        // which rotates about x, then y, then z.
        const auto sine = [&](int axis) { return -std::sin(angles[axis] * Turn / 128); };
        const auto cosine = [&](int axis) { return std::cos(angles[axis] * Turn / 128); };
        const double sx = sine(0), sy = sine(1), sz = sine(2), cx = cosine(0), cy = cosine(1), cz = cosine(2);
        EXPECT_NEAR(Word(0),
                    scale / 256.0 * (cz * cy * x + (cz * sy * sx - sz * cx) * y + (cz * sy * cx + sz * sx) * z), 1.01);
        EXPECT_NEAR(Word(1),
                    scale / 256.0 * (sz * cy * x + (sz * sy * sx + cz * cx) * y + (sz * sy * cx - cz * sx) * z), 1.01);
    }
}

TEST_F(C4Test, ProjectsPointsAndStepsBetweenThem) {
    const int points[][3] = {{50, 50, 0}, {21, 11, 298}, {-7, 21, 298}};
    for (int i = 0; i < 9; ++i)
        PutNumber(0x6001 + 16 * (i / 3) + 4 * (i % 3), points[i / 3][i % 3], 2);
    Put(0x6B00, {3, 0, /**/ 0, 1, /**/ 0, 2, /**/ 1, 1});
    Run(0x00, 5, {3, 0, 0, 0, 144});

    const auto words = [](u32 address, std::vector<int> offsets) {
        for (int& offset : offsets)
            offset = static_cast<s16>(ReadBusWord(address + offset));
        return offsets;
    };
    EXPECT_EQ(words(0x6000, {1, 5, 17, 21, 33, 37}), (std::vector{128, 80, 138, 85, 125, 90}));
    // A line becomes eight bytes: the number of points, then the x and y steps in 256ths. From
    // (128, 80) to (138, 85) the longer side is 10, so 11 points with steps of 256 and 5 * 256 /
    // 10 = 128. To (125, 90) the x step is -768 / 10, cut to -76. A line of no length has one
    // point.
    EXPECT_EQ(words(0x6600, {0, 2, 5, 8, 10, 13, 16, 18, 21}), (std::vector{11, 256, 128, 11, -76, 256, 1, 0, 0}));

    Put(0x6B00, {0});
    Run(0x00, 5, {0});
    EXPECT_EQ(words(0x6608, {0, 2, 5}), (std::vector{23, 96, 64}));
}

TEST_F(C4Test, DrawsAWireframeInsideItsBitmap) {
    // Three points, high byte first, and the lines: one that leaves on the left, and one that goes on from its end.
    Put(0x7E2000, {0xFF, 0x00, 0, 0, 0, 0, /**/ 0, 20, 0, 0, 0, 0, /**/ 0, 60, 0, 40, 0, 0});
    Put(0x7E3000, {0x20, 0x00, 0x20, 0x06, 1, /**/ 0xFF, 0xFF, 0x20, 0x0C, 2});
    Put(0x6300, Bytes(0x900, 0xFF));
    Put(0x6295, {2});
    // The scale of 128 halves the coordinates, and 48 is added: 20 gives 58, 60 gives 78, and -256
    // gives -80, off the left edge, where the line is cut. The joint at (58, 48) has the second
    // line's colour.
    const auto wires = [](int x, int y) {
        return x >= 58 && x <= 78 && x - y == 10 ? 2 : x > 0 && x < 58 && y == 48 ? 1 : 0;
    };
    Run(0x01, 8, {0x7E3000, 0, 0, 0, 0, 128 << 8});
    ExpectPicture(2, 96, 96, wires);

    // Mode 8 adds to the bitmap. The list may begin with a line that goes on from the record before.
    Put(0x7E3009, {3});
    Put(0x6295, {1});
    // Starts at the second record, whose 0xFFFF stands for the end point of the record before it.
    // Registers 1 to 5 are not rewritten, so this run relies on the scale set by the last one.
    Run(0x00, 8, {0x7E3005});
    ExpectPicture(2, 96, 96, [&](int x, int y) { return wires(x, y) == 2 ? 3 : wires(x, y); });
}

TEST_F(C4Test, TrapezoidEdgesFollowTheirTangentsAndAreClipped) {
    Run(0x22, 2, {1000, 500, 1100, 510, -50, 30, 20 << 8});
    for (int line = 0; line < 225; ++line) {
        const auto edge = [&](int start, int angle) {
            return std::clamp(start + (line - 10) * std::tan(angle * Turn / 512), 0.0, 255.0);
        };
        EXPECT_NEAR(ReadBusByte(0x6800 + line), line < 10 ? 1 : edge(100, -50), line < 10 ? 0 : 1.02) << line;
        EXPECT_NEAR(ReadBusByte(0x6900 + line), line < 10 ? 0 : edge(120, 30), line < 10 ? 0 : 1.02) << line;
    }
    Run(0x22, 2, {0, 0, 300, 0, 128, 0, 0});
    EXPECT_EQ(Get(0x6800, 2, 0x100), (Bytes{255, 254}));
    // Sets three registers and keeps the angles and width of the run before. The edges now lie off
    // the left side, so the span is 1 to 0, as empty as the 255 to 254 off the right.
    Run(0x22, 2, {300, 0, 0});
    EXPECT_EQ(Get(0x6800, 2, 0x100), (Bytes{1, 0}));
}

TEST_F(C4Test, ReportsWhatItDidNotExpect) {
    diagnosticsFile = std::fopen("lines.txt", "w");
    Run(0x25, 3);
    Run(0x77, 2);
    Run(0x00, 1);
    // Switched on after the commands, to keep their register writes out of the expected lines. A
    // word read is traced as two bytes.
    emulatorSettings.BgLayering = true;
    WriteBusByte(0xAB, 0x806001);
    ReadBusWord(0x6000);
    std::fclose(std::exchange(diagnosticsFile, nullptr));
    EXPECT_EQ(folder.ReadText("lines.txt"), "25 Multiply!\n$7f4d=03, expected 02 for command 25 03\n"
                                            "Unknown C4 command (77)\nUnknown C4 sprite command (01)\n"
                                            "ab to 6001\n00 from 6000\nab from 6001\n");
}

TEST_F(C4Test, TheLayeringSwitchTracesTheRegistersOnStandardOutputByItself) {
    const auto quiet = std::exchange(diagnosticsFile, nullptr);
    testing::internal::CaptureStdout();
    WriteBusByte(0x12, 0x6001);
    emulatorSettings.BgLayering = true;
    WriteBusByte(0xAB, 0x806001);
    ReadBusWord(0x6000);
    Run(0x25, 3); // the command's own lines are diagnostics, and stay unprinted
    emulatorSettings.BgLayering = false;
    ReadBusByte(0x6001);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "ab to 6001\n00 from 6000\nab from 6001\n03 to 7f4d\n00 to 7f4e\n25 to 7f4f\n");
    diagnosticsFile = quiet;
}

TEST_F(C4Test, AnInvalidTangentIsReportedOnStandardError) {
    diagnosticsFile = std::fopen("lines.txt", "w");
    testing::internal::CaptureStderr();
    Run(0x22, 2, {0, 0, 0, 0, 384, 128});
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "22 Trapezoid: Invalid tangent! angle1=384\n22 Trapezoid: Invalid tangent! angle2=128\n");
    std::fclose(std::exchange(diagnosticsFile, nullptr));
    EXPECT_EQ(folder.ReadText("lines.txt"), "");
}

TEST_F(C4Test, NoPageOfArgumentsReachesOutsideThePage) {
    std::ranges::copy(RandomBytes(0x20000), memoryState.Ram.begin());
    const Bytes ram = memoryState.Ram;
    for (int round = 0; round < 12; ++round)
        for (const int operation : {0x0000, 0x0003, 0x0005, 0x0007, 0x000B, 0x000C, 0x0108, 0x0502, 0x0D02, 0x1002,
                                    0x1302, 0x1502, 0x1F02, 0x2202, 0x2502, 0x2D02, 0x540E}) {
            // Three rounds fill the page with one extreme value, the others with random bytes. It
            // is copied in directly because sending it over the bus would also write the command
            // and load registers and set them off.
            const Bytes page = round < 3 ? Bytes(0x2000, "\xFF\x7F\x80"[round]) : RandomBytes(0x2000);
            std::ranges::copy(page, memoryState.C4Page.begin());
            Run(HighByte(operation), LowByte(operation));
            Put(0x7F47, {0});
        }
    EXPECT_EQ(memoryState.Ram, ram);
    EXPECT_EQ(memoryState.EmptyPage, decltype(memoryState.EmptyPage){}); // its neighbour
}

} // namespace
} // namespace vorlen
