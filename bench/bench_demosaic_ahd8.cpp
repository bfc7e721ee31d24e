// AHD demosaicing of a 1920x1080 8-bit mosaic of a synthetic picture, beside
// LibRaw's AHD interpolation on the same samples (run with OMP_NUM_THREADS=1
// for one thread), OpenCV's 8-bit VNG demosaic (one thread) and memcpy of the
// output bytes. The ratio cases alternate ours and the peer in one loop and
// report the median time of each and their ratio (peer time over ours).
#include "bench_demosaic_ahd.h"
#include "common.h"
#include "peers.h"

#include "../tests/demosaic/model_ahd_libraw.h"

#include <kvrcc.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

constexpr int kW = kvb::kW, kH = kvb::kH;
constexpr double kPix = double(kW) * kH;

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

struct Ours {
    std::vector<uint8_t> dst = std::vector<uint8_t>(size_t(kW) * kH * 3), tmp = std::vector<uint8_t>(30 * (kW + 6));
    void run() {
        kvriDemosaicAHD_8u_C1C3R(mosaic8().data(), {0, 0, kW, kH}, {kW, kH}, kW, dst.data(), 3 * kW, BayerBGGR,
                                 tmp.data(), kW + 6);
    }
};

void loop(benchmark::State& st, const std::function<void()>& f) { kvb_ahd::loop(st, f, kPix, kPix * 4); }

void alternate(benchmark::State& st, const std::function<void()>& peer) {
    Ours o;
    kvb_ahd::alternate(st, [&] { o.run(); }, peer);
}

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
#endif

#ifdef KVRCC_HAVE_OPENCV
struct OpenCvVng {
    cv::Mat src = cv::Mat(kH, kW, CV_8UC1, const_cast<uint8_t*>(mosaic8().data())), dst;
    OpenCvVng() { cv::setNumThreads(1); }
    void run() { cv::cvtColor(src, dst, cv::COLOR_BayerBGGR2RGB_VNG); }
};
#endif

const bool kRegistered = [] {
    benchmark::RegisterBenchmark("demosaic_ahd8/kvriDemosaicAHD_8u_C1C3R", [](benchmark::State& st) {
        Ours o;
        loop(st, [&] { o.run(); });
    })->Unit(benchmark::kMillisecond);
#ifdef KVRCC_HAVE_LIBRAW
    benchmark::RegisterBenchmark("demosaic_ahd8/kvriDemosaicAHD_8u_C1C3R/LibRaw AHD", [](benchmark::State& st) {
        LibRawPeer lr;
        if (!lr.ok) return st.SkipWithError("LibRaw refused the frame");
        loop(st, [&] { lr.p.run(); });
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("demosaic_ahd8/ratio LibRaw AHD over ours", [](benchmark::State& st) {
        LibRawPeer lr;
        if (!lr.ok) return st.SkipWithError("LibRaw refused the frame");
        alternate(st, [&] { lr.p.run(); });
    })->Unit(benchmark::kMillisecond)->Iterations(15);
#endif
#ifdef KVRCC_HAVE_OPENCV
    benchmark::RegisterBenchmark("demosaic_ahd8/kvriDemosaicAHD_8u_C1C3R/OpenCV VNG", [](benchmark::State& st) {
        OpenCvVng cv;
        loop(st, [&] { cv.run(); });
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("demosaic_ahd8/ratio OpenCV VNG over ours", [](benchmark::State& st) {
        OpenCvVng cv;
        alternate(st, [&] { cv.run(); });
    })->Unit(benchmark::kMillisecond)->Iterations(41);
#endif
    benchmark::RegisterBenchmark("demosaic_ahd8/memcpy C1C3 8u", [](benchmark::State& st) {
        kvb::memcpy_baseline(st, size_t(kW) * kH * 3, kPix);
    })->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
