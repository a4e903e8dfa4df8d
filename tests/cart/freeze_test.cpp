/*
 * Takes freeze files apart and builds them again for the tests. Save writes the running machine
 * and returns it as blocks; a test alters them, Image joins them into uncompressed bytes, and Load
 * hands those to the emulator through a second file. ExpectRefused and Watch are the yardsticks:
 * one compares the whole machine before and after, the other turns frames into checksums.
 */
#include "cart/freeze_test.h"

#include "base/overlay_message.h"
#include "cart/saves/freeze_file.h"
#include "cart/saves/freeze_image.h"
#include "core/bus/memory_state.h"
#include "core/machine/cpu_timing.h"
#include "core/ports/picture_unit_ports.h"
#include "debugger/feature_reports.h"
#include "debugger/small_reports.h"
#include "render/render_frame_state.h"
#include "support/sound_recorder.h"

#include <algorithm>
#include <fmt/core.h>
#include <zlib.h>

namespace vorlen {

FreezeBlocks FreezeBlocks::FromFile(const std::string& path) {
    gzFile file = gzopen(path.c_str(), "rb");
    // gzdirect is true for plain data, so this insists that the emulator compresses what it saves.
    EXPECT_FALSE(gzdirect(file));
    FreezeBlocks image{.SignatureLine = std::string(14, ' ')};
    gzread(file, image.SignatureLine.data(), 14);
    for (char name[5] = {}; gzread(file, name, 4) == 4;) {
        std::string digits;
        for (int c; (c = gzgetc(file)) != ':' && c != -1;)
            digits += static_cast<char>(c);
        // Checks the colon and the padding together: a 56-byte CPU block must read "CPU:000056:".
        EXPECT_EQ(name[3] + digits, fmt::format(":{:06}", std::stoi(digits)));
        Bytes data(std::stoi(digits));
        EXPECT_EQ(gzread(file, data.data(), data.size()), std::ssize(data));
        image.Blocks.emplace_back(std::string(name, 3), data);
    }
    gzclose(file);
    return image;
}

// An unknown name appends an empty block, which may move the others and end references taken
// before.
Bytes& FreezeBlocks::operator[](std::string_view name) {
    for (auto& [blockName, data] : Blocks)
        if (blockName == name)
            return data;
    return Blocks.emplace_back(name, Bytes()).second;
}

void FreezeBlocks::Remove(std::initializer_list<std::string_view> names) {
    std::erase_if(Blocks, [&](const auto& block) { return std::ranges::count(names, block.first) != 0; });
}

std::string FreezeBlocks::Layout() const {
    std::string text;
    for (const auto& [name, data] : Blocks)
        if (name != "NAM")
            text += fmt::format("{}{}:{}", text.empty() ? "" : " ", name, data.size());
    return text;
}

Bytes FreezeBlocks::Image() const {
    Bytes image = BytesOf(SignatureLine);
    // The length comes from the data itself, so a resized block stays consistent: 16 bytes of REG
    // give "REG:000016:". Six digits are the minimum, and a longer length takes more.
    for (const auto& [name, data] : Blocks)
        image = std::move(image) + BytesOf(fmt::format("{}:{:06}:", name, data.size())) + data;
    return image;
}

void PutLittle(Bytes& bytes, size_t offset, u32 value, size_t width) {
    for (size_t i = 0; i < width; ++i)
        bytes.at(offset + i) = static_cast<u8>(value >> 8 * i);
}

FreezeBlocks FreezeTest::Save() {
    EXPECT_TRUE(SaveFreezeFile(folder / "game.000"));
    return FreezeBlocks::FromFile(folder / "game.000");
}

bool FreezeTest::Load(const Bytes& bytes) { return LoadFreezeFile(folder.Write("made.001", bytes)); }

void FreezeTest::ExpectRefused(const Bytes& bytes, std::string_view message) {
    const Bytes before = WriteFreezeStream();
    // Cleared so that a message from an earlier step cannot pass for this one.
    overlayMessage = {};
    EXPECT_FALSE(Load(bytes));
    EXPECT_EQ(overlayMessage.Text, message);
    EXPECT_TRUE(WriteFreezeStream() == before);
}

std::vector<u32> FreezeTest::Watch(int frames) {
    SoundRecorder sound(false);
    std::vector<u32> crcs;
    while (frames-- > 0) {
        overlayMessage = {};
        renderFrameState.RenderThisFrame = true;
        RunFrames(1);
        sound.MixFrame();
        // Two values a frame, picture first, so Watch(8) gives 16.
        crcs.insert(crcs.end(), {testHost.FrameCrc(), CrcOf(memoryState.Ram)});
    }
    return crcs;
}

void FreezeTest::Exercise() {
    for (u16 port = 0x2134; port <= 0x2180; ++port)
        ReadPictureUnitRegister(port);
    // $2104 takes its bytes in pairs, hence twice. Where these writes land is decided by the
    // address registers that were loaded.
    for (const u16 port : {0x2104, 0x2104, 0x2118, 0x2119, 0x2122, 0x2180})
        WritePictureUnitRegister(port, 0xA5);
    for (const auto describe : {DescribeVideoState, DescribeSampleAddresses, DescribeSoundUnit, DescribeSprites})
        describe();
    cpuTiming.CpuFlags &= ~CpuFlagHalted;
    Watch(3); // the first ends early, and the second may still be blanked
}

} // namespace vorlen
