#pragma once

#include "base/clock.h"
#include "base/graphics_pack_settings.h"
#include "base/text.h"
#include "cart/saves/freeze_file.h"
#include "cart/saves/freeze_image.h"
#include "core/bus/bus.h"
#include "core/ports/registers.h"
#include "support/machine_test.h"

#include <filesystem>
#include <random>

namespace vorlen {

/// A cartridge with a chip, worked through the main bus. Some chips keep logs in the current folder, so that is the
/// test's own.
class ChipTest : public MachineTest {
protected:
    using Bytes = std::vector<u8>;

    static constexpr u32 Megabyte = 0x100000;

    ~ChipTest() override {
        graphicsPackSettings = {};
        SetWallClock({});
    }

    static void Put(u32 address, const Bytes& bytes) {
        for (const u8 value : bytes)
            WriteBusByte(value, address++);
    }

    static void PutNumber(u32 address, u32 value, int size) {
        for (int i = 0; i < size; ++i)
            WriteBusByte(value >> 8 * i, address + i);
    }

    static void Send(u32 port, const Bytes& bytes) {
        for (const u8 value : bytes)
            WriteBusByte(value, port);
    }

    /// With a step of 0, from a port.
    static Bytes Get(u32 address, size_t count, u32 step = 1) {
        Bytes bytes;
        for (; bytes.size() < count; address += step)
            bytes.push_back(ReadBusByte(address));
        return bytes;
    }

    static u32 GetNumber(u32 address, int size) {
        u32 value = 0;
        for (int i = 0; i < size; ++i)
            value |= u32{ReadBusByte(address + i)} << 8 * i;
        return value;
    }

    /// What a transfer from a fixed address, or else a rising one, puts into work RAM.
    static Bytes Dma(u32 source, u32 count, bool fixed = true) {
        PutNumber(reg::WMADDL, 0, 3);
        Put(reg::DMAP0, {static_cast<u8>(fixed << 3), LowByte(reg::WMDATA)});
        PutNumber(reg::A1T0L, source, 3);
        PutNumber(reg::DAS0L, count, 2);
        WriteBusByte(1, reg::MDMAEN);
        return Slice(memoryState.Ram, 0, count);
    }

    static Bytes Slice(const Bytes& bytes, size_t start, size_t count) {
        return {bytes.begin() + start, bytes.begin() + start + count};
    }

    /// The HiROM board of the SPC7110, with the clock if the type is $F9.
    Bytes Spc7110Image(u32 size, u8 type = 0xF5, const std::string& title = "VORLEN TEST") {
        Bytes image =
            MakeCartridge({.Title = title, .Size = size, .MapByte = 0x31, .CartridgeType = type, .SramSizeCode = 3});
        image[0xFFD5] = 0x3A;
        for (u32 i = Megabyte; i < size; ++i)
            image[i] = i * 0x9E3779B1 >> 24;
        return image;
    }

    void Freeze() { ASSERT_TRUE(SaveFreezeFile(folder / "game.000")); }
    void Thaw() { ASSERT_TRUE(LoadFreezeFile(folder / "game.000")); }

    /// The data of a block, by its header, in a freeze image of the machine as it stands.
    static Bytes FrozenBlock(std::string_view header) {
        const Bytes state = WriteFreezeStream();
        const size_t start = AsText(state).find(header);
        if (start == std::string_view::npos)
            return {};
        return Slice(state, start + header.size(), std::stoi(std::string(header.substr(4))));
    }

    int Between(int low, int high) { return std::uniform_int_distribution(low, high)(generator); }

    Bytes RandomBytes(size_t count) {
        Bytes bytes(count);
        std::ranges::generate(bytes, std::ref(generator));
        return bytes;
    }

    std::mt19937 generator;

private:
    CurrentFolder current_{folder};
};

} // namespace vorlen
