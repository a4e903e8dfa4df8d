/*
 * Builds JMA archives in memory and reads them back, through LoadRomFile as files on disk, or
 * straight through JmaReader and LoadLargestJmaMember, which picks the largest member within a
 * size limit and gives empty bytes when the archive is refused.
 */
#include "cart/loading/jma_archive.h"

#include "cart/cart_test.h"
#include "cart/loading/rom_loader.h"
#include "core/bus/memory_state.h"
#include "support/jma_writer.h"

namespace vorlen {
namespace {

using JmaArchive = CartTest;

TEST_F(JmaArchive, SolidAndChunkedArchivesLoad) {
    const Bytes image = MakeMarkedCartridge();
    // The last member is as large as the game with its copier header, 0x20000 + 0x200, so the
    // first of equals must win. A chunk size of 0xB123 ends a chunk exactly where the first member
    // ends.
    const std::vector<JmaInput> members = {{"before", Bytes(0xB123, 1)},
                                           {"empty", {}},
                                           {"game", WithCopierHeader(image)},
                                           {"as large", Bytes(0x20200, 2)}};
    for (const u32 chunkSize : {0u, 0x5000u, 0xB123u, 0xFFFFFFFFu}) {
        const Bytes archive = MakeJma(members, chunkSize, 0xFFFFFFFF);
        ASSERT_TRUE(LoadRomFile(folder.Write("game.JMA", archive))) << chunkSize;
        EXPECT_EQ(memoryState.RomCrc32, CrcOf(image));
        EXPECT_EQ(memoryState.HeaderCount, 1u);
        EXPECT_EQ(folder.Read("game.JMA"), archive);
    }
}

TEST(JmaReader, ListsAndExtractsEveryMember) {
    const Bytes archive = MakeJma({{"a", BytesOf("first")}, {"b", BytesOf("second")}}, 4);
    const JmaReader reader(archive);
    const JmaMember& last = reader.JmaListFiles().at(1);
    EXPECT_EQ(last.Name + last.Comment, "bnote");
    EXPECT_STREQ(std::ctime(&last.Modified), "Sun Feb 29 13:45:08 2004\n");
    EXPECT_EQ(reader.JmaExtractFile(last), BytesOf("second"));
}

TEST(JmaReader, ClaimsAreNotTrusted) {
    const Bytes small = BytesOf("fits");
    // Both members share a name, so extraction cannot go by name alone.
    EXPECT_EQ(LoadLargestJmaMember(MakeJma({{"same", Bytes(200, 1)}, {"same", small}}, 0), 100), small);
    EXPECT_EQ(LoadLargestJmaMember(MakeJma({{"too large", Bytes(200)}}, 0), 100), Bytes());
    // A member without a name spoils the whole archive, although b would fit.
    EXPECT_EQ(LoadLargestJmaMember(MakeJma({{"", small}, {"b", small}}, 0), 100), Bytes());
    for (const u32 chunkSize : {0, 2}) {
        EXPECT_EQ(LoadLargestJmaMember(MakeJma({{"short", small, 5000}}, chunkSize), 5000), Bytes());
        // In 32 bits these sizes would add up to the start of the stream.
        const Bytes wrapping = MakeJma({{"a", {}, 0x80000000}, {"b", {}, 0x80000000}, {"c", small}}, chunkSize);
        EXPECT_EQ(LoadLargestJmaMember(wrapping, 100), Bytes());
    }
}

TEST(JmaReader, DamageIsNoticed) {
    const Bytes data = BytesOf("the quick brown fox jumps over the lazy dog");
    const Bytes archive = MakeJma({{"a", data}}, 16);
    // The last four bytes hold the table's length, of which the last byte is enough while the
    // table is shorter than 256 bytes. A change in the table may pass unnoticed, but then the data
    // must still be right.
    const size_t tableStart = archive.size() - 4 - archive.back();
    for (size_t i = 0; i < archive.size(); ++i) {
        EXPECT_EQ(LoadLargestJmaMember(Slice(archive, 0, i), 1000), Bytes()) << "cut at " << i;
        Bytes changed = archive;
        changed[i] ^= 0x80;
        const Bytes result = LoadLargestJmaMember(changed, 1000);
        EXPECT_TRUE(result.empty() || (i >= tableStart && result == data)) << "changed at " << i;
    }
}

} // namespace
} // namespace vorlen
