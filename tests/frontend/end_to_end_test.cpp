// The real program on a real X server, used as a person would use it.

#include "base/byte_reader.h"
#include "platform/qt_text.h"
#include "support/desktop/virtual_desktop.h"
#include "support/machine_test.h"

#include <complex>
#include <filesystem>
#include <numbers>

namespace vorlen {
namespace {

/// Where the red silk of the demo's balloon is. Empty while it is not on the screen.
QRect FindBalloon(const QImage& screen) {
    // The mask keeps the top five bits of each channel and drops alpha, so the match does not
    // depend on how the low three bits are filled. Red comes to 240, 64, 64, and a pixel of 247,
    // 66, 70 counts as the same colour.
    constexpr QRgb FiveBitsEach = 0xF8F8F8;
    constexpr QRgb Red = qRgb(30 << 3, 8 << 3, 8 << 3) & FiveBitsEach;
    // Starts as a null rectangle. Uniting that with a pixel gives the pixel alone, so the result
    // is exactly the bounds of the matches, and without a match it stays empty.
    QRect found;
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x)
            if ((screen.pixel(x, y) & FiveBitsEach) == Red)
                found |= QRect(x, y, 1, 1);
    return found;
}

// At 32 kHz this is 64 ms, which tells frequencies apart in steps of 15.6 Hz. The window in
// Amplitude() spreads a pure tone over two steps to each side, about 31 Hz. That is less than the
// 37 Hz between 622.3 and 659.3, so an E hardly shows at the E flat. A much shorter stretch would
// blur the two.
constexpr size_t StretchSamples = 2048;
constexpr size_t StretchBytes = StretchSamples * 4;

/// How strong a frequency is in the left channel of a stretch of 32 kHz 16-bit stereo.
double Amplitude(std::span<const u8> stretch, double hertz) {
    constexpr double Turn = 2 * std::numbers::pi;
    ByteReader reader(stretch);
    std::complex<double> sum;
    // Read takes the left sample and Skip passes over the right one. The stretch must hold at
    // least StretchBytes, which the caller's loop ensures.
    for (size_t i = 0; i < StretchSamples; ++i, reader.Skip(2)) {
        // A Hann window with a mean of 1. It fades both ends to zero, so a tone cut off in
        // mid-wave does not leak into distant frequencies, and the scale of the result is kept.
        const double window = 1 - std::cos(Turn * i / StretchSamples);
        sum += window * reader.Read<s16>() * std::polar(1.0, Turn * hertz * i / 32000);
    }
    // The factor 2 makes up for the half of a real tone that lies at the negative frequency, so a
    // sine that peaks at 3000 gives about 3000.
    return 2 * std::abs(sum) / StretchSamples;
}

/// The tune starts on an E, and being in C has neither the E flat below it nor the F sharp above.
bool HoldsTheFirstNote(std::span<const u8> sound) {
    // A tail shorter than a full stretch is ignored, and so is an empty recording. That lets the
    // caller ask again and again while the file is still growing.
    for (; sound.size() >= StretchBytes; sound = sound.subspan(StretchBytes)) {
        const double e = Amplitude(sound, 659.3);
        // The ratios alone would let near silence pass by chance, and the level alone would accept
        // a loud noise that holds every frequency.
        if (e > 1000 && e > 10 * Amplitude(sound, 622.3) && e > 10 * Amplitude(sound, 740.0))
            return true;
    }
    return false;
}

TEST(EndToEnd, TheDemoIsSeenSteeredHeardAndSaved) {
    VirtualDesktop desktop;
    const TempFolder& home = desktop.Home;
    std::filesystem::copy_file(TestRomPath("demo"), home / "demo.sfc");
    // SDL's disk driver writes the samples to a file instead of a sound device. Both variables
    // have to be set before the start, as a process gets its environment then.
    desktop.Environment.insert("SDL_AUDIODRIVER", "disk");
    desktop.Environment.insert("SDL_DISKAUDIOFILE", ToQString(home / "sound.raw"));
    QProcess& program = desktop.Start(VORLEN_PROGRAM, {"demo.sfc"});

    ASSERT_TRUE(WaitUntil([&] { return desktop.ActiveWindowTitle() == "Debug Console"; }));
    // Nothing else on the screen may have the balloon's colour, or the searches below would prove
    // nothing.
    EXPECT_TRUE(FindBalloon(desktop.Screenshot()).isEmpty());
    desktop.Xdotool({"key", "space"}); // Run has the focus
    ASSERT_TRUE(WaitUntil([&] { return desktop.ActiveWindowTitle().starts_with("Vorlen v"); }));

    QRect start;
    // The wait also stores the position, which the steering is measured against.
    ASSERT_TRUE(WaitUntil([&] { return !(start = FindBalloon(desktop.Screenshot())).isEmpty(); }));
    desktop.Xdotool({"keydown", "Right"});
    // The left edge has to pass the old right edge, a move of more than the balloon's width, so a
    // little swaying does not count as steering.
    ASSERT_TRUE(WaitUntil([&] { return FindBalloon(desktop.Screenshot()).left() > start.right(); }));
    desktop.Xdotool({"keyup", "Right"});

    EXPECT_TRUE(WaitUntil([&] { return HoldsTheFirstNote(home.Read("sound.raw")); }));

    // The first key reverses the stereo, a change that must turn up in the settings file below.
    // The second closes the window.
    desktop.Xdotool({"key", "alt+r", "alt+F4"});
    ASSERT_TRUE(program.waitForFinished(60'000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_EQ(home.Read("demo.srm").size(), 2048u);
    EXPECT_TRUE(home.ReadText("demo.srm").starts_with("VR"));
    EXPECT_NE(home.ReadText("vorlen/settings.ini").find("Reverse Stereo=1\n"), std::string::npos);
}

TEST(EndToEnd, AProgramThatIsToldToEndSavesFirstEvenWithADialogOpen) {
    VirtualDesktop desktop;
    std::filesystem::copy_file(TestRomPath("demo"), desktop.Home / "demo.sfc");
    QProcess& program = desktop.Start(VORLEN_PROGRAM, {"demo.sfc"});
    ASSERT_TRUE(WaitUntil([&] { return desktop.ActiveWindowTitle() == "Debug Console"; }));
    desktop.Xdotool({"key", "space"});
    ASSERT_TRUE(WaitUntil([&] { return desktop.ActiveWindowTitle().starts_with("Vorlen v"); }));
    desktop.Xdotool({"key", "alt+F8"});
    ASSERT_TRUE(WaitUntil([&] { return desktop.ActiveWindowTitle() == "Emulation Settings"; }));
    // On Unix this sends SIGTERM. Left to its default action, the signal would kill the process
    // and exitStatus() would report a crash, so NormalExit shows that the program ended by itself.
    program.terminate();
    ASSERT_TRUE(program.waitForFinished(60'000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(desktop.Home.Read("demo.srm").size(), 2048u);
}

TEST(EndToEnd, AProgramThatLosesItsScreenStillSaves) {
    VirtualDesktop desktop;
    std::filesystem::copy_file(TestRomPath("demo"), desktop.Home / "demo.sfc");
    QProcess& program = desktop.Start(VORLEN_PROGRAM, {"demo.sfc"});
    ASSERT_TRUE(WaitUntil([&] { return desktop.ActiveWindowTitle() == "Debug Console"; }));
    // The window never gets a close event, so the save cannot depend on one. The exit code is left
    // open here, but death by a signal would fail the test.
    desktop.Xdotool({"getactivewindow", "windowkill"}); // the server drops the connection
    ASSERT_TRUE(program.waitForFinished(60'000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(desktop.Home.Read("demo.srm").size(), 2048u);
}

} // namespace
} // namespace vorlen
