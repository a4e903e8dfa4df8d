/*
 * Records, replays and re-records movies and checks them against frame checksums, file bytes and
 * overlay messages. Hold sets the first pad and runs frames, Info reads the movie's header from
 * disk, and the freeze helpers supply snapshots, which carry the movie's position and input in the
 * MID block. A movie stays open in global state until StopMovie, its end, a reset or another
 * start, and what loading a snapshot does depends on that state.
 */
#include "cart/saves/movie.h"

#include "base/clock.h"
#include "base/overlay_message.h"
#include "cart/freeze_test.h"
#include "cart/saves/freeze_image.h"
#include "cart/saves/gzip.h"
#include "core/bus/memory_state.h"
#include "core/ports/controllers.h"
#include "debugger/debug_reset.h"

#include <filesystem>

namespace vorlen {
namespace {

using enum StateResult;
using Crcs = std::vector<u32>;

class MovieTest : public FreezeTest {
protected:
    // The clock is fixed because a recording takes its MovieId from it, as the 0x11223344 expected
    // below shows; the destructor releases it for the tests that follow.
    MovieTest() { SetWallClock(0x11223344); }
    ~MovieTest() override { SetWallClock(std::nullopt); }

    Crcs Hold(u32 buttons, int frames) {
        testHost.Pads[0] = PadPluggedIn | buttons;
        return Watch(frames);
    }

    static Crcs Joined(Crcs a, const Crcs& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }

    MovieInfo Info() const {
        MovieInfo info;
        EXPECT_EQ(ReadMovieInfo(path, info), Success);
        return info;
    }

    const std::string path = folder / "game.vrx";
};

TEST_F(MovieTest, ARecordingThatWasRerecordedPlaysBackTheSameFrames) {
    for (const u8 options : {u8{0}, u8{MovieFromReset}}) {
        LoadTestRom("demo");
        Hold(PadUp, 30);
        ASSERT_EQ(StartMovieRecording(path, 1, options, u""), Success);
        EXPECT_EQ(overlayMessage.Text, "Movie record");
        const Crcs opening = Hold(PadRight, 30);
        const FreezeBlocks snapshot = Save();
        EXPECT_EQ(overlayMessage.Text, "Movie snapshot game.000");
        const Crcs discarded = Hold(PadDown, 12);

        // Going back to frame 30 drops the 12 frames recorded since; 8 new ones make the 38 that
        // Info reports.
        ASSERT_TRUE(Load(snapshot.Image()));
        EXPECT_EQ(overlayMessage.Text, "Movie re-record");
        const Crcs ending = Hold(PadLeft, 8);
        // Index 15 is the work RAM checksum of the eighth frame in both lists. Were they equal,
        // the playback below could not tell which ending was kept.
        EXPECT_NE(ending.back(), discarded[ending.size() - 1]);
        StopMovie(false);
        EXPECT_EQ(overlayMessage.Text, "Movie stop");
        EXPECT_EQ(std::pair(Info().FrameCount, Info().RerecordCount), std::pair(38u, 1u));

        LoadTestRom("demo");
        ASSERT_EQ(StartMoviePlayback(path, true), Success);
        EXPECT_EQ(overlayMessage.Text, "Movie replay");
        // The pad held here is Up, which playback must ignore in favour of the recorded input.
        EXPECT_EQ(Hold(PadUp, 38), Joined(opening, ending));

        const auto files = Files();
        ASSERT_TRUE(Load(snapshot.Image()));
        EXPECT_EQ(overlayMessage.Text, "Movie rewind");
        EXPECT_EQ(Hold(PadUp, 8), ending);
        EXPECT_TRUE(IsMovieOpen());
        RunFrames(1);
        EXPECT_EQ(overlayMessage.Text, "Movie end");
        EXPECT_FALSE(IsMovieOpen());
        EXPECT_EQ(Files(), files);
    }
}

TEST_F(MovieTest, TheFileHasItsLayout) {
    LoadProgram({}, {.Region = 2});
    memoryState.Sram[5] = 0x77;
    ASSERT_EQ(StartMovieRecording(path, 0b00101, MovieFromReset, u"a\u20AC"), Success);
    EXPECT_EQ(StartMoviePlayback(folder.Write("copy.vrx", folder.Read("game.vrx")), false), Success) << "whole at once";
    ASSERT_EQ(StartMovieRecording(path, 0b00101, MovieFromReset, u"a\u20AC"), Success);
    // Mask 0b00101 selects pads 0 and 2. Pad 1 is therefore not recorded and reads 0, and pad 2
    // reads as plugged in although it is not.
    testHost.Pads = {PadPluggedIn | 0x1230, PadPluggedIn | PadA, 0};
    RunFrames(1);
    EXPECT_EQ(controllerState.PadWords, (JoypadWords{0xFFFF1230, 0, 0xFFFF0000})) << "as playback will have them";
    StopMovie(true);

    const Bytes file = folder.Read("game.vrx");
    Bytes start = BytesOf("VRX\x1A") + Bytes{1, 0, 0, 0, 0x44, 0x33, 0x22, 0x11, 0, 0, 0, 0, 1,   0, 0,    0,
                                             5, 3, 0, 0, 36,   0,    0,    0,    0, 0, 0, 0, 'a', 0, 0xAC, 0x20};
    // Offset 28 holds where the input starts. One frame gives two samples, the state at the start
    // and the frame itself, and two pads of two bytes each make 2 * 4 = 8 bytes at the end.
    PutLittle(start, 28, file.size() - 8, 4);
    EXPECT_EQ(Slice(file, 0, 36), start);
    EXPECT_TRUE(Gunzip(std::span(file).subspan(36), SIZE_MAX) == memoryState.Sram);
    EXPECT_EQ(Slice(file, file.size() - 8, 8), (Bytes{0, 0, 0, 0, 0x30, 0x12, 0, 0}));
    EXPECT_EQ(std::tuple(Info().MovieId, Info().Metadata, Info().ControllerMask, Info().Options, Info().ReadOnly),
              std::tuple(0x11223344u, u"a\u20AC", 5, 3, false));

    ASSERT_EQ(StartMovieRecording(path, 1, 0, std::u16string(600, u'x')), Success);
    // Of the 600 characters 512 reach the file, 32 + 512 * 2 = 1056 = 0x0420, and reading returns
    // 511 of them.
    EXPECT_EQ(Slice(folder.Read("game.vrx"), 24, 2), (Bytes{0x20, 0x04}));
    EXPECT_EQ(Info().Metadata, std::u16string(511, u'x'));
}

TEST_F(MovieTest, ASnapshotBringsBackThePadsAndMustBeOfTheOpenMovie) {
    LoadProgram({});
    const FreezeBlocks plain = Save();
    ASSERT_EQ(StartMovieRecording(path, 1, 0, u""), Success);
    Hold(PadB, 2);
    FreezeBlocks snapshot = Save();
    EXPECT_EQ(snapshot["MOV"], (Bytes{0, 0, 0, 18}));
    // Id, current frame and frame count take 12 bytes, then come three samples of one pad: 12 + 3
    // * 2 = 18.
    EXPECT_EQ(snapshot["MID"], (Bytes{0x44, 0x33, 0x22, 0x11, 2, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0x80, 0, 0x80}));
    Hold(PadA, 1);

    const auto with = [&](size_t offset, u32 value) {
        FreezeBlocks file = snapshot;
        PutLittle(file["MID"], offset, value, 4);
        return file.Image();
    };
    const auto files = folder.Read("game.vrx");
    ExpectRefused(plain.Image(), "Not a movie snapshot");
    // In turn: another id, a position past the frame count, and frame counts for which the block
    // has too little input, up to values that could overflow a size calculation.
    for (const Bytes& file : {with(0, 1), with(4, 3), with(8, 3), with(8, 0x7FFFFFFF), with(8, 0xFFFFFFFF)})
        ExpectRefused(file, "Snapshot not from this movie");
    EXPECT_TRUE(folder.Read("game.vrx") == files);

    const FreezeBlocks later = Save();
    ASSERT_TRUE(Load(snapshot.Image()));
    EXPECT_EQ(controllerState.PadWords[0], 0xFFFF0000 | PadB);
    // The movie now has two frames, so a read-only playback must turn down the snapshot with
    // three. Opened for writing, the movie takes the same snapshot, switches to recording and
    // counts a re-record.
    ASSERT_EQ(StartMoviePlayback(path, true), Success);
    ExpectRefused(later.Image(), "Snapshot not from this movie");

    ASSERT_EQ(StartMoviePlayback(path, false), Success);
    ASSERT_TRUE(Load(later.Image()));
    EXPECT_EQ(std::tuple(movieState.Mode, Info().FrameCount, Info().RerecordCount),
              std::tuple(MovieMode::Recording, 3u, 2u));

    StopMovie(true);
    EXPECT_TRUE(Load(with(0, 1))) << "with no movie open, the block is not looked at";
}

TEST_F(MovieTest, ALongRecordingIsKeptOnDiskAndFitsASnapshot) {
    LoadProgram({});
    ASSERT_EQ(StartMovieRecording(path, 0x1F, MovieFromReset, u""), Success);
    for (int frame = 0; frame < 100'001; ++frame)
        MovieFrameTick();
    // The header on disk is 2801 frames behind while the recording goes on.
    EXPECT_EQ(Info().FrameCount, 97'200u);
    FreezeBlocks snapshot = Save();
    // Five pads of two bytes and 100'002 samples, with 12 bytes before them, make 1'000'032, so
    // the block's length needs a seventh digit.
    EXPECT_GT(snapshot["MID"].size(), 1'000'000u);
    MovieFrameTick();
    ASSERT_TRUE(Load(snapshot.Image()));
    EXPECT_EQ(movieState.CurrentFrame, 100'001u);
}

TEST_F(MovieTest, TheConsolesResetEndsARecording) {
    LoadProgram({});
    ASSERT_EQ(StartMovieRecording(path, 1, 0, u""), Success);
    RunFrames(2);
    ResetFromConsole();
    EXPECT_FALSE(IsMovieOpen());
    EXPECT_EQ(Info().FrameCount, 2u);
}

TEST_F(MovieTest, AStartThatFailsChangesNothing) {
    LoadTestRom("demo");
    for (const u8 options : {u8{0}, u8{MovieFromReset}}) {
        ASSERT_EQ(StartMovieRecording(path, 1, options, u""), Success);
        RunFrames(4);
        ASSERT_EQ(StartMoviePlayback(path, true), Success);
        RunFrames(2);
        // A start that reset the machine or restored battery RAM before it failed would wipe out
        // these bytes.
        std::ranges::fill(memoryState.Sram, 0x99);
        const Bytes machine = WriteFreezeStream();
        const Bytes good = folder.Read("game.vrx");

        const auto with = [&](size_t offset, u32 value, size_t width = 4) {
            Bytes file = good;
            PutLittle(file, offset, value, width);
            return file;
        };
        const Bytes shortStart = Gzip(Bytes(100));
        // This start is valid gzip data of the wrong length. The offset at 28 is adjusted and 5
        // samples * 2 bytes follow for the 4 frames, so the start alone is at fault.
        Bytes wrongStart = Slice(good, 0, 32) + shortStart + Bytes(10);
        PutLittle(wrongStart, 28, 32 + shortStart.size(), 4);
        const std::pair<Bytes, StateResult> cases[] = {
            {Slice(good, 0, 31), WrongFormat},
            {Slice(good, 0, 100), WrongFormat},
            {Slice(good, 0, good.size() - 1), WrongFormat},
            {with(0, 0), WrongFormat},
            {with(4, 2), WrongVersion},
            {with(16, 0x7FFFFFFF), WrongFormat},
            {with(16, 0xFFFFFFFF), WrongFormat},
            {with(20, 0xE0, 1), WrongFormat},
            {with(24, 0xFFFFFFF0), WrongFormat},
            {with(28, 0), WrongFormat},
            {with(60, 0x12345678), WrongFormat},
            {wrongStart, WrongFormat},
        };
        for (const auto& [file, result] : cases)
            EXPECT_EQ(StartMoviePlayback(folder.Write("bad.vrx", file), false), result) << &file - &cases[0].first;
        EXPECT_EQ(StartMoviePlayback(folder / "missing.vrx", true), FileError);
        EXPECT_EQ(StartMovieRecording(folder / "missing/game.vrx", 1, options, u""), FileError);
        EXPECT_EQ(StartMovieRecording(path, 0xE0, options, u""), WrongFormat);

        EXPECT_TRUE(WriteFreezeStream() == machine);
        EXPECT_TRUE(folder.Read("game.vrx") == good);
        EXPECT_EQ(std::pair(movieState.Mode, movieState.CurrentFrame), std::pair(MovieMode::Playing, 2u));
    }
}

TEST_F(MovieTest, AFileThatCannotBeCompletedIsReported) {
    LoadProgram({});
    std::filesystem::create_directory(folder / "gone");
    ASSERT_EQ(StartMovieRecording(folder / "gone/game.vrx", 1, 0, u""), Success);
    // The recording opened while its folder existed; the loss comes to light when StopMovie
    // completes the file.
    std::filesystem::remove_all(folder / "gone");
    StopMovie(true);
    EXPECT_EQ(testHost.Errors, std::vector{"Could not save the movie to \"" + folder / "gone/game.vrx" + "\"."});
}

} // namespace
} // namespace vorlen
