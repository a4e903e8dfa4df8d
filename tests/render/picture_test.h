#pragma once

#include "base/bits.h"
#include "base/emulator_settings.h"
#include "core/ports/picture_unit_ports.h"
#include "core/ports/picture_unit_state.h"
#include "core/ports/registers.h"
#include "render/pixel_format.h"
#include "render/renderer.h"
#include "support/machine_test.h"

namespace vorlen {

/// The picture unit driven by hand, a line at a time. It starts with the screen on, no layer shown and no sprite in
/// sight; colour n is n & 31 of red and n >> 5 of blue, so that a pixel tells its index.
class PictureTest : public MachineTest {
protected:
    PictureTest() {
        LoadProgram({});
        for (int index = 0; index < 256; ++index)
            SetColour(index, index % 32 | index / 32 << 10);
        for (int sprite = 0; sprite < SpriteCount; ++sprite)
            SetSprite(sprite, 0, 240);
        Write(reg::INIDISP, 0x80);
        Write(reg::INIDISP, 15);
    }

    static void Write(u16 address, u8 value) { WritePictureUnitRegister(address, value); }

    static void WriteTwice(u16 address, u16 value) {
        Write(address, LowByte(value));
        Write(address, HighByte(value));
    }

    static void SetColour(u8 index, u16 colour) {
        Write(reg::CGADD, index);
        WriteTwice(reg::CGDATA, colour);
    }

    static void SetSprite(int index, u8 x, u8 y) {
        Write(reg::OAMADDL, 2 * index);
        WriteTwice(reg::OAMDATA, MakeWord(x, y));
    }

    static void FillVram(u16 wordAddress, int words, u16 value) {
        Write(reg::VMAIN, 0x80);
        Write(reg::VMADDL, LowByte(wordAddress));
        Write(reg::VMADDH, HighByte(wordAddress));
        while (words-- > 0) {
            Write(reg::VMDATAL, LowByte(value));
            Write(reg::VMDATAH, HighByte(value));
        }
    }

    static void ShowLines(int first, int end) {
        if (first == 0)
            BeginFrameRender();
        for (int line = first; line < end; ++line)
            CaptureLineState(line);
    }

    static void FinishFrom(int line) {
        ShowLines(line, pictureUnitState.ScreenHeight);
        EndFrameRender();
    }

    static void DrawFrame() { FinishFrom(0); }

    Colour ColourAt(int x, int y) const { return SplitPixel(testHost.Pixel(x, y)); }
    int IndexAt(int x, int y) const { return ColourAt(x, y).Red + 32 * ColourAt(x, y).Blue; }
    std::pair<int, int> FrameSize() const { return {testHost.LastFrame.Width, testHost.LastFrame.Height}; }
};

} // namespace vorlen
