/*
 * Runs recorded 65816 cases against whichever core the VectorSubject describes, through its
 * registers, its step function and its memory maps. The maps are pointed at one flat RAM buffer,
 * then each case loads its state, steps once and is compared. If the vector folder is absent the
 * test is skipped.
 */
#include "support/cpu_vectors.h"

#include "support/machine_test.h"
#include "support/vector_file.h"

#include <filesystem>
#include <fmt/core.h>

namespace vorlen {
namespace {

using nlohmann::json;

CpuRegisters RegistersOf(const json& state) {
    CpuRegisters r{state["pbr"], state["dbr"], state["p"], state["a"], state["d"],
                   state["s"],   state["x"],   state["y"], state["pc"]};
    // Emulation mode is kept as an extra bit in P and pins the stack to one page. Expected states
    // pass through here too, so both sides are adjusted alike.
    if (state["e"] != 0) {
        r.P |= StatusEmulation;
        r.S = EmulationStackPage | (r.S & 0xFF);
    }
    return r;
}

std::string Describe(const CpuRegisters& r) {
    return fmt::format("{:06X} A:{:04X} X:{:04X} Y:{:04X} D:{:04X} DB:{:02X} S:{:04X} P:{:03X}", r.ProgramAddress(),
                       r.A, r.X, r.Y, r.D, r.DB, r.S, r.P);
}

// The RAM is not cleared between cases, so a case may depend only on the bytes it lists.
void RunCase(const VectorSubject& subject, const json& test, std::vector<u8>& ram) {
    subject.Registers = RegistersOf(test["initial"]);
    for (const json& byte : test["initial"]["ram"])
        ram[byte[0]] = byte[1];
    subject.Step();
    ASSERT_EQ(Describe(subject.Registers), Describe(RegistersOf(test["final"]))) << test["name"];
    for (const json& byte : test["final"]["ram"])
        ASSERT_EQ(ram[byte[0]], byte[1].get<u8>()) << test["name"] << " at " << byte[0];
}

} // namespace

void RunCpuVectors(const VectorSubject& subject) {
    const std::string folder = VectorFolder("65816");
    if (!std::filesystem::exists(folder))
        GTEST_SKIP() << "no vectors in " << folder;

    std::vector<u8> ram(AddressMask + 1);
    for (u32 block = 0; block < BlockCount; ++block)
        subject.ReadMap[block] = subject.WriteMap[block] = MapEntry::Memory(&ram[block * BlockSize]);

    int cases = 0;
    for (const auto& file : std::filesystem::directory_iterator(folder)) {
        for (const json& test : ReadVectorFile(file.path())) {
            ASSERT_NO_FATAL_FAILURE(RunCase(subject, test, ram));
            ++cases;
        }
    }
    EXPECT_GT(cases, 0);
}

} // namespace vorlen
