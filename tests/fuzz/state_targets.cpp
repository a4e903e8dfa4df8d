/*
 * Loads save states and movies that are sound in outline but altered inside, and plays on from
 * them. A state target inserts a board, gets a file from the program, from a table of block sizes
 * or from a blank foreign layout, and has PatchSections change bytes within its sections.
 * LoadAndPlay then sets options, loads the file and runs a hostile game. FuzzMovie wraps a state
 * or S-RAM in a movie and plays that. Sections are views into a file's bytes, so the file must not
 * be resized while they are in use.
 */
#include "cart/saves/block_stream.h"
#include "cart/saves/foreign_state.h"
#include "cart/saves/freeze_file.h"
#include "cart/saves/freeze_image.h"
#include "cart/saves/gzip.h"
#include "cart/saves/movie.h"
#include "fuzz/targets.h"
#include "superfx/superfx_freeze.h"

#include <map>

namespace vorlen::fuzz {
namespace {

using Section = std::span<const u8>;

/// Where the register shadow holds something.
constexpr Ports ShadowRegisters[] = {{0x2100, 0x100}, {0x2200, 0x110}, {0x3000, 0x300},
                                     {0x4200, 0x180}, {0x4800, 0x50},  {SuperFxImageAt, SuperFxImageSize}};

/// Patches the sections that a parser has found in a file. In a large one, what is not plain memory is at either end.
void PatchSections(Recipe& recipe, Bytes& file, std::vector<Section> sections) {
    // At least one section has to remain for Pick to choose from. A section that is listed twice
    // is drawn twice as often.
    std::erase_if(sections, [](Section section) { return section.empty(); });
    for (int count = 1 + recipe.Below(24); count > 0; --count) {
        const Section chosen = recipe.Pick(sections);
        // The offset is right only if the section points into this very file, so callers must not
        // pass views of a copy.
        auto bytes = std::span(file).subspan(chosen.data() - file.data(), chosen.size());
        // A section of exactly 0x8000 bytes is taken for the register shadow. The patch goes to
        // one of the ranges in use, as it would otherwise mostly land between them.
        if (bytes.size() == 0x8000) {
            const Ports& registers = recipe.Pick(ShadowRegisters);
            bytes = bytes.subspan(registers.First, registers.Count);
        } else if (bytes.size() > 0x200 && recipe.OneIn(2)) {
            bytes = recipe.OneIn(2) ? bytes.first(0x80) : bytes.last(0x100);
        }
        recipe.Patch(bytes);
    }
    // Comes last, when the sections are no longer needed, because Damage gets the vector itself
    // and could resize it.
    if (recipe.OneIn(16))
        recipe.Damage(file);
}

/// Those chips that have state of their own in the files come up more often.
Board InsertAnyBoard(Rig& rig, Recipe& recipe) {
    constexpr std::string_view Families[] = {"plain", "superfx", "sa1", "spc7110", "other-chips", ""};
    // Drawing the family before the board gives a family the same chance however many boards it
    // has.
    const Board board = recipe.Pick(Boards(recipe.Pick(Families)));
    rig.Insert(board, true);
    return board;
}

/// The state of a board that has been playing for a while. This comes before any option is changed.
Bytes PlayedState(Rig& rig, const Board& board) {
    // Kept between runs, so a board plays its 30 frames only once per process. Boards with the
    // same title would share a state.
    static std::map<std::string, Bytes> states;
    Bytes& state = states[board.Layout.Title];
    if (state.empty()) {
        rig.Play(30);
        state = WriteFreezeStream();
    }
    return state;
}

// Takes the file by value, so the cached state stays intact, and parses that copy, so the blocks
// point into the bytes to be patched.
Bytes PatchedState(Recipe& recipe, Bytes file) {
    FreezeImage image;
    Require(ParseFreezeImage(file, image) == StateResult::Success, "our own state is accepted");
    image.Blocks.push_back(image.MovieBlock);
    PatchSections(recipe, file, image.Blocks);
    return file;
}

void LoadAndPlay(Rig& rig, const Board& board, Recipe& recipe, const Bytes& file) {
    // Options are drawn before the load, so the state may meet settings that it was not saved
    // under.
    rig.ChooseOptions(recipe);
    if (!LoadFreezeFile(rig.Folder.Write("game.000", file)))
        return;
    rig.Inspect();
    rig.Play(1); // only what is left of a frame, and not drawn
    PlayHostileGame(rig, board, recipe);
}

} // namespace

void FuzzState(Rig& rig, Recipe& recipe) {
    const Board board = InsertAnyBoard(rig, recipe);
    Bytes file = PatchedState(recipe, PlayedState(rig, board));
    if (recipe.OneIn(32)) {
        // Compressing first puts the damage into the gzip stream instead of the state within.
        file = Gzip(file);
        recipe.Damage(file);
    }
    LoadAndPlay(rig, board, recipe, file);
}

void FuzzOldState(Rig& rig, Recipe& recipe) {
    constexpr std::pair<std::string_view, size_t> Blocks[] = {
        {"NAM", 9},      {"HiR", 65},    {"CPU", 72},    {"REG", 16},  {"PPU", 3124}, {"DMA", 192},   {"VRA", 65536},
        {"RAM", 131072}, {"SRA", 65536}, {"FIL", 32768}, {"APU", 224}, {"ARE", 8},    {"ARA", 65536}, {"SOU", 66864}};
    const Board board = InsertAnyBoard(rig, recipe);

    ByteWriter writer;
    freeze::WriteSignature(writer, "#!tebrik", 1 + recipe.Below(4));
    // Offsets are kept rather than pointers, as the writer's buffer may move while it grows.
    std::vector<std::pair<size_t, size_t>> places;
    // Stopping after 10 blocks leaves out APU, ARE, ARA and SOU. One block in sixteen gets a size
    // from 1 to twice the usual, 1 to 18 for NAM, and its header says so.
    for (const auto& [name, usualSize] : std::span(Blocks).first(recipe.OneIn(8) ? 10 : 14)) {
        const size_t size = recipe.OneIn(16) ? 1 + recipe.Below(2 * usualSize) : usualSize;
        freeze::WriteBlockHeader(writer, name, size);
        places.emplace_back(writer.Size(), size);
        writer.WriteZeros(size);
    }
    Bytes file = writer.Bytes();
    std::vector<Section> sections;
    for (const auto& [start, size] : places)
        sections.emplace_back(&file[start], size);
    PatchSections(recipe, file, sections);
    LoadAndPlay(rig, board, recipe, file);
}

void FuzzForeignState(Rig& rig, Recipe& recipe) {
    constexpr size_t SoundFlag = 36;
    const Board board = InsertAnyBoard(rig, recipe);
    Bytes file(0x70000);
    std::ranges::copy(ForeignStateSignature(), file.begin());
    file[SoundFlag] = !recipe.OneIn(8);

    // The blank file must be recognised at this point, as value() fails otherwise, so the
    // signature has to be in place.
    const ForeignState s = ParseForeignState(file).value();
    // The signature is kept out of the patches, so that they do not get the file refused at once.
    PatchSections(recipe, file,
                  {s.Header.subspan(ForeignStateSignature().size()), s.Registers, s.Registers, s.Ram, s.Vram,
                   s.SoundRam, s.SoundUnit, s.DspRegisters, s.ChipRam, s.SuperFx, s.Sa1, s.Spc7110Values});
    LoadAndPlay(rig, board, recipe, file);
}

void FuzzMovie(Rig& rig, Recipe& recipe) {
    const Board board = Boards("plain").front();
    rig.Insert(board, true);
    rig.Host.DrawFrames = false;

    static const Bytes sram = Gzip(Bytes(0x20000));
    MovieFile movie{
        .Header = {.FrameCount = recipe.Below(4), .ControllerMask = recipe.Byte(), .Options = recipe.Byte()},
        .Metadata = std::u16string(recipe.Below(600), u'm')};
    // True is 1, so this sets bit 0 in seven of eight movies; in the eighth the random byte
    // decides.
    movie.Header.Options |= !recipe.OneIn(8); // compressing a state takes long
    movie.StartBlock =
        movie.Header.Options & MovieFromReset ? sram : Gzip(PatchedState(recipe, PlayedState(rig, board)));
    // The input matches the frame count here. Patches to the header further down can make the two
    // disagree.
    movie.Input.resize(movie.Header.InputBytesThrough(movie.Header.FrameCount));
    recipe.Fill(movie.Input);

    Bytes file = WriteMovieFile(movie);
    while (recipe.OneIn(3))
        recipe.Patch(std::span(file).first(MovieHeaderSize));
    recipe.Damage(file);
    const std::string path = rig.Folder.Write("game.vrx", file);
    MovieInfo info;
    ReadMovieInfo(path, info);
    if (StartMoviePlayback(path, recipe.OneIn(2)) != StateResult::Success)
        return;

    // Two or three frames are played in all, against a movie made with 0 to 3, so its end is often
    // reached.
    rig.Play(recipe.Below(2));
    if (IsMovieOpen() && recipe.OneIn(2)) {
        Bytes snapshot = BuildMovieSnapshotBlock();
        recipe.Damage(snapshot);
        ReadFreezeStream(WriteFreezeStream(snapshot), "");
    }
    rig.Play(2);
    // Read before StopMovie closes the movie. If it had turned to recording, the file must open
    // for playback again.
    const bool recorded = movieState.Mode == MovieMode::Recording;
    StopMovie(true);
    Require(!recorded || StartMoviePlayback(path, true) == StateResult::Success, "what was recorded plays");
}

} // namespace vorlen::fuzz
