#pragma once

#include "base/host.h"
#include "platform/display/surface.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>

namespace vorlen {

/// A frame that a test paints, with a pitch that is not its width.
class TestFrame {
public:
    /// `paint` gives the pixel at x, y.
    template <class Paint>
    TestFrame(int width, int height, bool sixteenBit, Paint paint)
        : surface_(width + 8, height, FormatOfDepth(sixteenBit ? 16 : 8)), width_(width) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                Set(x, y, paint(x, y));
    }

    void Set(int x, int y, u16 pixel) { std::memcpy(surface_.At(x, y), &pixel, surface_.Format().BytesPerPixel()); }

    FrameView View() const {
        return {surface_.BytesFrom(0, 0), surface_.Pitch(), width_, surface_.Bounds().Height,
                surface_.Format().Depth == 16};
    }

private:
    Surface surface_;
    int width_;
};

/// What a shell command prints. The test fails if the command does.
inline std::string OutputOf(const std::string& command) {
    std::string output;
    std::FILE* pipe = popen(command.c_str(), "r");
    char block[4096];
    while (const size_t count = std::fread(block, 1, sizeof block, pipe))
        output.append(block, count);
    EXPECT_EQ(pclose(pipe), 0) << command << "\n" << output.substr(0, 4000);
    return output;
}

} // namespace vorlen
