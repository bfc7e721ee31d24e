// AHD demosaicing of a 1920x1080 16-bit mosaic of a synthetic picture, beside
// memcpy of the same bytes and LibRaw's AHD interpolation (held to one thread).
// The ratio row alternates the two calls in one loop and reports the median
// time of each and their ratio.
#include "bench_demosaic_ahd.h"
#include "entry.h"
#include "peers.h"

#include "../tests/demosaic/model_ahd_libraw.h"

#include <kvrcc.h>

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <cmath>
#include <vector>

namespace {

constexpr int kW = kvb::kW, kH = kvb::kH;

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

constexpr size_t kN = size_t(kW) * kH;
constexpr int kTmpStep = 2 * (kW + 6);

struct Ours {
    std::vector<uint16_t> tmp = std::vector<uint16_t>(30 * (kW + 6));
    void run(const uint16_t* src, uint16_t* dst) {
        kvriDemosaicAHD_16u_C1C3R(src, {0, 0, kW, kH}, {kW, kH}, 2 * kW, dst, 6 * kW, BayerBGGR, tmp.data(), kTmpStep);
    }
};

#ifdef KVRCC_HAVE_LIBRAW
// LibRaw's copy of the mosaic, loaded once, when its first row starts.
mdm::LibRawAhd& libraw() {
    static mdm::LibRawAhd* p = [] {
        auto* q = new mdm::LibRawAhd;
        if (!q->load(mosaic().data(), kW, kH, 0)) {
            std::fprintf(stderr, "bench demosaic_ahd16: LibRaw refused the frame\n");
            std::abort();
        }
        return q;
    }();
    return *p;
}
#endif

std::vector<kvb::Entry> entries() {
    auto ours = std::make_shared<Ours>();
    kvb::Entry e{"kvriDemosaicAHD_16u_C1C3R", 2 * kN, 6 * kN, [ours](uint8_t* s, uint8_t* d) {
                     ours->run(reinterpret_cast<const uint16_t*>(s), reinterpret_cast<uint16_t*>(d));
                 }};
    e.prepare = [](uint8_t* s) { std::memcpy(s, mosaic().data(), 2 * kN); };
    return {e};
}

std::vector<kvb::Peer> peers() {
    std::vector<kvb::Peer> v;
#ifdef KVRCC_HAVE_LIBRAW
    // LibRaw works on its own loaded copy of the same mosaic.
    kvb::Entry lr{"LibRaw AHD", 2 * kN, 6 * kN, [](uint8_t*, uint8_t*) { libraw().run(); }};
    lr.prepare = [](uint8_t*) { libraw(); };
    v.push_back({"kvriDemosaicAHD_16u_C1C3R", lr});
#endif
    return v;
}

const bool kRegistered = [] {
    // LibRaw's interpolation runs on OpenMP threads where its build has them: one.
    using SetThreads = void (*)(int);
    if (auto f = reinterpret_cast<SetThreads>(dlsym(RTLD_DEFAULT, "omp_set_num_threads"))) f(1);
    kvb::register_entries("demosaic_ahd16", entries(), peers());
#ifdef KVRCC_HAVE_LIBRAW
    // Alternates ours and LibRaw's in one loop.
    benchmark::RegisterBenchmark("demosaic_ahd16/kvriDemosaicAHD_16u_C1C3R/ratio LibRaw AHD over ours",
                                 [](benchmark::State& st) {
                                     Ours o;
                                     std::vector<uint16_t> dst(3 * kN);
                                     mdm::LibRawAhd& peer = libraw();
                                     kvb_ahd::alternate(st, [&] { o.run(mosaic().data(), dst.data()); },
                                                        [&] { peer.run(); }, "libraw");
                                 })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(15);
#endif
    return true;
}();

}  // namespace
