// AHD demosaicing of a 1920x1080 16-bit mosaic of a synthetic picture, beside
// LibRaw's AHD interpolation (held to one thread) and memcpy of the output bytes. The ratio case alternates the two calls in one
// loop and reports the median time of each and their ratio.
#include "bench_demosaic_ahd.h"
#include "common.h"
#include "peers.h"

#include "../tests/demosaic/model_ahd_libraw.h"

#include <kvrcc.h>

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int kW = kvb::kW, kH = kvb::kH;
constexpr double kPix = double(kW) * kH;

// A BGGR mosaic of smooth ramps with a fine texture and some hard edges.
const std::vector<uint16_t>& mosaic() {
    static const std::vector<uint16_t> m = [] {
        std::vector<uint16_t> v(size_t(kW) * kH);
        uint32_t seed = 27;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                seed = seed * 1664525u + 1013904223u;
                const int colour = (y & 1) + (x & 1);  // 0 blue, 1 green, 2 red
                const double base = 20000 + 15000 * std::sin(x * 0.013 + colour) * std::cos(y * 0.011);
                const double edge = ((x / 64 + y / 48) & 1) ? 9000 : 0;
                v[size_t(y) * kW + x] = uint16_t(std::clamp(base + edge + double(seed >> 22), 0.0, 65535.0));
            }
        return v;
    }();
    return m;
}

struct Ours {
    std::vector<uint16_t> dst = std::vector<uint16_t>(size_t(kW) * kH * 3), tmp = std::vector<uint16_t>(30 * (kW + 6));
    void run() {
        kvriDemosaicAHD_16u_C1C3R(mosaic().data(), {0, 0, kW, kH}, {kW, kH}, 2 * kW, dst.data(), 6 * kW, BayerBGGR,
                                  tmp.data(), 2 * (kW + 6));
    }
};

void bench_ours(benchmark::State& st) {
    Ours o;
    kvb_ahd::loop(st, [&] { o.run(); }, kPix, kPix * 8);
}

#ifdef KVRCC_HAVE_LIBRAW
void bench_libraw(benchmark::State& st) {
    mdm::LibRawAhd peer;
    if (!peer.load(mosaic().data(), kW, kH, 0)) {
        st.SkipWithError("LibRaw refused the frame");
        return;
    }
    kvb_ahd::loop(st, [&] { peer.run(); }, kPix, kPix * 8);
}

// Alternates ours and LibRaw's in one loop.
void bench_ratio(benchmark::State& st) {
    Ours o;
    mdm::LibRawAhd peer;
    if (!peer.load(mosaic().data(), kW, kH, 0)) {
        st.SkipWithError("LibRaw refused the frame");
        return;
    }
    kvb_ahd::alternate(st, [&] { o.run(); }, [&] { peer.run(); }, "libraw");
}
#endif

const bool kRegistered = [] {
    // LibRaw's interpolation runs on OpenMP threads where its build has them: one.
    using SetThreads = void (*)(int);
    if (auto f = reinterpret_cast<SetThreads>(dlsym(RTLD_DEFAULT, "omp_set_num_threads"))) f(1);
    benchmark::RegisterBenchmark("demosaic_ahd16/kvriDemosaicAHD_16u_C1C3R", bench_ours)->Unit(benchmark::kMillisecond);
#ifdef KVRCC_HAVE_LIBRAW
    benchmark::RegisterBenchmark("demosaic_ahd16/kvriDemosaicAHD_16u_C1C3R/LibRaw AHD", bench_libraw)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("demosaic_ahd16/ratio LibRaw AHD over ours", bench_ratio)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(15);
#endif
    benchmark::RegisterBenchmark("demosaic_ahd16/memcpy C1C3 16u", [](benchmark::State& st) {
        kvb::memcpy_baseline(st, size_t(kW) * kH * 6, kPix);
    })->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
