/*
 * Turns a recipe into ROM images, patches and archives that are partly plausible and partly
 * broken, and loads them as the program would. FuzzRomFile builds an image with a header, forces
 * loader options, may add an IPS patch, and then loads and plays the image from one file or split
 * over two. FuzzArchive packs small cartridges as a zip or JMA, spoils the container and plays a
 * frame if it still loads. The helpers draw from one recipe in turn, so reordering the draws
 * changes what an existing recipe produces.
 */
#include "base/byte_writer.h"
#include "base/emulator_settings.h"
#include "base/text.h"
#include "cart/loading/cartridge_header.h"
#include "cart/loading/rom_loader.h"
#include "cart/saves/sram_file.h"
#include "core/bus/bus.h"
#include "debugger/hex_view.h"
#include "debugger/usage_files.h"
#include "fuzz/targets.h"
#include "support/jma_writer.h"

#include <zip.h>

namespace vorlen::fuzz {
namespace {

// Seven times in eight the base is a multiple of 0x2000 from 0 to 0x40000, so an empty image is
// possible. Extras of 1 and 0x1FFF break that alignment: Below(33) = 30 with an extra of 1 gives
// 0x4001.
size_t ChooseImageSize(Recipe& recipe) {
    constexpr size_t Large[] = {0x200000, 0x300000, 0x402000, 0x410000, 0x600000, MaxRomSize};
    constexpr size_t Extra[] = {0, 0, 0, 0, CopierHeaderSize, CopierHeaderSize, 1, 0x1FFF};
    const size_t size = recipe.OneIn(8) ? recipe.Pick(Large) : 0x2000 * (32 - recipe.Below(33));
    return size + recipe.Pick(Extra);
}

/// The title comes first in the recipe, so that a seed need only be a title that the loader knows.
Bytes MakeImage(Recipe& recipe) {
    constexpr u8 MapBytes[] = {0x20, 0x21, 0x22, 0x23, 0x25, 0x30, 0x31, 0x32, 0x35, 0x3A};
    constexpr u8 Types[] = {0x00, 0x02, 0x03, 0x13, 0x15, 0x25, 0x34, 0x35, 0x45, 0x55, 0xE5, 0xF3, 0xF5, 0xF6, 0xF9};
    constexpr u8 SatelliteFields[] = {0x00, 0x00, 0x00, 0xFF, 0xFF, 0x20, 0x00, ExtendedHeaderMark};
    const std::string title(AsText(recipe.Text()).substr(0, 21));
    const Bytes model = MakeCartridge({title, 0x10000, 0x20});
    Bytes bank(model.begin(), model.begin() + 0x8000);
    // The view covers 0x7FB0 to 0x7FFF of the bank, so header[0x25] is the byte at 0x7FD5. The
    // bank must not be resized while the view is in use.
    const auto header = std::span(bank).last(0x50);
    std::ranges::copy(title.substr(0, 4), &header[2]); // the game code
    header[0x25] = recipe.Pick(MapBytes);
    header[0x26] = recipe.Pick(Types);
    recipe.Fill(header.subspan(0x27, 4));
    if (recipe.OneIn(12))
        std::ranges::copy(SatelliteFields, &header[0x23]);
    while (recipe.OneIn(3))
        recipe.Patch(recipe.OneIn(4) ? bank : header);

    Bytes image(ChooseImageSize(recipe));
    // A size with a copier header's remainder puts the bank behind that header. One in sixteen of
    // the other images is shifted although its size does not call for it.
    const size_t skipped = image.size() % 0x2000 == CopierHeaderSize || recipe.OneIn(16) ? CopierHeaderSize : 0;
    do {
        const size_t start = skipped + 0x8000 * recipe.Below(2) + (recipe.OneIn(2) ? ExtendedRomStart : 0);
        // A start beyond the image falls back to its place within the first ExtendedRomStart
        // bytes. If that is outside too, as in an empty image, nothing is copied.
        const size_t at = start < image.size() ? start : start % ExtendedRomStart;
        if (at < image.size())
            std::copy_n(bank.begin(), std::min(bank.size(), image.size() - at), &image[at]);
    } while (recipe.OneIn(4));
    return image;
}

Bytes MakeIpsPatch(Recipe& recipe, size_t imageSize) {
    ByteWriter patch(std::endian::big);
    const auto writeOffset = [&] {
        // Offsets reach up to 0x1000 past the image, and one in sixteen may be anywhere in the 24
        // bits that a record can address.
        const u32 offset = recipe.Below(recipe.OneIn(16) ? 1 << 24 : imageSize + 0x1000);
        patch.Write<u8>(BankOf(offset));
        patch.Write<u16>(offset);
    };
    patch.WriteText("PATCH");
    while (!recipe.OneIn(3) && recipe.HasMore()) {
        writeOffset();
        Bytes data(recipe.Below(8));
        patch.Write<u16>(data.size());
        // Size 0 marks a run, whose two bytes of count and one of value make 3. A size of 5 is
        // simply followed by 5 bytes.
        data.resize(data.empty() ? 3 : data.size()); // a run has a count and a value instead
        recipe.Fill(data);
        patch.WriteBytes(data);
    }
    patch.WriteText("EOF");
    // Some patches carry three more bytes after the end mark, the length to cut the file to.
    if (recipe.OneIn(4))
        writeOffset();
    Bytes file = patch.Bytes();
    recipe.Damage(file);
    return file;
}

// Contradictory options may be set together. They go into the global settings, so this has to run
// before the image is loaded.
void ForceOptions(Recipe& recipe) {
    EmulatorSettings& s = emulatorSettings;
    bool* const options[] = {&s.ForceLoRom,       &s.ForceHiRom,        &s.ForceHeader,         &s.ForceNoHeader,
                             &s.ForceInterleaved, &s.ForceInterleaved2, &s.ForceNotInterleaved, &s.ForceInterleaveGd24,
                             &s.ForcePal,         &s.ForceSuperFx,      &s.ForceDsp1,           &s.ForceSa1,
                             &s.ForceC4,          &s.ForceSdd1};
    while (recipe.OneIn(3))
        *recipe.Pick(options) = true;
}

/// Both ends of every block, so that a map that reaches past its memory shows at once.
void SweepBus() {
    // Adding and subtracting the last byte leaves the first unchanged but touches both ends, and
    // volatile keeps the compiler from dropping the accesses. Blocks in the read map have to be
    // writable too.
    for (const BusMap* map : {&memoryState.ReadMap, &memoryState.WriteMap})
        for (const MapEntry& entry : *map)
            if (volatile u8* const block = entry.Block)
                block[0] = block[0] + block[BlockMask] - block[BlockMask];
    // Where the read map has no memory, the last address of the block is read through the bus
    // instead.
    for (u32 address = BlockMask; address <= AddressMask; address += BlockSize)
        if (!memoryState.ReadMap[BlockOf(address)].Block)
            PeekBusByte(address);
}

void LoadAndPlay(Rig& rig, Recipe& recipe, const std::string& path) {
    if (!LoadRomFile(path))
        return Require(!rig.Host.Errors.empty(), "a refusal is explained");
    LoadSramFile("game.srm");
    SweepBus();
    MakeHexView(PresetHexRange(HexArea::Rom));
    // Drawn before the game is played, because PlayHostileGame uses up the rest of the recipe.
    const bool exportUsage = recipe.OneIn(4) && memoryState.RomFileSize < 0x20000;
    rig.Host.DrawFrames = false;
    PlayHostileGame(rig, recipe.Pick(Boards()), recipe);
    SaveSramFile("game.srm");
    SaveRomImage();
    if (exportUsage)
        ExportUsageOffsets("offsets.txt");
}

// Gives one to four members, whose names may repeat. About half are cut to fewer than 0x100 bytes;
// the others keep all 0x8000, some with CopierHeaderSize zeros appended.
std::vector<JmaInput> MakeMembers(Recipe& recipe) {
    constexpr const char* Names[] = {"game.sfc", "game.1", "game.2", "game.3", "SF8001XA", "SF8001XB", ".1", "a/"};
    std::vector<JmaInput> members;
    do {
        Bytes data = MakeCartridge({.Size = 0x8000});
        data.resize(recipe.OneIn(2) ? recipe.Below(0x100) : 0x8000 + CopierHeaderSize * recipe.Below(2));
        members.push_back({recipe.Pick(Names), data});
    } while (recipe.OneIn(2) && members.size() < 4);
    return members;
}

// The zip library writes to a path, so the archive is made in the current folder, which is the
// rig's, and read back for the caller to damage.
Bytes MakeZip(Rig& rig, Recipe& recipe) {
    const zipFile zip = zipOpen64("made.zip", APPEND_STATUS_CREATE);
    for (const JmaInput& member : MakeMembers(recipe)) {
        const int method = recipe.OneIn(4) ? 0 : Z_DEFLATED;
        zipOpenNewFileInZip64(zip, member.Name.c_str(), nullptr, nullptr, 0, nullptr, 0, nullptr, method, 1,
                              recipe.OneIn(4));
        zipWriteInFileInZip(zip, member.Data.data(), member.Data.size());
        zipCloseFileInZip(zip);
    }
    zipClose(zip, nullptr);
    return rig.Folder.Read("made.zip");
}

Bytes MakeTamperedJma(Recipe& recipe) {
    auto members = MakeMembers(recipe);
    // The shift spreads the claimed sizes over many magnitudes, so that small lies turn up as well
    // as huge ones.
    while (recipe.OneIn(4))
        recipe.Pick(members).ClaimedSize = recipe.Long() >> recipe.Below(32);
    const u32 chunkSize = recipe.OneIn(2) ? 0x4000 + recipe.Below(0x8000) : 0;
    return MakeJma(members, chunkSize, recipe.Long(), [&](Bytes& chunk) {
        if (recipe.OneIn(4))
            recipe.Damage(chunk);
    });
}

} // namespace

void FuzzRomFile(Rig& rig, Recipe& recipe) {
    const Bytes image = MakeImage(recipe);
    ForceOptions(recipe);
    if (recipe.OneIn(3))
        rig.Folder.Write("game.ips", MakeIpsPatch(recipe, image.size()));
    if (!recipe.OneIn(8))
        return LoadAndPlay(rig, recipe, rig.Folder.Write("game.sfc", image));

    // The split may be 0 or the whole size, so either part can be empty. The second part has to be
    // on disk before game.1 is loaded.
    const size_t split = recipe.Below(image.size() + 1);
    rig.Folder.Write("game.2", std::span(image).subspan(split));
    LoadAndPlay(rig, recipe, rig.Folder.Write("game.1", std::span(image).first(split)));
}

void FuzzArchive(Rig& rig, Recipe& recipe) {
    const bool zip = recipe.OneIn(2);
    Bytes archive = zip ? MakeZip(rig, recipe) : MakeTamperedJma(recipe);
    while (recipe.OneIn(2)) // both keep their directory at the end
        recipe.Patch(std::span(archive).last(std::min<size_t>(archive.size(), 160)));
    recipe.Damage(archive);
    if (LoadRomFile(rig.Folder.Write(zip ? "game.zip" : "game.jma", archive)))
        rig.Play(1);
}

} // namespace vorlen::fuzz
