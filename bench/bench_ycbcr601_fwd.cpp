// BT.601 studio-range RGB <-> YCbCr (4:4:4, planar 4:2:0 / 4:1:1, semi-planar
// 4:2:0) on a 1920x1080 frame, each beside memcpy of the same traffic and the
// closest peer conversions.
#include "common.h"

#include <kvrcc.h>

#include <functional>
#include <map>
#include <string>
#include <utility>

#include "peers.h"

namespace {

using kvb::kH;
using kvb::kW;
constexpr size_t kPix = size_t(kW) * kH;
constexpr ImageSize kRoi = {kW, kH};

// One set of frame buffers shared by every row.
struct Frame {
    kvb::Buf src{kPix * 4, 1}, dst{kPix * 4, 2}, y{kPix * 2, 3}, u{kPix, 4}, v{kPix, 5}, c{kPix, 6};
    uint8_t* planes[3] = {y.data(), u.data(), v.data()};
    int steps420[3] = {kW, kW / 2, kW / 2};
    int steps411[3] = {kW, kW / 4, kW / 4};
};
Frame& frame() {
    static Frame f;
    return f;
}

using Work = std::function<void()>;
struct Peer {
    std::string label;
    Work run;
};

void run_rows(benchmark::State& st, const Work& w) {
    for (auto _ : st) {
        w();
        benchmark::ClobberMemory();
    }
}

// Registers the conversion, its memcpy row (reading and writing as many bytes in
// total) and its peers.
void add(const std::string& name, size_t srcBytes, size_t dstBytes, Work ours, std::vector<Peer> peers = {}) {
    const std::string base = "ycbcr601/" + name;
    benchmark::RegisterBenchmark((base + "/kvrcc").c_str(), [=](benchmark::State& st) {
        run_rows(st, ours);
        kvb::set_rate(st, double(kPix), double(srcBytes + dstBytes));
    });
    benchmark::RegisterBenchmark((base + "/memcpy").c_str(), [=](benchmark::State& st) {
        kvb::memcpy_baseline(st, (srcBytes + dstBytes) / 2, double(kPix));
    });
    for (const Peer& p : peers) {
        benchmark::RegisterBenchmark((base + "/" + kvb::peer_label(p.label.c_str())).c_str(),
                                     [=](benchmark::State& st) {
                                         run_rows(st, p.run);
                                         kvb::set_rate(st, double(kPix), double(srcBytes + dstBytes));
                                     });
    }
}

// The closest peer conversions of each export, as installed.
std::map<std::string, std::vector<Peer>> peer_table() {
    std::map<std::string, std::vector<Peer>> t;
    [[maybe_unused]] Frame& f = frame();
    [[maybe_unused]] uint8_t *s = f.src.data(), *d = f.dst.data(), *y = f.y.data(), *u = f.u.data(), *v = f.v.data(),
                             *c = f.c.data();
#ifdef KVRCC_HAVE_LIBYUV
    // libyuv names pixels by their order in a 32-bit word: RGB24 and ARGB are B,G,R(,A)
    // in memory, RAW and ABGR are R,G,B(,A).
    auto toI420 = [&](const char* name, const char* label, auto fn, int bpp, bool swap) {
        t[name].push_back({std::string("libyuv ") + label,
                           [=] { fn(s, kW * bpp, y, kW, swap ? v : u, kW / 2, swap ? u : v, kW / 2, kW, kH); }});
    };
    auto toNv = [&](const char* name, const char* label, auto fn, int bpp) {
        t[name].push_back({std::string("libyuv ") + label, [=] { fn(s, kW * bpp, y, kW, c, kW, kW, kH); }});
    };
    auto fromNv = [&](const char* name, const char* label, auto fn, int bpp) {
        t[name].push_back({std::string("libyuv ") + label, [=] { fn(y, kW, c, kW, d, kW * bpp, kW, kH); }});
    };
    toI420("RGBToYCbCr420_8u_C3P3R", "RAWToI420", libyuv::RAWToI420, 3, false);
    toI420("BGRToYCbCr420_8u_C3P3R", "RGB24ToI420", libyuv::RGB24ToI420, 3, false);
    toI420("BGRToYCrCb420_8u_C3P3R", "RGB24ToI420", libyuv::RGB24ToI420, 3, true);
    toI420("BGRToYCbCr420_8u_AC4P3R", "ARGBToI420", libyuv::ARGBToI420, 4, false);
    toI420("BGRToYCrCb420_8u_AC4P3R", "ARGBToI420", libyuv::ARGBToI420, 4, true);
    toI420("RGBToYCrCb420_8u_AC4P3R", "ABGRToI420", libyuv::ABGRToI420, 4, true);
    // No peer writes 4:1:1: the 4:2:0 conversion of the same pixels is the closest.
    toI420("BGRToYCbCr411_8u_AC4P3R", "ARGBToI420", libyuv::ARGBToI420, 4, false);
    toI420("BGRToYCbCr411_8u_C3P3R", "RGB24ToI420", libyuv::RGB24ToI420, 3, false);
    toNv("BGRToYCbCr420_8u_AC4P2R", "ARGBToNV12", libyuv::ARGBToNV12, 4);
    toNv("RGBToYCbCr420_8u_C4P2R", "ABGRToNV12", libyuv::ABGRToNV12, 4);
    // No three-byte to NV12 conversion: the planar one is the closest.
    toI420("BGRToYCbCr420_8u_C3P2R", "RGB24ToI420", libyuv::RGB24ToI420, 3, false);
    toI420("RGBToYCbCr420_8u_C3P2R", "RAWToI420", libyuv::RAWToI420, 3, false);
    fromNv("YCbCr420ToBGR_8u_P2C3R", "NV12ToRGB24", libyuv::NV12ToRGB24, 3);
    fromNv("YCbCr420ToRGB_8u_P2C3R", "NV12ToRAW", libyuv::NV12ToRAW, 3);
    fromNv("YCrCb420ToBGR_8u_P2C3R", "NV21ToRGB24", libyuv::NV21ToRGB24, 3);
    fromNv("YCrCb420ToRGB_8u_P2C3R", "NV21ToRAW", libyuv::NV21ToRAW, 3);
    fromNv("YCbCr420ToBGR_8u_P2C4R", "NV12ToARGB", libyuv::NV12ToARGB, 4);
    fromNv("YCbCr420ToRGB_8u_P2C4R", "NV12ToABGR", libyuv::NV12ToABGR, 4);
    fromNv("YCrCb420ToBGR_8u_P2C4R", "NV21ToARGB", libyuv::NV21ToARGB, 4);
    fromNv("YCrCb420ToRGB_8u_P2C4R", "NV21ToABGR", libyuv::NV21ToABGR, 4);
#endif
#ifdef KVRCC_HAVE_OPENCV
    auto cvt = [&](const char* name, const char* label, int code, bool toYuv) {
        t[name].push_back({std::string("OpenCV ") + label, [=] {
                               cv::Mat rgb(kH, kW, CV_8UC3, toYuv ? s : d), yuv(kH * 3 / 2, kW, CV_8UC1, y);
                               if (toYuv) cv::cvtColor(rgb, yuv, code);
                               else cv::cvtColor(yuv, rgb, code);
                           }});
    };
    cvt("RGBToYCbCr420_8u_C3P3R", "COLOR_RGB2YUV_I420", cv::COLOR_RGB2YUV_I420, true);
    cvt("BGRToYCbCr420_8u_C3P3R", "COLOR_BGR2YUV_I420", cv::COLOR_BGR2YUV_I420, true);
    cvt("BGRToYCrCb420_8u_C3P3R", "COLOR_BGR2YUV_YV12", cv::COLOR_BGR2YUV_YV12, true);
    cvt("BGRToYCbCr411_8u_C3P3R", "COLOR_BGR2YUV_I420", cv::COLOR_BGR2YUV_I420, true);
    cvt("BGRToYCbCr420_8u_C3P2R", "COLOR_BGR2YUV_I420", cv::COLOR_BGR2YUV_I420, true);
    cvt("RGBToYCbCr420_8u_C3P2R", "COLOR_RGB2YUV_I420", cv::COLOR_RGB2YUV_I420, true);
    cvt("YCbCr420ToBGR_8u_P2C3R", "COLOR_YUV2BGR_NV12", cv::COLOR_YUV2BGR_NV12, false);
    cvt("YCbCr420ToRGB_8u_P2C3R", "COLOR_YUV2RGB_NV12", cv::COLOR_YUV2RGB_NV12, false);
    cvt("YCrCb420ToBGR_8u_P2C3R", "COLOR_YUV2BGR_NV21", cv::COLOR_YUV2BGR_NV21, false);
    cvt("YCrCb420ToRGB_8u_P2C3R", "COLOR_YUV2RGB_NV21", cv::COLOR_YUV2RGB_NV21, false);
#endif
    return t;
}

int register_all() {
    Frame& f = frame();
    uint8_t *s = f.src.data(), *d = f.dst.data(), *y = f.y.data(), *c = f.c.data();
    const size_t p420 = kPix * 3 / 2;
    auto peers = peer_table();
    auto reg = [&](const char* name, size_t srcBytes, size_t dstBytes, Work w) {
        add(name, srcBytes, dstBytes, std::move(w), peers[name]);
    };

    // 4:4:4 (no peer converts to studio-range 4:4:4).
    reg("RGBToYCbCr_8u_C3R", kPix * 3, kPix * 3, [=] { kvriRGBToYCbCr_8u_C3R(s, kW * 3, d, kW * 3, kRoi); });
    reg("RGBToYCbCr_8u_AC4R", kPix * 4, kPix * 4, [=] { kvriRGBToYCbCr_8u_AC4R(s, kW * 4, d, kW * 4, kRoi); });
    reg("RGBToYCbCr_8u_C3P3R", kPix * 3, kPix * 3, [=, &f] { kvriRGBToYCbCr_8u_C3P3R(s, kW * 3, f.planes, kW, kRoi); });
    reg("RGBToYCbCr_8u_AC4P3R", kPix * 4, kPix * 3,
        [=, &f] { kvriRGBToYCbCr_8u_AC4P3R(s, kW * 4, f.planes, kW, kRoi); });
    reg("RGBToYCbCr_8u_P3R", kPix * 3, kPix * 3, [=, &f] {
        const uint8_t* src[3] = {s, s + kPix, s + 2 * kPix};
        kvriRGBToYCbCr_8u_P3R(src, kW, f.planes, kW, kRoi);
    });

    // Planar 4:2:0 and 4:1:1.
    auto planar = [&](const char* name, auto fn, int bpp, bool is411) {
        const int* steps = is411 ? f.steps411 : f.steps420;
        reg(name, kPix * bpp, p420, [=, &f] { fn(s, kW * bpp, f.planes, steps, kRoi); });
    };
    planar("RGBToYCbCr420_8u_C3P3R", kvriRGBToYCbCr420_8u_C3P3R, 3, false);
    planar("BGRToYCbCr420_8u_C3P3R", kvriBGRToYCbCr420_8u_C3P3R, 3, false);
    planar("BGRToYCrCb420_8u_C3P3R", kvriBGRToYCrCb420_8u_C3P3R, 3, false);
    planar("BGRToYCbCr420_8u_AC4P3R", kvriBGRToYCbCr420_8u_AC4P3R, 4, false);
    planar("BGRToYCrCb420_8u_AC4P3R", kvriBGRToYCrCb420_8u_AC4P3R, 4, false);
    planar("RGBToYCrCb420_8u_AC4P3R", kvriRGBToYCrCb420_8u_AC4P3R, 4, false);
    planar("BGRToYCbCr411_8u_AC4P3R", kvriBGRToYCbCr411_8u_AC4P3R, 4, true);
    planar("BGRToYCbCr411_8u_C3P3R", kvriBGRToYCbCr411_8u_C3P3R, 3, true);

    // Semi-planar, both ways.
    auto nv = [&](const char* name, auto fn, int bpp) {
        reg(name, kPix * bpp, p420, [=] { fn(s, kW * bpp, y, kW, c, kW, kRoi); });
    };
    nv("BGRToYCbCr420_8u_AC4P2R", kvriBGRToYCbCr420_8u_AC4P2R, 4);
    nv("BGRToYCbCr420_8u_C3P2R", kvriBGRToYCbCr420_8u_C3P2R, 3);
    nv("RGBToYCbCr420_8u_C3P2R", kvriRGBToYCbCr420_8u_C3P2R, 3);
    nv("RGBToYCbCr420_8u_C4P2R", kvriRGBToYCbCr420_8u_C4P2R, 4);
    auto inv3 = [&](const char* name, auto fn) {
        reg(name, p420, kPix * 3, [=] { fn(y, kW, c, kW, d, kW * 3, kRoi); });
    };
    auto inv4 = [&](const char* name, auto fn) {
        reg(name, p420, kPix * 4, [=] { fn(y, kW, c, kW, d, kW * 4, kRoi, 255); });
    };
    inv3("YCbCr420ToBGR_8u_P2C3R", kvriYCbCr420ToBGR_8u_P2C3R);
    inv3("YCbCr420ToRGB_8u_P2C3R", kvriYCbCr420ToRGB_8u_P2C3R);
    inv3("YCrCb420ToBGR_8u_P2C3R", kvriYCrCb420ToBGR_8u_P2C3R);
    inv3("YCrCb420ToRGB_8u_P2C3R", kvriYCrCb420ToRGB_8u_P2C3R);
    inv4("YCbCr420ToBGR_8u_P2C4R", kvriYCbCr420ToBGR_8u_P2C4R);
    inv4("YCbCr420ToRGB_8u_P2C4R", kvriYCbCr420ToRGB_8u_P2C4R);
    inv4("YCrCb420ToBGR_8u_P2C4R", kvriYCrCb420ToBGR_8u_P2C4R);
    inv4("YCrCb420ToRGB_8u_P2C4R", kvriYCrCb420ToRGB_8u_P2C4R);
    return 0;
}

const int kRegistered = register_all();

}  // namespace
