// Seeds for the randomised tests: PELLICOR_TEST_SEED replays a failure, else a fresh seed.
#pragma once

#include <cstdlib>
#include <random>

inline unsigned TestSeed() {
    if (const char* fixed = std::getenv("PELLICOR_TEST_SEED")) {
        return static_cast<unsigned>(std::strtoul(fixed, nullptr, 10));
    }
    return std::random_device{}();
}
