#pragma once

#include "coproc/sa1/registers.h"
#include "coproc/sa1/sa1_bus.h"
#include "coproc/sa1/sa1_cpu.h"
#include "support/stepping_test.h"

namespace vorlen {

/// A cartridge with the SA-1, whose main CPU only loops.
class Sa1Test : public SteppingTest {
protected:
    static constexpr u32 Megabyte = 0x100000;
    static constexpr u32 CodeSize = 0x20000;
    static inline const CartridgeLayout Layout = {.MapByte = 0x23, .CartridgeType = 0x35, .SramSizeCode = 7};

    void SetUp() override { LoadImage(MakeCartridge(Layout)); }

    void Scramble(std::span<u8> bytes) {
        for (u8& byte : bytes)
            byte = (noise_ = noise_ * 1664525 + 1013904223) >> 24;
    }

    /// Loads a program's image with noise after it.
    void LoadExtended(std::vector<u8> image, u32 size) {
        image.resize(size);
        Scramble(std::span(image).subspan(CodeSize));
        LoadImage(image);
    }

    /// The main CPU writes so many bytes of a value, the lowest first.
    static void Write(u32 address, u32 value, u32 size = 1) {
        for (u32 i = 0; i < size; ++i)
            WriteBusByte(value >> 8 * i, address + i);
    }

    static u64 Read(u32 address, u32 size = 1) {
        u64 value = 0;
        for (u32 i = 0; i < size; ++i)
            value |= u64{ReadBusByte(address + i)} << 8 * i;
        return value;
    }

    /// Releases the SA-1 into a program at the start of I-RAM.
    static void StartSa1(const std::vector<u8>& program) {
        Poke(sa1::IRam, program);
        Write(sa1::CCNT, sa1::HoldReset);
        Write(sa1::CRV, 0x0000, 2);
        Write(sa1::CCNT, 0);
    }

    /// A pixel of a planar tile, as the picture unit would decode it.
    static u8 TilePixel(const u8* tile, u32 depth, u32 x, u32 y) {
        u8 pixel = 0;
        for (u32 plane = 0; plane < depth; ++plane)
            pixel |= Bit(tile[(plane & 6) * 8 + y * 2 + (plane & 1)], 7 - x) << plane;
        return pixel;
    }

    /// So many bits of a stream whose first bit is the lowest of its first byte.
    static u32 StreamBits(const u8* stream, u32 first, u32 count) {
        u32 value = 0;
        for (u32 i = 0; i < count; ++i)
            value |= Bit(stream[(first + i) / 8], (first + i) % 8) << i;
        return value;
    }

private:
    u32 noise_ = 1;
};

} // namespace vorlen
