// Bayer demosaicing on a 1920x1080 mosaic: bilinear to RGB and VNG to BGRA, 8-
// and 16-bit, beside OpenCV's bilinear and VNG demosaics (single-threaded) and
// memcpy of the output bytes.
#include "common.h"
#include "peers.h"

#include <kvrcc.h>

#include <functional>
#include <string>

namespace {

constexpr int kW = kvb::kW, kH = kvb::kH;
constexpr double kPix = double(kW) * kH;

struct Case {
    std::string name;
    int elem;      // bytes per sample
    int outCh;     // output channels
    std::function<void(const uint8_t*, uint8_t*)> run;
};

void run(benchmark::State& st, const Case& c) {
    kvb::Buf src(size_t(kW) * kH * c.elem), dst(size_t(kW) * kH * c.elem * c.outCh);
    for (auto _ : st) {
        c.run(src.data(), dst.data());
        benchmark::ClobberMemory();
    }
    kvb::set_rate(st, kPix, double(kW) * kH * c.elem * (1 + c.outCh));
}

std::vector<Case> cases() {
    const ImageSize size{kW, kH};
    const ImageRect roi{0, 0, kW, kH};
    std::vector<Case> v = {
        {"kvriCFAToRGB_8u_C1C3R", 1, 3,
         [=](const uint8_t* s, uint8_t* d) { kvriCFAToRGB_8u_C1C3R(s, roi, size, kW, d, 3 * kW, BayerBGGR); }},
        {"kvriCFAToRGB_16u_C1C3R", 2, 3,
         [=](const uint8_t* s, uint8_t* d) {
             kvriCFAToRGB_16u_C1C3R(reinterpret_cast<const uint16_t*>(s), roi, size, 2 * kW,
                                    reinterpret_cast<uint16_t*>(d), 6 * kW, BayerBGGR);
         }},
        {"kvriCFAToBGRA_VNG_8u_C1C4R_L", 1, 4,
         [=](const uint8_t* s, uint8_t* d) {
             kvriCFAToBGRA_VNG_8u_C1C4R_L(s, {kW, kH}, kW, nullptr, d, {0, 0, kW, kH}, 4 * kW, BayerBGGR);
         }},
        {"kvriCFAToBGRA_VNG_16u_C1C4R_L", 2, 4,
         [=](const uint8_t* s, uint8_t* d) {
             kvriCFAToBGRA_VNG_16u_C1C4R_L(reinterpret_cast<const uint16_t*>(s), {kW, kH}, 2 * kW, nullptr,
                                           reinterpret_cast<uint16_t*>(d), {0, 0, kW, kH}, 8 * kW, BayerBGGR);
         }},
    };
#ifdef KVRCC_HAVE_OPENCV
    auto cv = [](int type, int outType, int code) {
        return [=](const uint8_t* s, uint8_t* d) {
            const cv::Mat a(kH, kW, type, const_cast<uint8_t*>(s));
            cv::Mat b(kH, kW, outType, d);
            cv::cvtColor(a, b, code);
        };
    };
    v.push_back({"kvriCFAToRGB_8u_C1C3R/" + kvb::peer_label("OpenCV BayerBG2BGR"), 1, 3,
                 cv(CV_8UC1, CV_8UC3, cv::COLOR_BayerBG2BGR)});
    v.push_back({"kvriCFAToRGB_16u_C1C3R/" + kvb::peer_label("OpenCV BayerBG2BGR 16u"), 2, 3,
                 cv(CV_16UC1, CV_16UC3, cv::COLOR_BayerBG2BGR)});
    v.push_back({"kvriCFAToBGRA_VNG_8u_C1C4R_L/" + kvb::peer_label("OpenCV BayerBG2BGR_VNG"), 1, 3,
                 cv(CV_8UC1, CV_8UC3, cv::COLOR_BayerBG2BGR_VNG)});
    v.push_back({"kvriCFAToBGRA_VNG_16u_C1C4R_L/" + kvb::peer_label("OpenCV BayerBG2BGR 16u"), 2, 3,
                 cv(CV_16UC1, CV_16UC3, cv::COLOR_BayerBG2BGR)});
#endif
    return v;
}

const bool kRegistered = [] {
#ifdef KVRCC_HAVE_OPENCV
    cv::setNumThreads(1);
#endif
    for (const Case& c : cases())
        benchmark::RegisterBenchmark(("demosaic/" + c.name).c_str(), [c](benchmark::State& st) { run(st, c); })
            ->Unit(benchmark::kMicrosecond);
    for (int ch : {3, 4})
        benchmark::RegisterBenchmark(("demosaic/memcpy C1C" + std::to_string(ch)).c_str(), [ch](benchmark::State& st) {
            kvb::memcpy_baseline(st, size_t(kW) * kH * ch, kPix);
        })->Unit(benchmark::kMicrosecond);
    return true;
}();

}  // namespace
