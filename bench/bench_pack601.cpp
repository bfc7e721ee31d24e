// BT.601 4:2:2 packers and the CbYCr unpacker on a 1920x1080 frame, each beside
// memcpy of the same traffic (bytes read plus bytes written) and the closest peer.
#include "common.h"

#include <kvrcc.h>

#include "peers.h"

namespace {

using kvb::kH;
using kvb::kW;
constexpr double kPixels = double(kW) * kH;

// Frame sizes in bytes per pixel of source and destination.
template <class F>
void run(benchmark::State& st, int srcBpp, int dstBpp, F&& call) {
    kvb::Buf src(size_t(srcBpp) * kW * kH), dst(size_t(dstBpp) * kW * kH);
    for (auto _ : st) {
        call(src.data(), dst.data());
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    kvb::set_rate(st, kPixels, double(srcBpp + dstBpp) * kPixels);
}

void memcpy_row(benchmark::State& st, int srcBpp, int dstBpp) {
    kvb::memcpy_baseline(st, size_t(srcBpp + dstBpp) * kW * kH / 2, kPixels);
}

using Packed = Status (*)(const uint8_t*, int, uint8_t*, int, ImageSize);

void packed(benchmark::State& st, Packed fn, int srcBpp) {
    run(st, srcBpp, 2, [&](const uint8_t* s, uint8_t* d) { fn(s, srcBpp * kW, d, 2 * kW, {kW, kH}); });
}

void to_planar(benchmark::State& st, Status (*fn)(const uint8_t*, int, uint8_t* const*, const int*, ImageSize),
               int srcBpp) {
    run(st, srcBpp, 2, [&](const uint8_t* s, uint8_t* d) {
        uint8_t* const planes[3] = {d, d + size_t(kW) * kH, d + size_t(kW) * kH * 3 / 2};
        const int steps[3] = {kW, kW / 2, kW / 2};
        fn(s, srcBpp * kW, planes, steps, {kW, kH});
    });
}

void from_planar(benchmark::State& st, Status (*fn)(const uint8_t* const*, int, uint8_t*, int, ImageSize)) {
    run(st, 3, 2, [&](const uint8_t* s, uint8_t* d) {
        const uint8_t* const planes[3] = {s, s + size_t(kW) * kH, s + size_t(kW) * kH * 2};
        fn(planes, kW, d, 2 * kW, {kW, kH});
    });
}

struct PackedEntry {
    const char* name;
    Packed fn;
    int srcBpp;
};
const PackedEntry kPacked[] = {
    {"BGRToYCbCr422_8u_AC4C2R", kvriBGRToYCbCr422_8u_AC4C2R, 4},
    {"BGRToYCbCr422_8u_C3C2R", kvriBGRToYCbCr422_8u_C3C2R, 3},
    {"RGBToYCbCr422_8u_C3C2R", kvriRGBToYCbCr422_8u_C3C2R, 3},
    {"RGBToYCrCb422_8u_C3C2R", kvriRGBToYCrCb422_8u_C3C2R, 3},
    {"BGRToCbYCr422_8u_AC4C2R", kvriBGRToCbYCr422_8u_AC4C2R, 4},
    {"RGBToCbYCr422_8u_C3C2R", kvriRGBToCbYCr422_8u_C3C2R, 3},
    {"RGBToCbYCr422Gamma_8u_C3C2R", kvriRGBToCbYCr422Gamma_8u_C3C2R, 3},
};
const bool kPackedRegistered = [] {
    for (const PackedEntry& e : kPacked) {
        const std::string n = std::string("pack601_") + e.name;
        benchmark::RegisterBenchmark(n.c_str(), packed, e.fn, e.srcBpp)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((n + "_memcpy").c_str(), memcpy_row, e.srcBpp, 2)->Unit(benchmark::kMillisecond);
    }
    return true;
}();

BENCHMARK_CAPTURE(to_planar, pack601_BGRToYCbCr422_8u_AC4P3R, kvriBGRToYCbCr422_8u_AC4P3R, 4)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(memcpy_row, pack601_BGRToYCbCr422_8u_AC4P3R_memcpy, 4, 2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(to_planar, pack601_BGRToYCbCr422_8u_C3P3R, kvriBGRToYCbCr422_8u_C3P3R, 3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(to_planar, pack601_RGBToYCbCr422_8u_C3P3R, kvriRGBToYCbCr422_8u_C3P3R, 3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(memcpy_row, pack601_C3P3R_memcpy, 3, 2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(from_planar, pack601_RGBToYCbCr422_8u_P3C2R, kvriRGBToYCbCr422_8u_P3C2R)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(from_planar, pack601_RGBToYCrCb422_8u_P3C2R, kvriRGBToYCrCb422_8u_P3C2R)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(memcpy_row, pack601_P3C2R_memcpy, 3, 2)->Unit(benchmark::kMillisecond);

void unpack(benchmark::State& st) {
    run(st, 2, 4, [](const uint8_t* s, uint8_t* d) {
        kvriCbYCr422ToBGR_8u_C2C4R(s, 2 * kW, d, 4 * kW, {kW, kH}, 255);
    });
}
BENCHMARK(unpack)->Name("pack601_CbYCr422ToBGR_8u_C2C4R")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(memcpy_row, pack601_CbYCr422ToBGR_8u_C2C4R_memcpy, 2, 4)->Unit(benchmark::kMillisecond);

#ifdef KVRCC_HAVE_LIBYUV
void yuv_packed(benchmark::State& st, int (*fn)(const uint8_t*, int, uint8_t*, int, int, int)) {
    st.SetLabel(kvb::peer_label("libyuv"));
    run(st, 4, 2, [&](const uint8_t* s, uint8_t* d) { fn(s, 4 * kW, d, 2 * kW, kW, kH); });
}
BENCHMARK_CAPTURE(yuv_packed, pack601_peer_libyuv_ARGBToYUY2, libyuv::ARGBToYUY2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(yuv_packed, pack601_peer_libyuv_ARGBToUYVY, libyuv::ARGBToUYVY)->Unit(benchmark::kMillisecond);
void yuv_i422(benchmark::State& st) {
    st.SetLabel(kvb::peer_label("libyuv"));
    run(st, 4, 2, [](const uint8_t* s, uint8_t* d) {
        libyuv::ARGBToI422(s, 4 * kW, d, kW, d + size_t(kW) * kH, kW / 2, d + size_t(kW) * kH * 3 / 2, kW / 2, kW, kH);
    });
}
BENCHMARK(yuv_i422)->Name("pack601_peer_libyuv_ARGBToI422")->Unit(benchmark::kMillisecond);
void yuv_unpack(benchmark::State& st) {
    st.SetLabel(kvb::peer_label("libyuv"));
    run(st, 2, 4, [](const uint8_t* s, uint8_t* d) { libyuv::UYVYToARGB(s, 2 * kW, d, 4 * kW, kW, kH); });
}
BENCHMARK(yuv_unpack)->Name("pack601_peer_libyuv_UYVYToARGB")->Unit(benchmark::kMillisecond);
#endif

#ifdef KVRCC_HAVE_OPENCV
void cv_unpack(benchmark::State& st) {
    st.SetLabel(kvb::peer_label("OpenCV"));
    run(st, 2, 4, [](const uint8_t* s, uint8_t* d) {
        const cv::Mat in(kH, kW, CV_8UC2, const_cast<uint8_t*>(s));
        cv::Mat out(kH, kW, CV_8UC4, d);
        cv::cvtColor(in, out, cv::COLOR_YUV2BGRA_UYVY);
    });
}
BENCHMARK(cv_unpack)->Name("pack601_peer_opencv_YUV2BGRA_UYVY")->Unit(benchmark::kMillisecond);
#endif

}  // namespace
