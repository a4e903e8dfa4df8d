/*
 * Replays recorded single-instruction cases on the sound CPU and compares registers, RAM and cycle
 * count with the recorded outcome. The 256 opcodes are split into sixteen parameterised rows, and
 * a row reads one vector file per opcode. Without the vector folder the rows skip rather than
 * fail.
 */
#include "sound/cpu/sound_cpu.h"
#include "sound/sound_test.h"
#include "support/vector_file.h"

#include <filesystem>
#include <fmt/core.h>

namespace vorlen {
namespace {

using nlohmann::json;

constexpr int StoreWord = 0xDA;
constexpr int Sleep = 0xEF;
constexpr int Stop = 0xFF;

SoundCpuRegisters RegistersOf(const json& state) {
    return {state["psw"], MakeWord(state["a"], state["y"]), state["x"], state["sp"], state["pc"]};
}

std::string Describe(const SoundCpuRegisters& r) {
    return fmt::format("{:04X} YA:{:04X} X:{:02X} S:{:02X} P:{:02X}", r.PC, r.YA, r.X, r.SP, r.Psw);
}

bool TouchesIoPage(const json& state) {
    return std::any_of(state["ram"].begin(), state["ram"].end(),
                       [](const json& byte) { return IsSoundIoPort(byte[0]); });
}

void RunCase(int opcode, const json& test) {
    soundCpuRegisters = RegistersOf(test["initial"]);
    // The step works from LivePc and the unpacked flags, so both are filled from the registers
    // first; StoreSoundCpuRegisters gathers them again for the comparison.
    soundCpuState.LivePc = soundCpuRegisters.PC;
    UnpackSoundCpuPsw();
    for (const json& byte : test["initial"]["ram"])
        SoundCpuWriteAbsolute(byte[0], byte[1]);
    soundUnitState.SoundCycles = 0;

    StepSoundCpu();
    StoreSoundCpuRegisters();

    ASSERT_EQ(Describe(soundCpuRegisters), Describe(RegistersOf(test["final"]))) << test["name"];
    for (const json& byte : test["final"]["ram"])
        ASSERT_EQ(soundCpuState.SoundRam[byte[0]], byte[1].get<u8>()) << test["name"] << " at " << byte[0];

    // MOVW dp,YA is not charged for the chip's dummy read.
    const size_t cycles = test["cycles"].size() - (opcode == StoreWord);
    // The comparison above counts as 1 or 0, so five recorded cycles demand four for opcode 0xDA
    // and five for the others.
    ASSERT_EQ(soundUnitState.SoundCycles, cycles * NominalSoundCycle) << test["name"];
}

/// One test for each sixteen opcodes, so that they can run side by side.
class SoundCpuVectors : public SoundTest, public testing::WithParamInterface<int> {};

TEST_P(SoundCpuVectors, Pass) {
    const std::string vectors = VectorFolder("spc700");
    if (!std::filesystem::exists(vectors))
        GTEST_SKIP() << "no vectors in " << vectors;

    WriteSoundControl(0);
    for (int opcode = GetParam(); opcode < GetParam() + 16; ++opcode) {
        if (opcode == Sleep || opcode == Stop)
            continue;
        int cases = 0;
        for (const json& test : ReadVectorFile(fmt::format("{}/{:02x}.json.gz", vectors, opcode))) {
            if (TouchesIoPage(test["initial"]) || TouchesIoPage(test["final"]))
                continue;
            // An ASSERT inside RunCase only leaves RunCase, so this wrapper is what ends the row
            // at its first bad case.
            ASSERT_NO_FATAL_FAILURE(RunCase(opcode, test));
            ++cases;
        }
        // Guards against a file whose cases are nearly all filtered out above, which would
        // otherwise pass unnoticed.
        EXPECT_GT(cases, 100) << opcode;
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, SoundCpuVectors, testing::Range(0, 256, 16));

} // namespace
} // namespace vorlen
