#pragma once
#include <cstdlib>

// Set (GRAVIK_BENCH_SMOKE) by the test run's smoke check, which runs each benchmark once at its
// smallest size to show that it still runs; programs with a costly set-up or a fixed run length
// shrink it then.
inline bool BenchSmoke() {
    return std::getenv("GRAVIK_BENCH_SMOKE") != nullptr;
}
