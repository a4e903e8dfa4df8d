#pragma once

namespace vorlen {

/// How reading a freeze image or opening a movie ended.
enum class StateResult {
    Success = 1,
    WrongFormat = -1,
    WrongVersion = -2,
    FileError = -3,
    NotFromThisMovie = -4,
    NotAMovieSnapshot = -5,
};

} // namespace vorlen
