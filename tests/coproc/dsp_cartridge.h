/*
 * Gives the DSP tests a cartridge with the chip and a way to talk to it over the bus. A title
 * selects the variant when the cartridge is inserted; bytes and words then pass through a single
 * data address, where each access moves the dialogue on.
 */
#pragma once

#include "base/bits.h"
#include "core/bus/bus.h"
#include "support/machine_test.h"

#include <random>
#include <vector>

namespace vorlen {

/// A LoROM cartridge with a DSP, which the test works through the main bus as a game would.
class DspCartridgeTest : public MachineTest {
protected:
    using Values = std::vector<int>;

    static constexpr u32 DataRegister = 0x308000;
    static constexpr u32 StatusRegister = 0x30C000;

    static constexpr const char* Dsp1Title = "VORLEN TEST";
    static constexpr const char* Dsp2Title = "DUNGEON MASTER";
    // The hex escapes run together safely because G, which follows the last one, is not a hex
    // digit.
    static constexpr const char* Dsp3Title = "SD\xB6\xDE\xDD\xC0\xDE\xD1GX";
    static constexpr const char* Dsp4Title = "TOP GEAR 3000";

    void Insert(const char* title, std::initializer_list<u8> program = {}) {
        LoadProgram(program, {.Title = title, .CartridgeType = 0x03});
    }

    static void PutBytes(const Values& bytes) {
        for (const int byte : bytes)
            WriteBusByte(byte, DataRegister);
    }

    // Low byte first. Negative numbers go out in two's complement, so -1 and 0xFFFF are the same
    // word.
    static void PutWords(const Values& words) {
        for (const int word : words)
            PutBytes({LowByte(word), HighByte(word)});
    }

    static Values GetBytes(size_t count) {
        Values bytes(count);
        for (int& byte : bytes)
            byte = ReadBusByte(DataRegister);
        return bytes;
    }

    /// Signed.
    static Values GetWords(size_t count) {
        Values words(count);
        for (int& word : words)
            word = static_cast<s16>(ReadBusWord(DataRegister));
        return words;
    }

    // Both ends are included, and high must not be below low.
    int Between(int low, int high) { return low + static_cast<int>(generator() % (high - low + 1)); }

    Values RandomBytes(size_t count) {
        Values bytes(count);
        for (int& byte : bytes)
            byte = Between(0, 255);
        return bytes;
    }

    // Starts from the default seed in each test's new fixture, so a failure repeats with the same
    // numbers.
    std::mt19937 generator;
};

} // namespace vorlen
