// Shared pieces of the benchmarks: the 1920x1080 frame, rate counters, the
// memcpy baseline, and the peer mode (as installed, or limited to SSE4.1).
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace kvb {

constexpr int kW = 1920;
constexpr int kH = 1080;

// Reports megapixels per second (as "Mpix/s") and bytes per second (read + written).
inline void set_rate(benchmark::State& st, double pixels, double bytes) {
    st.counters["Mpix/s"] = benchmark::Counter(pixels / 1e6, benchmark::Counter::kIsIterationInvariantRate);
    st.SetBytesProcessed(int64_t(st.iterations()) * int64_t(bytes));
}

// A buffer of n bytes filled with a fixed pseudo-random pattern, 64-byte aligned.
struct Buf {
    explicit Buf(size_t n, uint32_t seed = 1) : v(n + 64) {
        uint32_t x = seed;
        for (auto& b : v) { x = x * 1664525u + 1013904223u; b = uint8_t(x >> 24); }
        off = (64 - (reinterpret_cast<uintptr_t>(v.data()) & 63)) & 63;
    }
    uint8_t* data() { return v.data() + off; }
    std::vector<uint8_t> v;
    size_t off;
};

// memcpy of `bytes` bytes: the bandwidth limit beside a conversion that reads and
// writes about as much.
inline void memcpy_baseline(benchmark::State& st, size_t bytes, double pixels) {
    Buf a(bytes), b(bytes);
    for (auto _ : st) {
        std::memcpy(b.data(), a.data(), bytes);
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
    set_rate(st, pixels, double(bytes) * 2);
}

// True when the run was started with --peers_sse41: peers are limited to SSE4.1.
inline bool peers_limited() { return std::getenv("KVRCC_BENCH_SSE41") != nullptr; }
inline std::string peer_label(const char* peer) {
    return std::string(peer) + (peers_limited() ? " (SSE4.1)" : " (as installed)");
}

}  // namespace kvb
