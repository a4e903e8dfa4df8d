/*
 * Writes ROM images to a temporary folder in many forms (plain, with a copier header, split,
 * zipped, interleaved, patched, damaged) and loads them through LoadRomFile. ExpectLoads compares
 * what arrives in memory with the clean image by size and CRC, and Files() before and after shows
 * what the load did to the disk. Cleaning an image may rewrite its file after a question, which
 * testHost answers and keeps. SaveRomImage must later write an edited image back in a fitting
 * form, put it in a copy, or refuse.
 */
#include "cart/loading/rom_loader.h"

#include "base/emulator_settings.h"
#include "base/game_files.h"
#include "base/overlay_message.h"
#include "cart/cart_test.h"
#include "cart/loading/interleave.h"
#include "cart/loading/ips_patch.h"
#include "cart/loading/load_report.h"
#include "core/bus/bus.h"
#include "debugger/hex_freeze.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <random>

namespace vorlen {
namespace {

using namespace std::string_view_literals;

/// As a copier stores it: the upper halves of all banks, then the lower halves.
Bytes Interleaved(const Bytes& image) {
    // For an image of 0x40000 bytes the halves at 0x8000, 0x18000, 0x28000 and 0x38000 come first,
    // then those at 0, 0x10000, 0x20000 and 0x30000.
    Bytes stored;
    for (const size_t half : {0x8000, 0})
        for (size_t bank = 0; bank < image.size(); bank += 0x10000)
            stored = std::move(stored) + Slice(image, bank + half, 0x8000);
    return stored;
}

class RomLoader : public CartTest {
protected:
    // The CRC is that of the image after patches and reordering, so expected is what the game
    // should see, not the bytes of its file.
    void ExpectLoads(const std::string& path, const Bytes& expected) {
        ASSERT_TRUE(LoadRomFile(path)) << path;
        EXPECT_EQ(memoryState.CalculatedSize, expected.size()) << path;
        EXPECT_EQ(memoryState.RomCrc32, CrcOf(expected)) << path;
        EXPECT_EQ(gameFiles.RomFilePath, path);
    }

    const Bytes image = MakeMarkedCartridge({.Size = 0x40000, .MapByte = 0x21});
    const Bytes firstHalf = Slice(image, 0, 0x20000);
    const Bytes secondHalf = Slice(image, 0x20000, 0x20000);
};

TEST_F(RomLoader, CleanImageLoadsFromEveryContainerWithoutAQuestion) {
    // The second part must be found from the name of the first, even where the case differs, as
    // with SF8001XA and sf8001xb. In largest.ZIP the member with the 200-letter name is the one to
    // pick, because huge does not qualify. In series.zip the pair a.1 and a.2 goes before the
    // larger member, in number order and not in archive order.
    folder.Write("split.2", secondHalf);
    folder.Write("sf8001xb.078", secondHalf);
    folder.Write("readme.txt", "small");
    folder.Write(std::string(200, 'n'), image);
    folder.Write("huge", Bytes(0x900000));
    folder.Write("a.1", firstHalf);
    folder.Write("a.2", secondHalf);
    folder.Write("larger", Bytes(0x80000));
    const std::string paths[] = {
        folder.Write("plain.sfc", image),        folder.Write("split.1", firstHalf),
        folder.Write("SF8001XA.078", firstHalf), Zip("largest.ZIP", "readme.txt nnn* huge"),
        Zip("series.zip", "larger a.2 a.1"),
    };
    const auto before = Files();
    for (const std::string& path : paths) {
        ExpectLoads(path, image);
        EXPECT_TRUE(memoryState.HiRom);
    }
    EXPECT_TRUE(testHost.Questions.empty());
    EXPECT_EQ(Files(), before);
}

TEST_F(RomLoader, HeaderIsRemovedFromTheFileAndNothingElseIs) {
    const Bytes tail = BytesOf("less than a block");
    emulatorSettings.ForceHeader = true;
    // The 17 tail bytes are no part of the loaded image, yet both the rewrite and the later save
    // keep them in the file.
    ExpectLoads(folder.Write("game.smc", WithCopierHeader(image + tail)), image);
    EXPECT_EQ(memoryState.HeaderCount, 1u);
    EXPECT_NE(testHost.Questions.at(0).find("have a header"), std::string::npos);
    EXPECT_EQ(CrcOf(folder.Read("game.smc")), CrcOf(image + tail));
    EXPECT_FALSE(emulatorSettings.ForceHeader);

    ASSERT_TRUE(SaveRomImage());
    EXPECT_EQ(CrcOf(folder.Read("game.smc")), CrcOf(image + tail));
}

TEST_F(RomLoader, HeaderThatOnlyTheScoresRevealIsSkippedAndKept) {
    const Bytes loRom = MakeMarkedCartridge();
    // No question and no rewrite here: header and 100-byte tail stay in the file, and saving puts
    // them back around the image.
    const Bytes file = WithCopierHeader(loRom + Bytes(100, 7));
    ExpectLoads(folder.Write("game.smc", file), loRom);
    EXPECT_TRUE(testHost.Questions.empty());
    ASSERT_TRUE(SaveRomImage());
    EXPECT_EQ(CrcOf(folder.Read("game.smc")), CrcOf(file));
}

TEST_F(RomLoader, ArchivesAndSeriesAreNeverOverwritten) {
    folder.Write("member", WithCopierHeader(image));
    folder.Write("split.2", WithCopierHeader(secondHalf));
    folder.Write("SF8001XB.smc", WithCopierHeader(secondHalf));
    // The copy of a split .smc gets -joined in its name, as SF8001XA.smc would be the first part
    // itself.
    const std::pair<std::string, std::string> cases[] = {
        {Zip("packed.ZiP", "member"), "packed.smc"},
        {folder.Write("split.1", WithCopierHeader(firstHalf)), "split.smc"},
        {folder.Write("SF8001XA.smc", WithCopierHeader(firstHalf)), "SF8001XA-joined.smc"},
    };
    for (const auto& [path, copy] : cases) {
        auto expected = Files();
        expected[copy] = CrcOf(image);
        ExpectLoads(path, image);
        EXPECT_EQ(Files(), expected);

        // An edit goes to the copy, and the next load does not take it away.
        memoryState.Rom[5] = 0x77;
        ASSERT_TRUE(SaveRomImage());
        ExpectLoads(path, image);
        EXPECT_EQ(folder.Read(copy).at(5), 0x77);
    }
}

TEST_F(RomLoader, InterleavedImagesArePutInOrder) {
    const Bytes large = MakeMarkedCartridge({.Size = 0x300000, .MapByte = 0x21});
    const Bytes plain = Interleaved(large);
    // Interleaved gives 0x180000 bytes of upper halves and as many of lower ones. This form moves
    // the last 0x80000 bytes of the lower halves in front of the others.
    const Bytes gd24 = Slice(plain, 0, 0x180000) + Slice(plain, 0x280000, 0x80000) + Slice(plain, 0x180000, 0x100000);

    const Bytes loRom = MakeMarkedCartridge({.Size = 0x100000});
    Bytes mode2;
    // Mode 2 stores the sixteen 64 KB blocks of a megabyte with a stride of four.
    for (const size_t bank : {0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15})
        mode2 = std::move(mode2) + Slice(loRom, bank << 16, 0x10000);

    Bytes extended = MakeMarkedCartridge({.Size = 0x480000, .MapByte = 0x35});
    // The part beyond 4 MB gets its own header and vectors, copied from 0xFFB0 to 0xFFFF, and each
    // part is then interleaved by itself.
    std::copy_n(&extended[0xFFB0], 0x50, &extended[0x40FFB0]);
    const Bytes twoParts = Interleaved(Slice(extended, 0, 0x400000)) + Interleaved(Slice(extended, 0x400000, 0x80000));

    const struct {
        Bytes Stored;
        const Bytes& Clean;
        bool* Override;
    } cases[] = {
        {Interleaved(image), image, nullptr},
        {gd24, large, &emulatorSettings.ForceInterleaveGd24},
        {mode2, loRom, &emulatorSettings.ForceInterleaved2},
        {twoParts, extended, nullptr},
    };
    for (const auto& test : cases) {
        emulatorSettings = {};
        testHost.Questions.clear();
        if (test.Override)
            *test.Override = true;
        ExpectLoads(folder.Write("game.smc", test.Stored), test.Clean);
        EXPECT_NE(testHost.Questions.at(0).find("interleaved"), std::string::npos);
        EXPECT_EQ(CrcOf(folder.Read("game.smc")), CrcOf(test.Clean));
        // The addresses are compared: loRom is the one LoROM image among the cases.
        EXPECT_EQ(memoryState.HiRom, &test.Clean != &loRom);
    }
}

TEST_F(RomLoader, ConversionIsReportedInGreen) {
    ASSERT_TRUE(LoadRomFile(folder.Write("game.smc", Interleaved(MakeCartridge({.MapByte = 0x21})))));
    EXPECT_EQ(infoTextColour, 0x00FF00u);
    // 0xF81F covers red and blue in a 5-6-5 colour, so green is all that may remain.
    EXPECT_EQ(emulatorSettings.OverlayTextColour & 0xF81F, 0);
}

TEST_F(RomLoader, ConversionThatMakesThingsWorseIsUndone) {
    const Bytes loRom = MakeMarkedCartridge({.Size = 0x100000});
    Bytes lying = loRom;
    lying[0xFFD5] = 0x20;
    emulatorSettings.ForceHiRom = true; // finds a LoROM's map byte in the HiROM position
    // The loader asks once, converts, finds the result worse and goes back, so memory and file
    // both hold the image as it was.
    ExpectLoads(folder.Write("game.smc", lying), lying);
    EXPECT_TRUE(memoryState.HiRom);
    EXPECT_EQ(testHost.Questions.size(), 1u);
    EXPECT_EQ(CrcOf(folder.Read("game.smc")), CrcOf(lying));
}

TEST_F(RomLoader, Mode2LeavesAPartialMegabyteAlone) {
    const Bytes original = MakeMarkedCartridge({.Size = 0x140000});
    Bytes converted = original;
    ConvertInterleaveMode2(converted);
    // Going back from mode 2, block 1 comes from position 4, which is 0x40000. The 0x40000 bytes
    // after the first megabyte are no full group of sixteen blocks and stay put.
    EXPECT_EQ(CrcOf(Slice(converted, 0x10000, 0x10000)), CrcOf(Slice(original, 0x40000, 0x10000)));
    EXPECT_EQ(CrcOf(Slice(converted, 0x100000, 0x40000)), CrcOf(Slice(original, 0x100000, 0x40000)));
}

// A chip of no round size still answers with all of itself. Past the end of the file the board reads as zeros, and
// only past the last bank that the chip fills do its missing address lines repeat it.
TEST_F(RomLoader, LastPartialBankIsMappedWhereItBelongs) {
    // In the HiROM case bank $C1 starts at 0x10000, so $C1AC00 is offset 0x1AC00. In the LoROM
    // case a bank holds 0x8000 bytes, so $039000 is 3 * 0x8000 + 0x1000 = 0x19000, and $049000 is
    // in the first bank past the file.
    const struct {
        CartridgeLayout Layout;
        u32 Tail; ///< an address in the last bank
        u32 TailOffset;
        u32 PastEnd; ///< the address of the first byte past the file
        u32 Mirror;  ///< an address that shows image offset 0x1000 again
    } cases[] = {
        {{.Size = 0x1AD00, .MapByte = 0x21}, 0xC1AC00, 0x1AC00, 0xC1AD00, 0xC21000},
        {{.Size = 0x1A000}, 0x039000, 0x19000, 0x03A000, 0x049000},
    };
    for (const auto& test : cases) {
        Bytes odd = MakeMarkedCartridge(test.Layout);
        odd[test.TailOffset] = 0xA5;
        std::ranges::fill(memoryState.Rom, 0xDB); // as a larger game would have left it
        LoadImage(odd);
        EXPECT_EQ(PeekBusByte(test.Tail), 0xA5) << std::hex << test.Tail;
        EXPECT_EQ(PeekBusByte(test.PastEnd), 0) << std::hex << test.PastEnd;
        EXPECT_EQ(PeekBusByte(test.Mirror), 1) << std::hex << test.Mirror;

        // What identifies the game is still counted over whole 8 KB steps.
        EXPECT_EQ(memoryState.CalculatedSize, 0x1A000u);
        // 0x1AD00 counts as 13 steps of 0x2000, which is 0x1A000.
        EXPECT_EQ(memoryState.RomCrc32, CrcOf(Slice(odd, 0, 0x1A000)));
    }
}

TEST_F(RomLoader, PatchedImageLoadsAlikeEveryTime) {
    LoadImage(MakeCartridge({.Size = 0x80000}, Bytes(0x7000, 0xDB)));
    std::ranges::fill(memoryState.Rom, 0xDB); // none of it may show through where the patch grows the image

    // Patch offsets count the copier header of 0x200 bytes, so 0x210 lands at 0x10. The run of two
    // z at 0x421FE lands at 0x41FFE and grows the image to 0x42000, with zeros in the gap.
    folder.Write("hack.IPS", "PATCH\x00\x02\x10\x00\x02hi\x04\x21\xFE\x00\x00\x00\x02zEOF"sv);
    Bytes expected = image + Bytes(0x1FFE) + BytesOf("zz");
    std::ranges::copy("hi"sv, &expected[0x10]);
    const std::string path = folder.Write("hack.smc", WithCopierHeader(image));
    const auto before = Files();
    ExpectLoads(path, expected);
    EXPECT_EQ(Files(), before);

    expected[0x20] = memoryState.Rom[0x20] = 0x55;
    ASSERT_TRUE(SaveRomImage());
    ExpectLoads(path, expected);
}

TEST_F(RomLoader, PatchComesFromTheSaveFolderUnlessPatchesAreOff) {
    const TempFolder saves;
    gameFiles.FreezeFolder = saves.Path();
    // The three bytes after EOF are the length to cut to, here 0x020000, the first half of the
    // image.
    saves.Write("game.ips", "PATCHEOF\x02\x00\x00"sv);
    const std::string path = folder.Write("game.sfc", image);
    ExpectLoads(path, firstHalf);
    emulatorSettings.NoPatch = true;
    ExpectLoads(path, image);
}

TEST_F(RomLoader, PatchedInterleavedImageIsNotSaved) {
    folder.Write("game.ips", "PATCH\x00\x00\x10\x00\x01xEOF"sv);
    const std::string path = folder.Write("game.smc", Interleaved(image));
    const auto before = Files();
    ASSERT_TRUE(LoadRomFile(path));
    // The patch wrote to 0x10 of the stored form, which is the upper half of bank 0, so the byte
    // ends up at 0x8010: patches go in before the reordering.
    EXPECT_EQ(memoryState.Rom[0x8010], 'x');
    EXPECT_FALSE(SaveRomImage());
    EXPECT_EQ(testHost.Errors.size(), 1u);
    EXPECT_EQ(Files(), before);
}

TEST(IpsPatch, Records) {
    // A record is a 3-byte offset, a 2-byte length and data; length 0 makes it a run with its own
    // length and one byte. A run of 0 at offset 6 just pads with zeros. A record cut short writes
    // what falls inside the image. One at 0x7FFFFF ends the patching, so the z after it is lost.
    // With the header dropped, 0x200 is subtracted, and a record that starts at 0x1FF is skipped
    // whole. A length after EOF can shorten the image but not lengthen it, and is ignored when
    // incomplete.
    const struct {
        std::string_view Patch;
        bool HeaderDropped;
        std::string_view Result;
    } cases[] = {
        {"PATCX\0\0\0\0\1xEOF"sv, false, "abcd"},
        {"PATCH\0\0\1\0\0\0\2-EOF"sv, false, "a--d"},
        {"PATCH\0\0\6\0\0\0\0-EOF"sv, false, "abcd\0\0"sv},
        {"PATCH\0\0\0\0\1x\0\0\2\0\7yyy"sv, false, "xbyy"},
        {"PATCH\0\0\0\0\1x\x7F\xFF\xFF\0\2yy\0\0\1\0\1zEOF"sv, false, "xbcd"},
        {"PATCH\0\2\0\0\1x\0\1\xFF\0\2yyEOF"sv, true, "xbcd"},
        {"PATCHEOF\0\2\2"sv, true, "ab"},
        {"PATCHEOF\0\0\2"sv, true, ""},
        {"PATCHEOF\0\0\x09"sv, false, "abcd"},
        {"PATCHEOF\0\0"sv, false, "abcd"},
    };
    for (const auto& test : cases) {
        Bytes bytes = BytesOf("abcd");
        ApplyIpsPatch(bytes, BytesOf(test.Patch), test.HeaderDropped);
        EXPECT_EQ(bytes, BytesOf(test.Result)) << "case " << &test - cases;
    }
}

TEST_F(RomLoader, RefusalLeavesTheRunningGameAndTheFilesAlone) {
    folder.Write("member", image);
    // Packed with -0 the member is stored uncompressed, so the bit flipped in the middle falls in
    // its data and must be caught by the checksum.
    Bytes zip = folder.Read(std::filesystem::path(Zip("good.zip", "-0 member")).filename().string());
    zip[zip.size() / 2] ^= 1;
    folder.Write("big.2", Bytes(0x500000));
    folder.Write("part.1", Bytes(0x500000));
    folder.Write("part.2", Bytes(0x500000));
    std::filesystem::create_directory(folder / "folder.sfc");
    const std::pair<std::string, std::string_view> cases[] = {
        {folder / "missing.sfc", "Could not read"},
        {folder / "folder.sfc", "Could not read"},
        {folder.Write("empty.sfc", ""), "too small"},
        {folder.Write("short.sfc", Slice(image, 0, 0x1FFF)), "too small"},
        {folder.Write("header.smc", WithCopierHeader({})), "too small"},
        {folder.Write("huge.sfc", Bytes(0x900200)), "too large"},
        {folder.Write("big.1", Bytes(0x500000)), "too large"},
        {Zip("parts.zip", "part.1 part.2"), "too large"},
        {folder.Write("damaged.zip", zip), "Invalid Zip Archive."},
        {folder.Write("cut.zip", Slice(zip, 0, zip.size() - 30)), "Invalid Zip Archive."},
        {folder.Write("game.RAR", image), "Rar Archives are not currently supported."},
        {folder.Write("game.jma", image), "Invalid JMA."},
        {folder.Write("declined.smc", WithCopierHeader(image)), "will not be loaded"},
    };

    LoadImage(MakeCartridge({.Title = "UNIRACERS", .SramSizeCode = 1}));
    memoryState.Ram[0] = 0x42;
    const u32 romCrc = CrcOf(memoryState.Rom);
    const auto before = Files();
    // A refusal must come before the running game is given up, so the hook fails the test when
    // called. It is cleared afterwards so that later loads may unload the cartridge.
    cartridgeUnloadHook = [] { ADD_FAILURE() << "the running cartridge was unloaded"; };
    testHost.Answer = false;
    for (const auto& [path, message] : cases) {
        testHost.Errors.clear();
        EXPECT_FALSE(LoadRomFile(path)) << path;
        ASSERT_EQ(testHost.Errors.size(), 1u) << path;
        EXPECT_NE(testHost.Errors[0].find(message), std::string::npos) << path << ": " << testHost.Errors[0];
    }
    cartridgeUnloadHook = nullptr;
    EXPECT_EQ(gameFiles.RomFilePath, folder / "game.sfc");
    EXPECT_EQ(CrcOf(memoryState.Rom), romCrc);
    EXPECT_EQ(memoryState.CalculatedSize, 0x20000u);
    EXPECT_EQ(PeekBusByte(0), 0x42);
    EXPECT_EQ(Files(), before);
}

TEST_F(RomLoader, OverridesForARefusedFileDoNotCutTheNext) {
    emulatorSettings.ForceHeader = true;
    // Had this load left the override set, the next would cut 0x200 bytes from an image without a
    // header.
    EXPECT_FALSE(LoadRomFile(folder / "missing.sfc"));
    LoadImage(image);
    EXPECT_EQ(CrcOf(folder.Read("game.sfc")), CrcOf(image));
}

TEST_F(RomLoader, ReorderingThatFoundNoResetVectorNeverReachesTheFile) {
    Bytes unfinished = image;
    // 0x7FFD is the high byte of the reset vector at the end of a 32 KB half. Zeroed in all
    // halves, the vector points below $8000, where bank 0 has no ROM, whichever half the
    // reordering puts there.
    for (size_t vector = 0x7FFD; vector < unfinished.size(); vector += 0x8000)
        unfinished[vector] = 0;
    const std::string path = folder.Write("unfinished.smc", WithCopierHeader(unfinished));
    const auto before = Files();
    EXPECT_TRUE(LoadRomFile(path));
    EXPECT_FALSE(SaveRomImage());
    EXPECT_EQ(Files(), before);
}

// The question is put only where Yes would write the file. Otherwise the load goes on, and its report says why the
// file stays as it is.
TEST_F(RomLoader, NoQuestionWhereTheFileWillNotBeWritten) {
    folder.Write("hack.ips", "PATCH\x00\x00\x10\x00\x01xEOF"sv);
    Bytes unfinished = image;
    for (size_t vector = 0x7FFD; vector < unfinished.size(); vector += 0x8000)
        unfinished[vector] = 0;
    folder.Write("member", WithCopierHeader(image));
    // The name that the cleaned copy of packed.zip would take is already in use, and that file
    // must not be overwritten.
    folder.Write("packed.smc", image);
    const std::pair<std::string, std::string_view> cases[] = {
        {folder.Write("hack.smc", WithCopierHeader(image)), "IPS patch"},
        {folder.Write("unfinished.smc", WithCopierHeader(unfinished)), "reset vector"},
        {Zip("packed.zip", "member"), "\"packed.smc\""},
    };
    const auto before = Files();
    for (const auto& [path, reason] : cases) {
        ASSERT_TRUE(LoadRomFile(path)) << path;
        const std::string& report = overlayMessage.Text;
        EXPECT_TRUE(report.starts_with("ROM not saved: ")) << report;
        EXPECT_NE(report.find(reason), std::string::npos) << report;
        EXPECT_NE(report.find("CRC32: "), std::string::npos) << "the information line went";
    }
    EXPECT_TRUE(testHost.Questions.empty());
    EXPECT_TRUE(testHost.Errors.empty());
    EXPECT_EQ(Files(), before);

    // A caller that never lets the file be written has nothing to ask either.
    EXPECT_TRUE(LoadRomFile(folder.Write("plain.smc", WithCopierHeader(image)), RomFileRewrite::Never));
    EXPECT_TRUE(testHost.Questions.empty());
}

TEST_F(RomLoader, RewriteThatFailsRefusesTheLoad) {
    folder.Write("member", WithCopierHeader(image));
    const std::string path = Zip("game.zip", "member");
    // The cleaned copy of an archive goes to this folder, which does not exist, so the load fails.
    // With Never nothing has to be written, and the same archive loads.
    gameFiles.FreezeFolder = folder / "missing";
    EXPECT_FALSE(LoadRomFile(path));
    EXPECT_TRUE(testHost.Errors.at(0).starts_with("Could not open file for writing."));
    EXPECT_EQ(gameFiles.RomFilePath, "");
    EXPECT_TRUE(LoadRomFile(path, RomFileRewrite::Never));
}

TEST_F(RomLoader, FrozenBytesDoNotReachTheNextGame) {
    LoadImage(firstHalf);
    // The record points into the ROM buffer, which the next game reuses. If it outlived the load,
    // the next frame would put 0x99 at 0x10 again.
    hexFreezeRecord = {std::span(memoryState.Rom).subspan(0x10, 1), {0x99}};
    LoadImage(image);
    RunFrames(1);
    EXPECT_EQ(memoryState.Rom[0x10], 0);
}

// Whatever the header claims, every block of the bus must lie in memory: the sanitizers are the judge.
TEST_F(RomLoader, RandomImagesRunHarmlessly) {
    std::mt19937 random(1);
    constexpr u8 MapBytes[] = {0x20, 0x21, 0x22, 0x23, 0x25, 0x32, 0x35, 0x3A};
    constexpr u8 Types[] = {0x03, 0x15, 0x25, 0x35, 0x45, 0x55, 0xE5, 0xF5, 0xF6, 0xF9};
    for (int round = 0; round < 40; ++round) {
        Bytes file(0x2000 + random() % 0x18000);
        // std::ref keeps one generator going; passed by value, a copy would advance instead, and
        // the draws below would repeat numbers already used for the file.
        std::ranges::generate(file, std::ref(random));
        // 0x7FC0 and 0xFFC0 are the LoROM and HiROM header positions. Plausible map and type bytes
        // there steer the loader into board layouts that pure noise would seldom reach.
        for (size_t header = 0x7FC0; header + 0x40 <= file.size(); header += 0x8000) {
            file[header + 0x15] = MapBytes[random() % std::size(MapBytes)];
            file[header + 0x16] = Types[random() % std::size(Types)];
        }
        emulatorSettings.ForceInterleaved2 = round % 8 == 0;
        ASSERT_TRUE(LoadRomFile(folder.Write("random.sfc", file), RomFileRewrite::Never));
        for (u32 address = BlockMask; address <= AddressMask; address += BlockSize)
            PeekBusByte(address);
        RunFrames(1);
        EXPECT_EQ(CrcOf(folder.Read("random.sfc")), CrcOf(file));
    }
}

} // namespace
} // namespace vorlen
