/*
 * Stands in for the front end while a test runs the machine, whose state lives in globals.
 * Construction registers the object in the global host pointer, resets those globals, then selects
 * the pixel format and allocates memory; destruction frees the memory and clears the pointer.
 * Hence one TestHost at a time. Each presented frame is kept as a view into one of two screens,
 * which Pixel and FrameCrc read.
 */
#include "support/test_host.h"

#include "base/bits.h"
#include "base/emulator_settings.h"
#include "base/game_files.h"
#include "base/overlay_message.h"
#include "cart/saves/movie.h"
#include "core/bus/memory_state.h"
#include "core/cpu/cpu_state.h"
#include "core/machine/cpu_timing.h"
#include "core/ports/picture_unit_state.h"
#include "debugger/breakpoints.h"
#include "debugger/call_depth.h"
#include "debugger/feature_usage.h"
#include "debugger/trace_options.h"
#include "render/pixel_format.h"
#include "render/renderer.h"
#include "sound/sound_unit.h"

#include <new>
#include <zlib.h>

namespace vorlen {
namespace {

constexpr int ScreenPitch = MaxFrameWidth * 2;

} // namespace

TestHost::TestHost() {
    for (auto& screen : screens_)
        screen.resize(ScreenPitch * MaxFrameHeight);

    host = this;
    ForgetMachineRecords();
    SelectPixelFormat(PixelLayout::Rgb565);
    if (!AllocEmulatedMemory() || !AllocSoundMemory() || !InitRenderer())
        throw std::bad_alloc();
}

void TestHost::ForgetMachineRecords() {
    emulatorSettings = {};
    gameFiles = {};
    overlayMessage = {};
    movieState = {};
    cpuTiming = {};
    cpuRegisters = {};
    cpuExecState = {};
    operandScratch = {};
    pictureUnitState = {};
    renderFrameState = {};
    breakpointTable = {};
    callDepthState = {};
    traceOptions = {};
    featureUsageFlags = {};
}

TestHost::~TestHost() {
    FreeSoundMemory();
    FreeEmulatedMemory();
    host = nullptr;
}

u16 TestHost::Pixel(int x, int y) const {
    // Pitch counts bytes: in a 16-bit frame, x = 3 reads bytes 6 and 7 of the row.
    const auto row = LastFrame.Bytes.subspan(y * LastFrame.Pitch);
    return LastFrame.SixteenBit ? MakeWord(row[2 * x], row[2 * x + 1]) : row[x];
}

u32 TestHost::FrameCrc() const {
    const int rowBytes = LastFrame.Width * (LastFrame.SixteenBit ? 2 : 1);
    u32 crc = 0;
    // Going row by row leaves out the padding between Width and Pitch, so the result doesn't
    // depend on the pitch.
    for (int y = 0; y < LastFrame.Height; ++y)
        crc = crc32(crc, &LastFrame.Bytes[y * LastFrame.Pitch], rowBytes);
    return crc;
}

// The index changes only when PresentFrame counts a frame: frame 0 is drawn in screen 0, and the
// next in screen 1 while LastFrame still views screen 0.
ScreenBuffer TestHost::PrepareRenderTarget() { return {screens_[FramesPresented % 2], ScreenPitch}; }

void TestHost::PresentFrame(const FrameView& frame) {
    LastFrame = frame;
    ++FramesPresented;
}

void TestHost::DecideFrameSkip() { renderFrameState.RenderThisFrame = DrawFrames; }

bool TestHost::AskYesNo(MessageIcon icon, std::string_view, std::string_view question) {
    // ShowMessage adds to Icons too, so an index into Questions need not match one into Icons.
    Icons.push_back(icon);
    Questions.emplace_back(question);
    return Answer;
}

} // namespace vorlen
