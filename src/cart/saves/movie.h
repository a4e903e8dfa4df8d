#pragma once

#include "cart/saves/movie_file.h"

#include <string>
#include <string_view>

// A movie is a starting state and the joypads of every frame after it.
namespace vorlen {

enum MovieOption : u8 {
    MovieFromReset = 0x01, ///< starts at power-on; otherwise from a freeze image
    MoviePal = 0x02,
};

constexpr size_t LongestMovieMetadata = 512;

enum class MovieMode { Idle, Playing, Recording };

/// The one recorder and player.
struct MovieState {
    MovieMode Mode = MovieMode::Idle;
    std::string Path;
    MovieFile File;
    u32 CurrentFrame = 0;  ///< the record that the pads were last set from
    bool ReadOnly = false; ///< playback may not turn into recording
    bool ShowFrameCounter = false;
};

inline MovieState movieState;

inline bool IsMovieOpen() { return movieState.Mode != MovieMode::Idle; }

/// What a movie file says of itself.
struct MovieInfo {
    u32 MovieId = 0; ///< when it was made, in seconds since 1970
    u32 FrameCount = 0;
    u32 RerecordCount = 0;
    std::u16string Metadata;
    u8 Options = 0;        ///< MovieOption bits
    u8 ControllerMask = 0; ///< bits 0-4: joypads 1-5 are recorded
    bool ReadOnly = false; ///< the file cannot be written
};

/// Clears `info`, and fills it on success.
StateResult ReadMovieInfo(const std::string& path, MovieInfo& info);

// A start that fails leaves the game, the open movie and the file as they were.

/// WrongFormat if the mask holds no joypad. Metadata beyond LongestMovieMetadata is dropped.
StateResult StartMovieRecording(const std::string& path, u8 controllerMask, u8 options, std::u16string_view metadata);

/// Unless it is read-only, loading a freeze file of the movie turns playback into recording.
StateResult StartMoviePlayback(const std::string& path, bool readOnly);

/// Closes the open movie, if there is one, and completes the file of a recording.
void StopMovie(bool quiet);

/// Once a frame, with the host's pads in PadWords: records them, or replaces them.
void MovieFrameTick();

void ToggleMovieFrameCounter();

/// The open movie's position and input, for a freeze file. Empty when there is none.
std::vector<u8> BuildMovieSnapshotBlock();
bool IsSnapshotOfOpenMovie(std::span<const u8> block);
/// Rewinds a read-only movie, and records any other on from there. The block must be of the open movie.
void LoadMovieSnapshotBlock(std::span<const u8> block);

} // namespace vorlen
