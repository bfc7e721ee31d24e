// AHD demosaicing of a 1920x1080 8-bit mosaic of a synthetic picture, beside
// memcpy of the same bytes, LibRaw's AHD interpolation on the same samples (run
// with OMP_NUM_THREADS=1 for one thread) and OpenCV's 8-bit VNG demosaic (one
// thread). The ratio rows alternate ours and the peer in one loop and report the
// median time of each and their ratio (peer time over ours).
#include "bench_demosaic_ahd.h"
#include "entry.h"
#include "peers.h"

#include "../tests/demosaic/model_ahd_libraw.h"

#include <kvrcc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kW = kvb::kW, kH = kvb::kH;

// A BGGR mosaic of soft colour waves over a checker of hard edges, with a
// little noise.
const std::vector<uint8_t>& mosaic8() {
    static const std::vector<uint8_t> m = [] {
        std::vector<uint8_t> v(size_t(kW) * kH);
        uint32_t seed = 26;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                seed = seed * 1103515245u + 12345u;
                const int site = (x & 1) + (y & 1);  // 0 blue, 1 green, 2 red
                const double wave = 90 + 60 * std::cos(x * 0.017 - site) * std::sin(y * 0.023 + 0.5 * site);
                const double block = (((x / 80) ^ (y / 60)) & 1) ? 45 : 0;
                v[size_t(y) * kW + x] = uint8_t(std::clamp(wave + block + double(seed >> 28), 0.0, 255.0));
            }
        return v;
    }();
    return m;
}

constexpr size_t kN = size_t(kW) * kH;
constexpr int kTmpStep = kW + 6;

struct Ours {
    std::vector<uint8_t> tmp = std::vector<uint8_t>(30 * kTmpStep);
    void run(const uint8_t* src, uint8_t* dst) {
        kvriDemosaicAHD_8u_C1C3R(src, {0, 0, kW, kH}, {kW, kH}, kW, dst, 3 * kW, BayerBGGR, tmp.data(), kTmpStep);
    }
};

void copy_mosaic(uint8_t* s) { std::memcpy(s, mosaic8().data(), kN); }

#ifdef KVRCC_HAVE_LIBRAW
struct LibRawPeer {
    mdm::LibRawAhd p;
    bool ok;
    LibRawPeer() {
        const std::vector<uint8_t>& m = mosaic8();
        const std::vector<uint16_t> w(m.begin(), m.end());
        ok = p.load(w.data(), kW, kH, 0);
    }
};
// LibRaw's copy of the mosaic, loaded once, when its first row starts.
LibRawPeer& libraw() {
    static LibRawPeer lr;
    if (!lr.ok) {
        std::fprintf(stderr, "bench demosaic_ahd8: LibRaw refused the frame\n");
        std::abort();
    }
    return lr;
}
#endif

std::vector<kvb::Entry> entries() {
    auto ours = std::make_shared<Ours>();
    kvb::Entry e{"kvriDemosaicAHD_8u_C1C3R", kN, 3 * kN, [ours](uint8_t* s, uint8_t* d) { ours->run(s, d); }};
    e.prepare = copy_mosaic;
    return {e};
}

std::vector<kvb::Peer> peers() {
    std::vector<kvb::Peer> v;
#ifdef KVRCC_HAVE_LIBRAW
    // LibRaw works on its own loaded copy of the same mosaic.
    kvb::Entry lr{"LibRaw AHD", kN, 3 * kN, [](uint8_t*, uint8_t*) { libraw().p.run(); }};
    lr.prepare = [](uint8_t*) { libraw(); };
    v.push_back({"kvriDemosaicAHD_8u_C1C3R", lr});
#endif
#ifdef KVRCC_HAVE_OPENCV
    kvb::Entry vng{"OpenCV VNG", kN, 3 * kN, [](uint8_t* s, uint8_t* d) {
                       const cv::Mat a(kH, kW, CV_8UC1, s);
                       cv::Mat b(kH, kW, CV_8UC3, d);
                       cv::cvtColor(a, b, cv::COLOR_BayerBGGR2RGB_VNG);
                   }};
    vng.prepare = copy_mosaic;
    v.push_back({"kvriDemosaicAHD_8u_C1C3R", vng});
#endif
    return v;
}

const bool kRegistered = kvb::register_entries("demosaic_ahd8", entries(), peers());

// Alternates ours and the peer on the same mosaic.
void alternate(benchmark::State& st, const std::function<void()>& peer) {
    Ours o;
    std::vector<uint8_t> dst(3 * kN);
    kvb_ahd::alternate(st, [&] { o.run(mosaic8().data(), dst.data()); }, peer);
}

const bool kRatios = [] {
#ifdef KVRCC_HAVE_LIBRAW
    benchmark::RegisterBenchmark("demosaic_ahd8/kvriDemosaicAHD_8u_C1C3R/ratio LibRaw AHD over ours",
                                 [](benchmark::State& st) { alternate(st, [] { libraw().p.run(); }); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(15);
#endif
#ifdef KVRCC_HAVE_OPENCV
    benchmark::RegisterBenchmark("demosaic_ahd8/kvriDemosaicAHD_8u_C1C3R/ratio OpenCV VNG over ours",
                                 [](benchmark::State& st) {
                                     const cv::Mat src(kH, kW, CV_8UC1, const_cast<uint8_t*>(mosaic8().data()));
                                     cv::Mat dst;
                                     alternate(st, [&] { cv::cvtColor(src, dst, cv::COLOR_BayerBGGR2RGB_VNG); });
                                 })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(41);
#endif
    return true;
}();

}  // namespace
