// The cost of one call through an exported entry.
#include "common.h"

#include <kvrcc.h>

static void BM_kvrccGetLibVersion(benchmark::State& st) {
    for (auto _ : st) benchmark::DoNotOptimize(kvrccGetLibVersion());
}
BENCHMARK(BM_kvrccGetLibVersion);
