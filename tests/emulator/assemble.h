// Test helper: a routine assembled by the real assembler, its listing map, and a guard that
// skips a test when this build has no emulator.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/emulator/trial_run.h"
#include "app/nasm/quiet_assembly.h"

namespace emulator_test {

struct Assembled {
    std::vector<uint8_t> binary;
    nasm::ListingMap listing;
};

// Lines joined with "\n"; line 1 is the first. Fails the test when the assembler does.
inline Assembled Assemble(const std::string& source) {
    nasm::QuietAssembler assembler;
    nasm::QuietAssembly result =
        assembler.Run(nasm::QuietAssemblyInputs::ForThisProgram(source, "", "emulator_tests"));
    EXPECT_TRUE(result.ok) << result.failure << result.output;
    return {std::move(result.binary), std::move(result.listing)};
}

inline emulator::Report RunRoutine(const std::string& source,
                                   const std::vector<emulator::Argument>& arguments,
                                   emulator::RunOptions options = {}) {
    const Assembled code = Assemble(source);
    return emulator::RunTrial(code.binary, code.listing, arguments, options);
}

inline const emulator::Check* FindCheck(const emulator::Report& report, const std::string& name) {
    for (const emulator::Check& check : report.checks) {
        if (check.name == name) return &check;
    }
    return nullptr;
}

}  // namespace emulator_test

#define SKIP_WITHOUT_EMULATOR()                                                            \
    do {                                                                                   \
        if (!emulator::EmulatorAvailable())                                                \
            GTEST_SKIP() << "this build has no Unicorn emulator library: nothing can run"; \
    } while (0)
