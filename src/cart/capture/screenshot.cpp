/*
 * Encodes a frame as a PNG in memory and only then looks for a file name, so a failed encoding
 * touches no file. The pixels are first copied into an Image, enlarged if the settings ask for it,
 * and libpng then hands its output piece by piece to a vector. Its errors arrive as a jump, which
 * TryWriteImage turns into a false result.
 */
#include "cart/capture/screenshot.h"

#include "base/bits.h"
#include "base/emulator_settings.h"
#include "base/file_io.h"
#include "base/game_files.h"
#include "render/screen_colours.h"

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <png.h>

namespace vorlen {
namespace {

/// A frame's pixels as libpng takes them: red, green and blue of five bits in a byte each, or palette indexes.
struct Image {
    u32 Width = 0;
    u32 Height = 0;
    bool Indexed = false;
    std::vector<u8> Bytes;
};

// A side is low when it is at most half of its maximum. ScreenshotSquare doubles only if exactly
// one side is low: a low width with a full height gives shifts of 1 and 0.
Image ScaledImage(const FrameView& frame) {
    const bool lowWidth = frame.Width <= MaxFrameWidth / 2;
    const bool lowHeight = frame.Height <= MaxFrameHeight / 2;
    const u8 scale = emulatorSettings.ScreenshotScale;
    const bool doubles = scale == ScreenshotDouble || (scale == ScreenshotSquare && lowWidth != lowHeight);
    const int widthShift = doubles && lowWidth;
    const int heightShift = doubles && lowHeight;

    Image image{u32(frame.Width << widthShift), u32(frame.Height << heightShift), !frame.SixteenBit};
    for (u32 y = 0; y < image.Height; ++y) {
        // With a shift of 1, output rows 0 and 1 both read source row 0.
        const auto row = frame.Bytes.subspan((y >> heightShift) * frame.Pitch);
        for (u32 x = 0; x < image.Width; ++x) {
            const u32 source = x >> widthShift;
            if (image.Indexed) {
                image.Bytes.push_back(row[source]);
            } else {
                const Colour colour = SplitPixel(MakeWord(row[2 * source], row[2 * source + 1]));
                image.Bytes.insert(image.Bytes.end(), {colour.Red, colour.Green, colour.Blue});
            }
        }
    }
    return image;
}

void SetPalette(png_structp png, png_infop info) {
    const auto colours = FramePalette();
    png_color palette[256];
    for (size_t index = 0; index < colours.size(); ++index)
        palette[index] = {colours[index].Red, colours[index].Green, colours[index].Blue};
    png_set_PLTE(png, info, palette, colours.size());
}

// libpng leaves this by longjmp on an error, so nothing in it may have a destructor.
void WriteImage(png_structp png, png_infop info, const Image& image) {
    png_set_IHDR(png, info, image.Width, image.Height, 8, image.Indexed ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (image.Indexed) {
        SetPalette(png, info);
    } else {
        // The shift spreads five bits over eight, so 31 is written as 255. sBIT records the true
        // depth and must be set before png_write_info.
        const png_color_8 significantBits{.red = 5, .green = 5, .blue = 5};
        png_set_sBIT(png, info, &significantBits);
        png_set_shift(png, &significantBits);
    }
    png_write_info(png, info);
    // Rows are packed without padding. A zero height does not get this far, since png_set_IHDR
    // raises an error for it.
    const size_t rowBytes = image.Bytes.size() / image.Height;
    for (u32 y = 0; y < image.Height; ++y)
        png_write_row(png, &image.Bytes[y * rowBytes]);
    png_write_end(png, info);
}

void AppendToFile(png_structp png, png_bytep bytes, size_t count) {
    auto& file = *static_cast<std::vector<u8>*>(png_get_io_ptr(png));
    file.insert(file.end(), bytes, bytes + count);
}

bool TryWriteImage(png_structp png, png_infop info, const Image& image, std::vector<u8>& file) {
    // An error in WriteImage returns here a second time, with a nonzero value. The image and the
    // vector belong to the caller, so they outlive the jump.
    if (setjmp(png_jmpbuf(png))) {
        std::fputs("Screenshot: setjmp\n", stderr);
        return false;
    }
    // The empty flush function is needed: given null, libpng would install its own, which takes
    // the vector for a FILE.
    png_set_write_fn(png, &file, AppendToFile, [](png_structp) {});
    WriteImage(png, info, image);
    return true;
}

} // namespace

std::optional<std::vector<u8>> EncodeScreenshot(const FrameView& frame) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<u8> file;
    // A null png also gives a null info, so one test covers both.
    const bool written = info && TryWriteImage(png, info, ScaledImage(frame), file);
    png_destroy_write_struct(&png, &info);
    if (!written)
        return {};
    return file;
}

bool SaveScreenshotPng(const FrameView& frame) {
    emulatorSettings.TakeScreenshot = false;
    const auto file = EncodeScreenshot(frame);
    if (!file)
        return false;

    const auto path = NextFreeNumberedFileName(".png");
    // perror prints errno, so a missing name needs a code set here.
    if (!path)
        errno = EEXIST;
    if (!path || !WriteFileSafely(*path, *file)) {
        std::perror("Screenshot failed");
        return false;
    }
    std::fprintf(stderr, "%s saved.\n", path->c_str());
    return true;
}

} // namespace vorlen
