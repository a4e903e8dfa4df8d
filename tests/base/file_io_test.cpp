/*
 * Drives the file helpers against a temporary folder on the real file system and reads the outcome
 * back from disk. FullDisk makes writes fail, or kills the process, while it is in scope, so a
 * save can be stopped half-way and the old file compared afterwards. The file name test works
 * through the global gameFiles, which has to be set before a name is asked for.
 */
#include "base/file_io.h"

#include "base/game_files.h"
#include "support/full_disk.h"
#include "support/temp_folder.h"

#include <filesystem>
#include <fmt/core.h>
#include <gmock/gmock.h>

namespace vorlen {
namespace {

namespace fs = std::filesystem;

TEST(SafeWrite, KeepsTheOldFileWhenTheDiskFillsUp) {
    const TempFolder folder;
    const std::string path = folder.Write("game.srm", "old");

    {
        const FullDisk disk(100);
        EXPECT_FALSE(WriteFileSafely(path, std::string(1000, 'x')));
    }
    EXPECT_EQ(folder.ReadText("game.srm"), "old");
    EXPECT_THAT(folder.List(), testing::ElementsAre("game.srm"));
}

TEST(SafeWrite, KeepsTheOldFileWhenTheProgramIsKilledHalfWay) {
    const TempFolder folder;
    const std::string path = folder.Write("game.srm", "old");
    // EXPECT_EXIT runs this in a child process, so the parent survives to read the folder.
    const auto dieWhileSaving = [&] {
        const FullDisk disk(100, FullDisk::ProcessIsKilled);
        return WriteFileSafely(path, std::string(1000, 'x'));
    };
    EXPECT_EXIT(dieWhileSaving(), testing::KilledBySignal(SIGKILL), "");
    EXPECT_EQ(folder.ReadText("game.srm"), "old");
}

TEST(SafeWrite, WritesThroughALinkAndKeepsPermissions) {
    const TempFolder folder;
    const auto mine = fs::perms::owner_read | fs::perms::owner_write;
    fs::permissions(folder.Write("real", "old"), mine);
    fs::create_symlink("real", folder / "link");

    ASSERT_TRUE(WriteFileSafely(folder / "link", "new"));
    EXPECT_TRUE(fs::is_symlink(folder / "link"));
    EXPECT_EQ(folder.ReadText("real"), "new");
    EXPECT_EQ(fs::status(folder / "real").permissions(), mine);
}

TEST(Files, OnlyRegularFilesWithinTheLimitAreRead) {
    const TempFolder folder;
    const std::string path = folder.Write("Game.IPS", "12345");
    EXPECT_TRUE(ReadWholeFile(path, 5));
    EXPECT_FALSE(ReadWholeFile(path, 4));
    EXPECT_FALSE(ReadWholeFile(folder.Path()));
    // The device could supply the 16 bytes, and is refused for not being a regular file.
    EXPECT_FALSE(ReadFileStart("/dev/zero", 16));
    EXPECT_EQ(FindFileIgnoringCase(folder / "game.ips"), path);
    EXPECT_FALSE(FindFileIgnoringCase(folder / "game.ip"));
}

TEST(GameFileNames, FollowTheRomOrTheSaveFolderAndRunOutAtAThousand) {
    gameFiles = {.RomFilePath = "/roms/v1.1/Game 1.0.sfc"};
    EXPECT_EQ(MakeRomFileName(".srm"), "/roms/v1.1/Game 1.0.srm");

    const TempFolder folder;
    gameFiles.FreezeFolder = folder.Path();
    // Numbers 000 to 998 are taken, which leaves 999 as the last one of three digits.
    for (int number = 0; number < 999; ++number)
        folder.Write(fmt::format("Game 1.0{:03}.png", number), "");
    EXPECT_EQ(NextFreeNumberedFileName(".png"), folder / "Game 1.0999.png");
    folder.Write("Game 1.0999.png", "");
    EXPECT_FALSE(NextFreeNumberedFileName(".png"));
}

} // namespace
} // namespace vorlen
