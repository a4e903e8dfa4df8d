// Random scenes, shown by a cartridge and compared pixel for pixel with what they should look like.

#include "scene.h"

#include "base/bits.h"
#include "base/emulator_settings.h"
#include "core/bus/memory_state.h"
#include "core/machine/resets.h"
#include "core/ports/registers.h"
#include "render/renderer.h"
#include "support/machine_test.h"

#include <algorithm>
#include <cstring>
#include <random>

namespace vorlen {
namespace {

using namespace reg;

// One generator serves every draw, and LooksAsItShould seeds it anew for each case, so a failing
// scene comes back on the next run. An added or removed draw changes everything drawn after it in
// that case.
std::mt19937 dice;

u32 Below(u32 limit) { return dice() % limit; }
// A choice that is listed twice is twice as likely. Draws inside the list are all made, whichever
// one is picked.
u32 OneOf(std::initializer_list<u32> choices) { return choices.begin()[Below(choices.size())]; }

// The last register is included. The default limit suits registers of one byte; those that are
// written twice need 0x10000.
void Randomise(Scene& scene, u16 first, u16 last, u32 limit = 0x100) {
    for (u16 address = first; address <= last; ++address)
        scene[address] = Below(limit);
}

/// Every layer on the main screen, with no effect. Tiles are blank, sparse or dense, so that all layers show.
Scene RandomScene(int mode) {
    Scene scene;
    for (size_t block = 0; block < scene.Vram.size(); block += 64) {
        // A quarter of the blocks is blank and a quarter is filled with random bytes; in the other
        // half about one byte in eight is drawn.
        const u32 density = OneOf({0, 1, 1, 8});
        for (size_t offset = block; offset < block + 64; ++offset)
            scene.Vram[offset] = Below(8) < density ? dice() : 0;
    }
    for (u16& colour : scene.Cgram)
        colour = Below(0x8000);
    for (u8& byte : scene.Oam)
        byte = dice();
    scene.FixedColour = {u8(Below(32)), u8(Below(32)), u8(Below(32))};

    Randomise(scene, OBSEL, OBSEL);
    Randomise(scene, BG1SC, BG34NBA);
    // BG1HOFS is left out here because it comes line by line from Bg1Scrolls.
    Randomise(scene, BG1VOFS, BG4VOFS, 0x10000);
    scene[INIDISP] = 15;
    scene[BGMODE] = Below(32) << 3 | mode;
    scene[TM] = 0x1F;

    // The subtraction wraps in 32 bits and is cut to 16, which gives a signed value: a draw of 0
    // is stored as 0xFD44, or -700. A scale of 1 is 256, so the matrix shrinks, magnifies and
    // flips.
    for (const u16 address : {M7A, M7B, M7C, M7D})
        scene[address] = Below(1400) - 700;
    for (const u16 address : {M7X, M7Y})
        scene[address] = Below(1400) - 200;
    u16 scroll = dice();
    for (size_t line = 0; line < scene.Bg1Scrolls.size(); ++line) {
        // About one line in five moves the scroll on by a pixel, so runs of equal lines alternate
        // with changes in mid-screen.
        scene.Bg1Scrolls[line] = scroll += Below(5) == 0;
        scene.MatrixAs[line] = scene[M7A] + line;
    }
    return scene;
}

// The first range takes in WH0 to WH3 as well, so the edges have to be chosen after it. An edge
// may repeat WH0, which gives windows one pixel wide and windows that touch, and a right edge may
// fall left of its partner.
void AddWindows(Scene& scene) {
    Randomise(scene, W12SEL, WOBJLOG);
    Randomise(scene, TMW, TSW);
    for (u16 edge = WH0; edge <= WH3; ++edge)
        scene[edge] = OneOf({0, 255, scene[WH0], Below(256), Below(256), Below(256), Below(256), Below(256)});
}

void AddColourMath(Scene& scene) {
    Randomise(scene, TM, TS);
    // The second draw makes each of the six layer bits set three times in four, while the subtract
    // and half bits stay even.
    scene[CGADSUB] = Below(0x100) | Below(0x40);
    scene[CGWSEL] = Below(4);
}

void AddBoth(Scene& scene) {
    AddWindows(scene);
    AddColourMath(scene);
    // These bits are added after both helpers, since AddWindows fills WOBJSEL and AddColourMath
    // assigns CGWSEL. 0x20 and 0x80 turn on windows 1 and 2 for the colour window; the two CGWSEL
    // fields choose where the screen is black and where maths is off.
    scene[WOBJSEL] |= OneOf({0, 0x20, 0x80, 0xA0, 0xA0});
    scene[CGWSEL] |= OneOf({0, 1, 2, 2, 3}) << 6 | OneOf({0, 1, 1, 2, 2, 3}) << 4;
}

void AddMode7Options(Scene& scene) {
    AddWindows(scene);
    Randomise(scene, M7SEL, M7SEL);
    scene[TM] = 0x10 | OneOf({1, 2, 3});
    // BG2 exists in mode 7 only with the 0x40 bit of SETINI, so the two are switched on together.
    scene[SETINI] = scene[TM] & 2 ? 0x40 : 0;
}

/// The table's entries keep the layer's own fine scroll, and the table is read within its 64 columns.
void KeepOffsetsOnTheTileGrid(Scene& scene) {
    const int fine = scene[BG2HOFS] % 8;
    // A scroll below 256 starts in one of the first 32 columns, which leaves the columns across
    // the screen short of the 64th.
    scene[BG3HOFS] %= 256;
    for (u16& scroll : scene.Bg1Scrolls)
        scroll = (scroll & ~7) | fine;
    // In mode 4 an entry brings its own fine scroll, so the low three bits of all entries are made
    // equal to the layer's.
    if (scene[BGMODE] % 8 == 4)
        for (u32 offset = 0; offset < 0x2000; offset += 2) {
            // BG3SC counts in steps of 2048 bytes above its two size bits: 0x50 gives 20 * 2048 =
            // 0xA000, which is word $5000. The mask wraps a table that runs past the end of video
            // memory.
            u8& low = scene.Vram[((scene[BG3SC] >> 2) * 2048 + offset) & 0xFFFF];
            low = (low & ~7) | fine;
        }
}

/// A block that a window cuts shows the first pixel that remains of it, so the windows are kept to whole blocks.
void AddMosaic(Scene& scene) {
    AddBoth(scene);
    const u32 size = 2 + Below(15);
    scene[MOSAIC] = (size - 1) << 4 | 3 | Below(16);
    // Left edges have even addresses and get a multiple of the block size; right edges have odd
    // ones and get the pixel before a multiple. With size 16 they are 16 to 240 and 15 to 239.
    for (u16 edge = WH0; edge <= WH3; ++edge)
        scene[edge] = (1 + Below(255 / size)) * size - edge % 2;
}

void Nothing(Scene&) {}

struct Case {
    // It becomes part of the test's name, so it must be unique and made of letters and digits.
    const char* Name;
    std::string_view Modes; ///< a scene for each digit
    // Runs on the finished random scene and before InitRenderer, so it may change emulatorSettings
    // too.
    void (*Adjust)(Scene&);
};

// Offsets per tile are left out of the windowed cases, since a span's first piece has a rule of its own.
const Case Cases[] = {
    {"Layers", "0011133567", Nothing},
    {"OffsetPerTile", "22224444", KeepOffsetsOnTheTileGrid},
    {"Windows", "0000113356", AddWindows},
    {"ColourMath", "00011113335577", AddColourMath},
    {"ColourWindow", "00001111113357", AddBoth},
    {"Mode7", "777777777777", AddMode7Options},
    {"ExtBgWithHalfMath", "777777",
     [](Scene& scene) {
         scene[SETINI] = 0x40;
         scene[TM] = OneOf({0x12, 0x13});
         scene[CGADSUB] = OneOf({0x41, 0xC1, 0x42});
     }},
    {"Mosaic", "01123456", AddMosaic},
    {"Interlace", "556",
     [](Scene& scene) {
         AddBoth(scene);
         scene[SETINI] = OneOf({1, 5});
     }},
    {"InterlacedMosaic", "56",
     [](Scene& scene) {
         scene[SETINI] = 1;
         scene[MOSAIC] = (1 + Below(15)) << 4 | 1;
     }},
    {"CrowdedSprites", "11111111",
     [](Scene& scene) {
         scene[TM] = 0x10;
         scene[OAMADDL] = Below(256);
         scene[OAMADDH] = OneOf({0, 0x80});
         for (int sprite = 0; sprite < 128; ++sprite) {
             scene.Oam[4 * sprite] = OneOf({0, 248, Below(256), Below(256), Below(256)});
             // Rows -20 to 19 wrap to bytes 236 to 255 and 0 to 19, which packs all 128 sprites
             // around the top of the screen, where the limits per line count.
             scene.Oam[4 * sprite + 1] = Below(40) - 20;
         }
     }},
    {"BlackBackColour", "1133111",
     [](Scene& scene) {
         AddBoth(scene);
         scene.Cgram[0] = 0;
         scene[CGADSUB] = 0x20 | Below(0x20);
     }},
    {"BrightnessAndOverscan", "0137",
     [](Scene& scene) {
         AddColourMath(scene);
         scene[INIDISP] = Below(15);
         scene[SETINI] = 4;
     }},
    {"PseudoHiRes", "0113",
     [](Scene& scene) {
         AddColourMath(scene);
         scene[TM] |= 0x11;
         scene[CGADSUB] = 0x3F;
         scene[SETINI] = 8;
     }},
    {"WithoutHiRes", "5566",
     [](Scene& scene) {
         emulatorSettings.SupportHiRes = false;
         AddColourMath(scene);
         scene[MOSAIC] = 0x31;
         scene[SETINI] = 1;
     }},
    {"WithoutWindows", "013",
     [](Scene& scene) {
         emulatorSettings.DisableGraphicWindows = true;
         AddBoth(scene);
         // With bit 6 gone, the field for the black area keeps only 0 and 2: a 1 becomes 0 and a 3
         // becomes 2.
         scene[CGWSEL] &= 0xBF;
     }},
    {"WithoutTransparency", "0113577",
     [](Scene& scene) {
         emulatorSettings.Transparency = false;
         AddWindows(scene);
         AddColourMath(scene);
     }},
    {"EightBit", "0135567",
     [](Scene& scene) {
         emulatorSettings.Transparency = emulatorSettings.SixteenBit = false;
         AddWindows(scene);
         AddColourMath(scene);
         scene[TM] |= 0x11;
     }},
};

class SceneTest : public MachineTest, public testing::WithParamInterface<Case> {
protected:
    /// Lays the scene out where scene.s looks for it.
    static void PutInCartridge(const Scene& scene) {
        // Video memory fills 0x8000 to 0x17FFF, and the rest follows it: colours at 0, sprites at
        // 0x200, register writes at 0x600, line tables at 0x1000 and 0x2000. The offsets must
        // agree with scene.s.
        u8* const bank3 = &memoryState.Rom[0x18000];
        std::ranges::copy(scene.Vram, &memoryState.Rom[0x8000]);
        std::memcpy(bank3, scene.Cgram.data(), sizeof scene.Cgram);
        std::ranges::copy(scene.Oam, bank3 + 0x200);

        u8* next = bank3 + 0x600;
        const auto write = [&](u16 address, u8 value) {
            *next++ = LowByte(address);
            *next++ = value;
        };
        for (u16 address = SETINI; address >= INIDISP; --address) {
            // These are data ports: a write would alter the memory that the scene has filled
            // instead of setting a register.
            if (address == OAMDATA || address == VMDATAL || address == VMDATAH || address == CGDATA)
                continue;
            write(address, LowByte(scene[address]));
            if ((address >= BG1HOFS && address <= BG4VOFS) || (address >= M7A && address <= M7Y))
                write(address, HighByte(scene[address]));
        }
        // The top three bits say which component a write sets, so the fixed colour takes three
        // writes.
        write(COLDATA, 0x20 | scene.FixedColour.Red);
        write(COLDATA, 0x40 | scene.FixedColour.Green);
        write(COLDATA, 0x80 | scene.FixedColour.Blue);
        // Ends the list; the registers in it go no higher than 0x33.
        write(0xFF, 0);

        PutHdmaTable(bank3 + 0x1000, scene.Bg1Scrolls);
        PutHdmaTable(bank3 + 0x2000, scene.MatrixAs);
    }

    // Each entry lasts one line and holds a word, low byte first; a count of zero ends the table.
    // 239 values take 718 bytes, which fits between the two tables.
    static void PutHdmaTable(u8* table, std::span<const u16> values) {
        for (const u16 value : values)
            table = std::ranges::copy(std::array{u8{1}, LowByte(value), HighByte(value)}, table).out;
        *table = 0;
    }

    // The sizes come first because the pixels are indexed by the expected width. A failure leaves
    // only this function, so the caller goes on to the next scene.
    void ExpectFrame(const Picture& expected) {
        ASSERT_EQ(testHost.LastFrame.Width, expected.Width);
        ASSERT_EQ(testHost.LastFrame.Height, expected.Height);
        for (int y = 0; y < expected.Height; ++y) {
            for (int x = 0; x < expected.Width; ++x) {
                if (const u16 pixel = expected.Pixels[y * expected.Width + x]; testHost.Pixel(x, y) != pixel)
                    FAIL() << "at " << x << ", " << y << ": " << std::hex << testHost.Pixel(x, y) << ", not " << pixel;
            }
        }
    }
};

TEST_P(SceneTest, LooksAsItShould) {
    LoadTestRom("scene");
    // The seed is the number of scenes, so adding a mode to a case changes all its scenes.
    dice.seed(GetParam().Modes.size());
    int count = 0;
    for (const char mode : GetParam().Modes) {
        SCOPED_TRACE(testing::Message() << "scene " << count << ", mode " << mode);
        // The seven layouts take turns: scene 7 has the layout of scene 0 again.
        const auto layout = static_cast<PixelLayout>(count++ % 7);
        Scene scene = RandomScene(mode - '0');
        GetParam().Adjust(scene);

        SelectPixelFormat(layout);
        InitRenderer();
        PutInCartridge(scene);
        // The reset makes the program start over with the data that has just replaced the last
        // scene's; only the last of the five frames is compared.
        HardResetMachine();
        RunFrames(5);
        ExpectFrame(ExpectedPicture(scene, layout));
    }
}

INSTANTIATE_TEST_SUITE_P(Render, SceneTest, testing::ValuesIn(Cases), [](auto test) { return test.param.Name; });

} // namespace
} // namespace vorlen
