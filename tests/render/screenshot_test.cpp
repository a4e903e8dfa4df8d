/*
 * Checks screenshots by decoding the PNG data again and comparing sizes and colours. One test goes
 * the whole way, from the setting that asks for a picture through a drawn frame to a numbered
 * file; another hands made-up frames straight to the encoder; the last provokes a write error. The
 * tests share the picture unit fixture and the global settings, which have to be set before the
 * frame is drawn or encoded.
 */
#include "cart/capture/screenshot.h"

#include "base/file_io.h"
#include "base/game_files.h"
#include "base/overlay_message.h"
#include "picture_test.h"

#include <algorithm>
#include <png.h>

namespace vorlen {
namespace {

using namespace reg;
using Size = std::pair<int, int>;

struct Decoded {
    Size Sides;
    bool Indexed = false;
    std::vector<Colour> Pixels;
};

Decoded Decode(std::span<const u8> file) {
    png_image image{.version = PNG_IMAGE_VERSION};
    EXPECT_TRUE(png_image_begin_read_from_memory(&image, file.data(), file.size()));
    // The format has to be looked at before RGB is requested below, since that overwrites it. The
    // pixels then arrive as packed triples, straight into the Colour array.
    Decoded decoded{{image.width, image.height}, (image.format & PNG_FORMAT_FLAG_COLORMAP) != 0};
    decoded.Pixels.resize(image.width * image.height);
    image.format = PNG_FORMAT_RGB;
    EXPECT_TRUE(png_image_finish_read(&image, nullptr, decoded.Pixels.data(), 0, nullptr));
    return decoded;
}

using ScreenshotTest = PictureTest;

TEST_F(ScreenshotTest, SavesNumberedFilesWithoutTheOverlay) {
    // No layer is shown, so colour 0 fills the screen and any overlay pixel would lower the count
    // below.
    SetColour(0, 31 | 16 << 5 | 1 << 10);
    SetOverlayMessage("not in the file");
    for (const bool sixteenBit : {true, false}) {
        emulatorSettings.Transparency = emulatorSettings.SixteenBit = sixteenBit;
        InitRenderer();
        // Asked for beforehand, while the number is still free.
        const std::string path = NextFreeNumberedFileName(".png").value();
        emulatorSettings.TakeScreenshot = true;
        DrawFrame();
        EXPECT_FALSE(emulatorSettings.TakeScreenshot);

        const Decoded image = Decode(ReadWholeFile(path).value());
        EXPECT_EQ(image.Indexed, !sixteenBit);
        const Colour colour = sixteenBit ? Colour{255, 132, 8} : Colour{254, 131, 8};
        EXPECT_EQ(std::ranges::count(image.Pixels, colour), 256 * 224);
    }
}

TEST_F(ScreenshotTest, DoublesTheSidesThatTheScaleAsksFor) {
    struct Row {
        ScreenshotScale Scale;
        Size Frame;
        Size File;
    };
    const Row rows[] = {
        {ScreenshotAsDrawn, {512, 224}, {512, 224}}, {ScreenshotSquare, {256, 239}, {256, 239}},
        {ScreenshotSquare, {512, 224}, {512, 448}},  {ScreenshotSquare, {256, 478}, {512, 478}},
        {ScreenshotDouble, {256, 224}, {512, 448}},  {ScreenshotDouble, {512, 448}, {512, 448}},
    };
    // Wider than the 1024 bytes of the longest row, so that a reader that ignores the pitch fails.
    constexpr int Pitch = 1040;
    for (const Row& row : rows) {
        const auto [width, height] = row.Frame;
        std::vector<u8> bytes(Pitch * height);
        bytes[(height - 1) * Pitch + 2 * (width - 1)] = 0x1F; // a blue corner
        emulatorSettings.ScreenshotScale = row.Scale;

        const Decoded image = Decode(EncodeScreenshot({bytes, Pitch, width, height}).value());
        EXPECT_EQ(image.Sides, row.File);
        EXPECT_EQ(image.Pixels.back(), (Colour{0, 0, 255}));
        // The one blue pixel must grow with the picture: 256 by 224 saved as 512 by 448 has four.
        EXPECT_EQ(std::ranges::count(image.Pixels, image.Pixels.back()), image.Pixels.size() / (width * height));
    }
}

TEST_F(ScreenshotTest, ReportsAFolderThatCannotBeWritten) {
    DrawFrame();
    // The folder does not exist, so the file cannot be created.
    gameFiles.FreezeFolder = folder / "missing";
    testing::internal::CaptureStderr();
    EXPECT_FALSE(SaveScreenshotPng(testHost.LastFrame));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Screenshot failed: No such file or directory\n");
}

} // namespace
} // namespace vorlen
