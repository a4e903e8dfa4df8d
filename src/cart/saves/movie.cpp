#include "cart/saves/movie.h"

#include "base/bits.h"
#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "base/clock.h"
#include "base/file_io.h"
#include "base/game_files.h"
#include "base/overlay_message.h"
#include "cart/saves/freeze_file_io.h"
#include "cart/saves/freeze_image.h"
#include "cart/saves/gzip.h"
#include "cart/saves/movie_file.h"
#include "cart/saves/sram_file.h"
#include "core/bus/memory_state.h"
#include "core/cpu/cpu_state.h"
#include "core/machine/resets.h"
#include "core/ports/controllers.h"

#include <fmt/core.h>

// The open movie is held in memory and its file is only ever replaced whole, so the file is a valid movie at all times.
namespace vorlen {
namespace {

using enum StateResult;

/// A crash costs a recording a minute at most.
constexpr u32 FramesBetweenFlushes = 3600;

MovieState& state = movieState;
MovieFileHeader& header = movieState.File.Header;

/// Adds a record of the pads as they are.
void CaptureMovieFrame(MovieFile& movie) {
    for (int pad = 0; pad < PadCount; ++pad) {
        if (Bit(movie.Header.ControllerMask, pad)) {
            movie.Input.push_back(LowByte(controllerState.PadWords[pad]));
            movie.Input.push_back(HighByte(controllerState.PadWords[pad]));
        }
    }
}

/// Sets the pads from the current frame's record. Recording does so too: the game must see no more than is kept.
void ApplyMovieFrame() {
    ByteReader record(state.File.Input);
    record.Seek(state.CurrentFrame * header.MovieBytesPerFrame());
    for (int pad = 0; pad < PadCount; ++pad)
        controllerState.PadWords[pad] = Bit(header.ControllerMask, pad) ? PadPluggedIn | record.Read<u16>() : 0;
}

/// Between two reads of the pads: leaves them as that frame's read did.
void MoveToFrame(u32 frame) {
    state.CurrentFrame = frame;
    ApplyMovieFrame();
    CleanPadWords();
}

bool FlushMovieFile() {
    return state.Mode != MovieMode::Recording || WriteFileSafely(state.Path, WriteMovieFile(state.File));
}

std::string FailureText() { return fmt::format("Could not save the movie to \"{}\".", state.Path); }

/// For a recording that goes on, and so has another chance.
void FlushOrTell() {
    if (!FlushMovieFile())
        SetOverlayMessage(FailureText());
}

/// For a recording that is about to end.
void FlushOrShowError() {
    if (!FlushMovieFile())
        host->ShowError("Error", FailureText());
}

void CloseMovie() { state = {.ShowFrameCounter = state.ShowFrameCounter}; }

void PowerOnWith(std::span<const u8> sram) {
    // A reset leaves these alone, and the movie must not depend on what ran before it.
    cpuRegisters = {};
    operandScratch = {};
    HardResetMachine();
    std::ranges::copy(sram, memoryState.Sram.begin());
}

/// Checks a movie's start block, and only then puts the machine in that state and opens the movie in place of any
/// other.
StateResult BeginMovie(MovieFile movie, const std::string& path, MovieMode mode, bool readOnly) {
    const auto start = Gunzip(movie.StartBlock, LargestFile);
    if (!start)
        return WrongFormat;

    const bool fromReset = movie.Header.Options & MovieFromReset;
    FreezeImage image{.RomPath = gameFiles.RomFilePath};
    if (fromReset && start->size() < SramBufferSize)
        return WrongFormat;
    if (const StateResult result = fromReset ? Success : ParseFreezeImage(*start, image); result != Success)
        return result;

    if (mode == MovieMode::Playing)
        ProtectSramFile();
    if (fromReset)
        PowerOnWith(std::span(*start).first(SramBufferSize));
    else
        ApplyFreezeImage(image);

    state.Mode = mode;
    state.Path = path;
    state.File = std::move(movie);
    state.ReadOnly = readOnly;
    MoveToFrame(0);
    SetOverlayMessage(mode == MovieMode::Recording ? "Movie record" : "Movie replay");
    WarnIfOfAnotherGame(image.RomPath);
    return Success;
}

void ShowFrameCounter(std::string_view doing) {
    if (state.ShowFrameCounter)
        SetOverlayMessage(fmt::format("{} frame: {}", doing, state.CurrentFrame));
}

void PlayFrame() {
    if (state.CurrentFrame >= header.FrameCount) {
        CloseMovie();
        return SetOverlayMessage("Movie end");
    }
    ShowFrameCounter("Playing");
    ++state.CurrentFrame;
    ApplyMovieFrame();
}

void RecordFrame() {
    ShowFrameCounter("Recording");
    state.File.Input.resize(header.InputBytesThrough(state.CurrentFrame)); // a re-record cuts off what came after
    CaptureMovieFrame(state.File);
    header.FrameCount = ++state.CurrentFrame;
    ApplyMovieFrame();
    if (state.CurrentFrame % FramesBetweenFlushes == 0)
        FlushOrTell();
}

struct MovieSnapshot {
    u32 MovieId = 0;
    u32 CurrentFrame = 0;
    u32 FrameCount = 0;
    std::span<const u8> Input; ///< empty if the block is too short
};

MovieSnapshot ReadSnapshot(std::span<const u8> block) {
    ByteReader reader(block);
    MovieSnapshot snapshot{reader.Read<u32>(), reader.Read<u32>(), reader.Read<u32>()};
    snapshot.Input = reader.Take(header.InputBytesThrough(snapshot.FrameCount));
    return snapshot;
}

} // namespace

StateResult ReadMovieInfo(const std::string& path, MovieInfo& info) {
    info = {};
    const auto bytes = ReadFileStart(path, MovieHeaderSize + LongestMovieMetadata * sizeof(u16));
    if (!bytes)
        return FileError;
    MovieFileHeader found;
    if (const StateResult result = ReadMovieHeader(*bytes, found); result != Success)
        return result;

    info = {.MovieId = found.MovieId,
            .FrameCount = found.FrameCount,
            .RerecordCount = found.RerecordCount,
            .Metadata = ReadMovieMetadata(*bytes, found, LongestMovieMetadata - 1),
            .Options = found.Options,
            .ControllerMask = found.ControllerMask,
            .ReadOnly = !CanWrite(path)};
    return Success;
}

StateResult StartMovieRecording(const std::string& path, u8 controllerMask, u8 options, std::u16string_view metadata) {
    if ((controllerMask & AllMoviePads) == 0)
        return WrongFormat;
    FlushOrShowError();

    const bool fromReset = options & MovieFromReset;
    MovieFile movie{
        .Header = {.MovieId = static_cast<u32>(WallClockSeconds()),
                   .ControllerMask = controllerMask,
                   .Options = static_cast<u8>(emulatorSettings.Pal ? options | MoviePal : options & ~MoviePal)},
        .Metadata = std::u16string(metadata.substr(0, LongestMovieMetadata)),
        .StartBlock = fromReset ? Gzip(memoryState.Sram) : Gzip(WriteFreezeStream())};
    if (fromReset)
        movie.Input.resize(movie.Header.MovieBytesPerFrame()); // at power-on no pad has been read yet
    else
        CaptureMovieFrame(movie);
    if (!WriteFileSafely(path, WriteMovieFile(movie)))
        return FileError;

    // A freeze image leaves some state out, so the recording too must start from it, or playback would drift.
    return BeginMovie(std::move(movie), path, MovieMode::Recording, false);
}

StateResult StartMoviePlayback(const std::string& path, bool readOnly) {
    FlushOrShowError(); // it may be this very file
    const auto bytes = ReadWholeFile(path);
    if (!bytes || (!readOnly && !CanWrite(path)))
        return FileError;
    MovieFile movie;
    if (const StateResult result = ParseMovieFile(*bytes, movie); result != Success)
        return result;
    return BeginMovie(std::move(movie), path, MovieMode::Playing, readOnly);
}

void StopMovie(bool quiet) {
    if (!IsMovieOpen())
        return;
    FlushOrShowError();
    CloseMovie();
    if (!quiet)
        SetOverlayMessage("Movie stop");
}

void MovieFrameTick() {
    if (state.Mode == MovieMode::Playing)
        PlayFrame();
    else if (state.Mode == MovieMode::Recording)
        RecordFrame();
}

void ToggleMovieFrameCounter() {
    state.ShowFrameCounter = !state.ShowFrameCounter;
    if (!state.ShowFrameCounter)
        overlayMessage.FramesLeft = 1;
}

std::vector<u8> BuildMovieSnapshotBlock() {
    if (!IsMovieOpen())
        return {};
    ByteWriter writer;
    for (const u32 value : {header.MovieId, state.CurrentFrame, header.FrameCount})
        writer.Write<u32>(value);
    writer.WriteBytes(state.File.Input);
    return writer.Bytes();
}

bool IsSnapshotOfOpenMovie(std::span<const u8> block) {
    const MovieSnapshot snapshot = ReadSnapshot(block);
    return !snapshot.Input.empty() && snapshot.MovieId == header.MovieId &&
           snapshot.CurrentFrame <= snapshot.FrameCount &&
           (!state.ReadOnly || snapshot.CurrentFrame <= header.FrameCount);
}

void LoadMovieSnapshotBlock(std::span<const u8> block) {
    const MovieSnapshot snapshot = ReadSnapshot(block);
    SetOverlayMessage(state.ReadOnly ? "Movie rewind" : "Movie re-record");
    if (!state.ReadOnly) {
        state.Mode = MovieMode::Recording;
        state.File.Input.assign(snapshot.Input.begin(), snapshot.Input.end());
        header.FrameCount = snapshot.FrameCount;
        ++header.RerecordCount;
        FlushOrTell();
    }
    MoveToFrame(snapshot.CurrentFrame);
}

} // namespace vorlen
