/*
 * Saves the machine to a freeze file and loads it from any of three formats. ReadFreezeStream
 * parses first and applies only what was accepted, so a refused image leaves the machine alone. An
 * open movie narrows the choice to current images that carry a snapshot of that same movie.
 */
#include "cart/saves/freeze_file.h"

#include "base/overlay_message.h"
#include "cart/saves/foreign_state.h"
#include "cart/saves/freeze_file_io.h"
#include "cart/saves/freeze_image.h"
#include "cart/saves/movie.h"
#include "cart/saves/old_freeze_image.h"
#include "cart/saves/sram_file.h"

#include <fmt/core.h>

namespace vorlen {
namespace {

using enum StateResult;

const char* FailureText(StateResult result) {
    // Only called for failures; WrongFormat takes the default text.
    switch (result) {
    case WrongVersion: return "Incompatable Vorlen freeze file format version";
    case NotFromThisMovie: return "Snapshot not from this movie";
    case NotAMovieSnapshot: return "Not a movie snapshot";
    default: return "File not in Vorlen freeze format";
    }
}

/// A position of this game takes the player's saves back with it. One of another game must not destroy them.
template <class Image>
void ApplyWithItsSram(void (*apply)(const Image&), const Image& image) {
    // This must come before the image is applied, as that overwrites the SRAM in memory.
    if (IsAnotherGame(image.RomPath))
        ProtectSramFile();
    apply(image);
    NoteSramReplaced();
}

StateResult LoadCurrentImage(std::span<const u8> bytes, std::string_view name) {
    FreezeImage image;
    if (const StateResult result = ParseFreezeImage(bytes, image); result != Success)
        return result;
    // Both movie checks stand before the first change to the machine. Without an open movie, a
    // snapshot's movie block is ignored and the image loads like any other.
    if (IsMovieOpen() && image.MovieBlock.empty())
        return NotAMovieSnapshot;
    if (IsMovieOpen() && !IsSnapshotOfOpenMovie(image.MovieBlock))
        return NotFromThisMovie;

    ApplyWithItsSram(ApplyFreezeImage, image);
    if (IsMovieOpen())
        LoadMovieSnapshotBlock(image.MovieBlock); // only now, since the reset in a load clears the pads
    else
        SetOverlayMessage(fmt::format("Loaded {}", name));
    // Set after the "Loaded" text, so that the warning is the later message.
    WarnIfOfAnotherGame(image.RomPath);
    return Success;
}

} // namespace

bool SaveFreezeFile(const std::string& path) {
    if (!WriteFreezeFile(path, WriteFreezeStream(BuildMovieSnapshotBlock())))
        return false;
    SetOverlayMessage(fmt::format("{} {}", IsMovieOpen() ? "Movie snapshot" : "Saved", FileNamePart(path)));
    return true;
}

bool LoadFreezeFile(const std::string& path) {
    const auto bytes = OpenFreezeFile(path);
    if (!bytes)
        return false;
    const StateResult result = ReadFreezeStream(*bytes, FileNamePart(path));
    if (result != Success)
        SetOverlayMessage(FailureText(result));
    return result == Success;
}

StateResult ReadFreezeStream(std::span<const u8> bytes, std::string_view name) {
    OldFreezeImage old;
    const bool isOld = ParseOldFreezeImage(bytes, old) == Success;
    const auto foreign = ParseForeignState(bytes);
    // What neither other parser accepts goes to the current one, whose result then supplies the
    // failure text.
    if (!isOld && !foreign)
        return LoadCurrentImage(bytes, name);

    // Neither format has a place for a movie's position.
    if (IsMovieOpen())
        return NotAMovieSnapshot;
    if (foreign) {
        ApplyForeignState(*foreign);
    } else {
        ApplyWithItsSram(ApplyOldFreezeImage, old);
        WarnIfOfAnotherGame(old.RomPath);
    }
    return Success;
}

} // namespace vorlen
