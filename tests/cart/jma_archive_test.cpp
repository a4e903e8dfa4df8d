#include "cart/loading/jma_archive.h"

#include "base/byte_writer.h"
#include "cart/cart_test.h"
#include "cart/loading/rom_loader.h"
#include "core/bus/memory_state.h"

#include <lzma.h>

namespace vorlen {
namespace {

struct Member {
    std::string Name;
    Bytes Data;
    u32 ClaimedSize = Data.size();
};

/// The properties and an LZMA stream that, as in real archives, has no end mark.
Bytes Compress(const Bytes& data, u32 claimedDictionary) {
    lzma_options_lzma options{};
    lzma_lzma_preset(&options, 0);
    options.lc = 2;
    options.lp = 1;
    options.pb = 3;
    const lzma_filter filters[] = {{LZMA_FILTER_LZMA1EXT, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
    Bytes stream(data.size() + 1000);
    size_t size = 0;
    EXPECT_EQ(lzma_raw_buffer_encode(filters, nullptr, data.data(), data.size(), stream.data(), &size, stream.size()),
              LZMA_OK);

    ByteWriter chunk(std::endian::big);
    chunk.Write<u8>((options.pb * 5 + options.lp) * 9 + options.lc);
    chunk.Write<u32>(claimedDictionary);
    chunk.WriteBytes(std::span(stream).first(size));
    return chunk.Bytes();
}

Bytes MakeJma(const std::vector<Member>& members, u32 chunkSize, u32 claimedDictionary = 0x100000) {
    Bytes stream;
    ByteWriter table(std::endian::big);
    for (const Member& member : members) {
        stream = std::move(stream) + member.Data;
        table.WriteText(member.Name + '\0' + "note" + '\0');
        table.Write<u32>(member.ClaimedSize);
        table.Write<u32>(CrcOf(member.Data));
        table.Write<u16>(24 << 9 | 2 << 5 | 29);
        table.Write<u16>(13 << 11 | 45 << 5 | 4);
    }

    ByteWriter archive(std::endian::big);
    archive.WriteText({"JMA\0N\0", 6});
    archive.Write<u32>(chunkSize);
    const size_t step = chunkSize != 0 ? chunkSize : stream.size();
    for (size_t start = 0; start < stream.size(); start += step) {
        const Bytes chunk = Compress(Slice(stream, start, std::min(step, stream.size() - start)), claimedDictionary);
        archive.Write<u32>(chunk.size());
        archive.WriteBytes(chunk);
        archive.Write<u32>(CrcOf(chunk));
    }
    archive.WriteBytes(table.Bytes());
    archive.Write<u32>(table.Size());
    return archive.Bytes();
}

using JmaArchive = CartTest;

TEST_F(JmaArchive, SolidAndChunkedArchivesLoad) {
    const Bytes image = MakeMarkedCartridge();
    const std::vector<Member> members = {{"before", Bytes(0xB123, 1)},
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
    EXPECT_EQ(LoadLargestJmaMember(MakeJma({{"same", Bytes(200, 1)}, {"same", small}}, 0), 100), small);
    EXPECT_EQ(LoadLargestJmaMember(MakeJma({{"too large", Bytes(200)}}, 0), 100), Bytes());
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
