/*
 * Feeds spoilt versions of the program's smaller files to their readers: cheats, usage maps,
 * character tables, clock records, graphics packs and settings. FuzzSmallFile draws one kind and
 * hands it the rest of the recipe. The kinds that need a machine insert a board and then load,
 * play or save. For usage maps and settings the program first writes a valid file that the recipe
 * then alters, which gets further into a parser than random bytes would.
 */
#include "base/byte_writer.h"
#include "base/clock.h"
#include "base/graphics_pack_settings.h"
#include "base/text.h"
#include "cart/cheats/cheat_codes.h"
#include "cart/cheats/cheat_list.h"
#include "cart/loading/cartridge_setup.h"
#include "cart/loading/rom_loader.h"
#include "cart/saves/sram_file.h"
#include "core/bus/bus.h"
#include "debugger/character_table.h"
#include "debugger/usage_files.h"
#include "frontend/front_end_state.h"
#include "frontend/stored_settings.h"
#include "fuzz/targets.h"
#include "platform/settings_store.h"

#include <filesystem>
#include <fmt/core.h>

namespace vorlen::fuzz {
namespace {

// The length runs from 0 to longest inclusive, so an empty file is among the cases.
Bytes AnyBytes(Recipe& recipe, size_t longest) {
    Bytes bytes(recipe.Below(longest + 1));
    recipe.Fill(bytes);
    return bytes;
}

/// Mostly of the characters that a text format cares about.
std::string AnyText(Recipe& recipe, std::string_view alphabet, size_t longest) {
    std::string text(AsText(AnyBytes(recipe, longest)));
    // Bytes from 0xE0 up stay as they are; the rest are folded into the alphabet. With the 23
    // characters used for cheat codes, 0x41 is 65, and 65 % 23 = 19 picks x. The casts keep a
    // negative char from becoming a wild index.
    for (char& c : text)
        if (static_cast<u8>(c) < 0xE0)
            c = alphabet[static_cast<u8>(c) % alphabet.size()];
    return text;
}

void Cheats(Rig& rig, Recipe& recipe) {
    rig.Folder.Write("game.cht", AnyBytes(recipe, 28 * (MaxCheats + 2)));
    rig.Insert(recipe.Pick(Boards()));
    for (const auto decode : {DecodeGameGenieCode, DecodeProActionReplayCode, DecodeGoldFingerCode})
        decode(AnyText(recipe, "0123456789ABCDEFdfXx-: ", 15));
    rig.Play(1);
    // Each change draws its own index below MaxCheats, whatever the list holds, so entries that do
    // not exist may be addressed too.
    for (const auto change : {DisableCheat, EnableCheat, DeleteCheat})
        change(recipe.Below(MaxCheats));
    SaveRomImage();
    RestoreAllCheats();
    Require(SaveCheatFile("game.cht"), "the cheats are saved");
}

void UsageMap(Rig& rig, Recipe& recipe) {
    rig.Insert(Boards().front());
    SaveGameUsageMap();
    const auto load = recipe.OneIn(2) ? OpenUsageMapFile : LoadUsageMapFile;
    const bool exportUsage = recipe.OneIn(4);
    // The map just saved is the starting point. It must have at least 16 bytes, or first(16) would
    // be out of range.
    Bytes file = rig.Folder.Read("game.usage");
    if (recipe.OneIn(2))
        recipe.Patch(std::span(file).first(16));
    recipe.Damage(file);
    if (load(rig.Folder.Write("other.usage", file)) && exportUsage)
        ExportUsageOffsets("offsets.txt");
}

void Table(Rig&, Recipe& recipe) { ParseCharacterTable(AnyText(recipe, "0123456789ABCDEFaf==/* \r\n\n", 400)); }

/// The S-RTC's record follows the S-RAM in its file; the SPC7110's clock has a file to itself.
void Clock(Rig& rig, Recipe& recipe) {
    const Board board = recipe.OneIn(2) ? Boards("spc7110").back() : Boards("other-chips").back();
    rig.Insert(board);
    // The S-RAM size depends on the inserted board, so Insert has to come first. Before the damage
    // only the last 25 bytes are random.
    Bytes sram(SramSize() + 25);
    Bytes clock(24);
    recipe.Fill(std::span(sram).last(25));
    recipe.Fill(clock);
    recipe.Damage(sram);
    recipe.Damage(clock);
    rig.Folder.Write("game.rtc", clock);
    // The time is set before the load and again after it, so any span may seem to have passed,
    // even a negative one.
    SetWallClock(recipe.Long());
    LoadSramFile(rig.Folder.Write("game.srm", sram));
    SetWallClock(recipe.Long());
    PlayHostileGame(rig, board, recipe);
    SaveSramFile("game.srm");
}

/// Records of a key, an offset and a length, as both chips' indexes have them. The keys are few, so that they are
/// found.
Bytes MakePackIndex(Recipe& recipe, u32 (*key)(u32)) {
    ByteWriter index;
    for (int count = recipe.Below(80); count > 0; --count) {
        index.Write<u32>(key(recipe.Below(64)));
        // Shifts of 0 to 31 bits give offsets and lengths of many magnitudes, so that some can fit
        // the small data files and others point far outside.
        for (int field = 0; field < 2; ++field)
            index.Write<u32>(recipe.Long() >> recipe.Below(32));
    }
    Bytes file = index.Bytes();
    recipe.Damage(file);
    return file;
}

// Writes to consecutive addresses in the order given: {1, 1} at 0x4800 reaches 0x4800 and then
// 0x4801.
void WriteAll(u32 address, std::initializer_list<u32> values) {
    for (const u32 value : values)
        WriteBusByte(value, address++);
}

void Sdd1Pack(Rig& rig, Recipe& recipe) {
    graphicsPackSettings.Sfz2 = rig.Folder.Path();
    rig.Folder.Write("SDD1GFX.IDX", MakePackIndex(recipe, [](u32 number) { return number << 4; }));
    rig.Folder.Write("SDD1GFX.DAT", AnyBytes(recipe, 2000));
    rig.Folder.Write("game.dat", AnyBytes(recipe, 100));
    rig.Insert(Boards("other-chips").front());
    LoadSramFile("game.srm");
    for (int transfer = 0; transfer < 4; ++transfer) {
        // DMA channel 0 reads from $C00000 plus 0 to 63 and writes to the VRAM data port. The
        // length is at most 0x0FFF, except that the console takes 0 as 0x10000.
        WriteAll(0x4300, {0x08 | recipe.Below(8), 0x18, recipe.Below(64), 0, 0xC0, recipe.Byte(), recipe.Below(16)});
        WriteAll(0x4800, {1, 1});
        // This write starts the transfer, so the channel and the chip must be set up by now.
        WriteAll(0x420B, {1});
    }
    SaveSramFile("game.srm");
}

void Spc7110Pack(Rig& rig, Recipe& recipe) {
    graphicsPackSettings.Spc7110Mode = static_cast<Spc7110PackMode>(recipe.Below(3));
    std::filesystem::create_directory("MISC-SP7");
    rig.Folder.Write("MISC-SP7/index.bin", MakePackIndex(recipe, [](u32 number) { return number << 8 | number % 2; }));
    // Table 5 becomes 000005.bin. The requests below use 0 to 9, so some have no file.
    for (int table = 1; table < 8; ++table)
        rig.Folder.Write(fmt::format("MISC-SP7/{:06X}.bin", table), AnyBytes(recipe, 300));
    rig.Folder.Write("misc-sp7.dat", AnyBytes(recipe, 100));
    const Board board = Boards("spc7110").front();
    rig.Insert(board);
    for (int request = recipe.Below(16); request > 0; --request) {
        WriteAll(0x4801, {recipe.Below(10), 0, 0, recipe.Below(2), recipe.Byte(), recipe.Byte()});
        ReadBusByte(0x4800);
    }
    PlayHostileGame(rig, board, recipe);
}

void Settings(Rig& rig, Recipe& recipe) {
    // Keeps the settings inside the rig's folder, away from the user's own, and so must precede
    // the first load or save.
    setenv("XDG_CONFIG_HOME", rig.Folder.Path().c_str(), true);
    frontEndState = {};
    LoadSettings();
    SaveSettings();
    std::string text = rig.Folder.ReadText("vorlen/settings.ini");
    for (int count = recipe.Below(32); count > 0; --count) {
        // If no '=' follows the drawn position, find gives npos, and npos + 1 is 0, so the first
        // line is replaced from its start. Without a line feed, replace stops at the end of the
        // text.
        const size_t value = text.find('=', recipe.Below(text.size())) + 1;
        text.replace(value, text.find('\n', value) - value, AnyText(recipe, "0123456789012999--  \\nr[]=\r\n", 24));
    }
    Bytes file(text.begin(), text.end());
    recipe.Damage(file);
    rig.Folder.Write("vorlen/settings.ini", file);
    LoadSettings();
    SaveSettings();

    // The save after the damage may drop or correct values, so only from here on must the text
    // stay the same.
    const std::string saved = rig.Folder.ReadText("vorlen/settings.ini");
    LoadSettings();
    SaveSettings();
    Require(rig.Folder.ReadText("vorlen/settings.ini") == saved, "saved settings come back unchanged");
}

} // namespace

void FuzzSmallFile(Rig& rig, Recipe& recipe) {
    constexpr void (*Kinds[])(Rig&, Recipe&) = {Cheats, UsageMap, Table, Clock, Sdd1Pack, Spc7110Pack, Settings};
    rig.Host.DrawFrames = false;
    recipe.Pick(Kinds)(rig, recipe);
}

} // namespace vorlen::fuzz
