// The switch between this build of the library and an earlier one. The benchmark's
// calls of exported functions go through generated entries that jump through a
// table: by default it holds this build's exports; with `--baseline=<library>`
// (environment KVRCC_BENCH_BASELINE, set by main) a second table holds the
// earlier build's, loaded as a separate copy with its own core library, and a
// UseBefore in scope sends every call to it.
#pragma once

#include <benchmark/benchmark.h>

#include <string>

namespace kvb {

// True when an earlier build was loaded and exports `name`.
bool has_before(const std::string& name);

// While alive, calls of exported functions go to the earlier build.
class UseBefore {
public:
    UseBefore();
    ~UseBefore();
    UseBefore(const UseBefore&) = delete;
    UseBefore& operator=(const UseBefore&) = delete;

private:
    void* const* saved_;
};

// Registers `<row>/before` beside a row of the export `name` when the earlier build
// has it: `run(state)` as the row does it, with the calls sent to the earlier build.
template <class Run>
void register_before(const std::string& name, const std::string& row, Run run) {
    if (!has_before(name)) return;
    benchmark::RegisterBenchmark((row + "/before").c_str(), [run](benchmark::State& st) {
        const UseBefore before;
        run(st);
    })->Unit(benchmark::kMicrosecond);
}

}  // namespace kvb
