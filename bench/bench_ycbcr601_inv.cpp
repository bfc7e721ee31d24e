// BT.601 YCbCr to RGB on a 1920x1080 frame: every function beside memcpy of the
// same bytes and the closest peer conversion.
#include "common.h"

#include <kvrcc.h>

#include <array>
#include <functional>

#include "peers.h"

namespace {

using kvb::kH;
using kvb::kW;

// The frame's source planes and destination, sized for the largest layout.
struct Frame {
    kvb::Buf y{size_t(kW) * kH * 2, 1}, cb{size_t(kW) * kH, 2}, cr{size_t(kW) * kH, 3}, out{size_t(kW) * kH * 4, 4};
    kvb::Buf g{size_t(kW) * kH, 5}, b{size_t(kW) * kH, 6};
    // The plane-pointer array Y, Cb, Cr.
    std::array<const uint8_t*, 3> p3() { return {y.data(), cb.data(), cr.data()}; }
};

// Source layouts: bytes read per frame.
enum class Src { P444, C3, C4, P420, P411, C2, P422 };
size_t src_bytes(Src s) {
    const size_t n = size_t(kW) * kH;
    switch (s) {
    case Src::P444: case Src::C3: return 3 * n;
    case Src::C4: return 4 * n;
    case Src::P420: return n + n / 2;
    case Src::P411: return n + n / 2;
    case Src::C2: case Src::P422: return 2 * n;
    }
    return 0;
}

struct Fn {
    const char* name;
    Src src;
    int dstBytes;
    std::function<Status(Frame&)> call;
    std::vector<const char*> peers;
};

const int k444Steps = kW, kC2Step = 2 * kW;
const int k420Steps[3] = {kW, kW / 2, kW / 2};
const int k411Steps[3] = {kW, kW / 4, kW / 4};
const int k422Steps[3] = {kW, kW / 2, kW / 2};
const ImageSize kRoi{kW, kH};

std::vector<Fn> functions() {
    return {
        {"kvriYCbCrToBGR_8u_P3C4R", Src::P444, 4, [](Frame& f) { return kvriYCbCrToBGR_8u_P3C4R(f.p3().data(), k444Steps, f.out.data(), 4 * kW, kRoi, 255); }, {"I444ToARGB"}},
        {"kvriYCbCrToRGB_8u_P3C4R", Src::P444, 4, [](Frame& f) { return kvriYCbCrToRGB_8u_P3C4R(f.p3().data(), k444Steps, f.out.data(), 4 * kW, kRoi, 255); }, {"I444ToARGB"}},
        {"kvriYCbCrToBGR_8u_P3C3R", Src::P444, 3, [](Frame& f) { return kvriYCbCrToBGR_8u_P3C3R(f.p3().data(), k444Steps, f.out.data(), 3 * kW, kRoi); }, {"I444ToARGB"}},
        {"kvriYCbCrToRGB_8u_P3C3R", Src::P444, 3, [](Frame& f) { return kvriYCbCrToRGB_8u_P3C3R(f.p3().data(), k444Steps, f.out.data(), 3 * kW, kRoi); }, {"I444ToARGB"}},
        {"kvriYCbCrToRGB_8u_C3R", Src::C3, 3, [](Frame& f) { return kvriYCbCrToRGB_8u_C3R(f.y.data(), 3 * kW, f.out.data(), 3 * kW, kRoi); }, {}},
        {"kvriYCbCrToRGB_8u_P3R", Src::P444, 3, [](Frame& f) {
             uint8_t* d[3] = {f.out.data(), f.g.data(), f.b.data()};
             return kvriYCbCrToRGB_8u_P3R(f.p3().data(), k444Steps, d, kW, kRoi);
         }, {"I444ToARGB"}},
        {"kvriYCbCrToRGB_8u_AC4R", Src::C4, 4, [](Frame& f) { return kvriYCbCrToRGB_8u_AC4R(f.y.data(), 4 * kW, f.out.data(), 4 * kW, kRoi); }, {}},
        {"kvriYCbCr420ToBGR_8u_P3C4R", Src::P420, 4, [](Frame& f) { return kvriYCbCr420ToBGR_8u_P3C4R(f.p3().data(), k420Steps, f.out.data(), 4 * kW, kRoi, 255); }, {"I420ToARGB"}},
        {"kvriYCrCb420ToRGB_8u_P3C4R", Src::P420, 4, [](Frame& f) { return kvriYCrCb420ToRGB_8u_P3C4R(f.p3().data(), k420Steps, f.out.data(), 4 * kW, kRoi, 255); }, {"I420ToARGB"}},
        {"kvriYCbCr420ToBGR_8u_P3C3R", Src::P420, 3, [](Frame& f) { return kvriYCbCr420ToBGR_8u_P3C3R(f.p3().data(), k420Steps, f.out.data(), 3 * kW, kRoi); }, {"I420ToRGB24", "cv:YUV2BGR_I420"}},
        {"kvriYCbCr420ToRGB_8u_P3C3R", Src::P420, 3, [](Frame& f) { return kvriYCbCr420ToRGB_8u_P3C3R(f.p3().data(), k420Steps, f.out.data(), 3 * kW, kRoi); }, {"I420ToRAW", "cv:YUV2BGR_I420"}},
        {"kvriYCrCb420ToBGR_Filter_8u_P3C4R", Src::P420, 4, [](Frame& f) { return kvriYCrCb420ToBGR_Filter_8u_P3C4R(f.p3().data(), k420Steps, f.out.data(), 4 * kW, kRoi, 255); }, {"I420ToARGB"}},
        {"kvriYCbCr411ToBGR_8u_P3C3R", Src::P411, 3, [](Frame& f) { return kvriYCbCr411ToBGR_8u_P3C3R(f.p3().data(), k411Steps, f.out.data(), 3 * kW, kRoi); }, {}},
        {"kvriYCbCr411ToBGR_8u_P3C4R", Src::P411, 4, [](Frame& f) { return kvriYCbCr411ToBGR_8u_P3C4R(f.p3().data(), k411Steps, f.out.data(), 4 * kW, kRoi, 255); }, {}},
        {"kvriYCbCr422ToBGR_8u_C2C4R", Src::C2, 4, [](Frame& f) { return kvriYCbCr422ToBGR_8u_C2C4R(f.y.data(), kC2Step, f.out.data(), 4 * kW, kRoi, 255); }, {"YUY2ToARGB"}},
        {"kvriYCbCr422ToRGB_8u_C2C4R", Src::C2, 4, [](Frame& f) { return kvriYCbCr422ToRGB_8u_C2C4R(f.y.data(), kC2Step, f.out.data(), 4 * kW, kRoi, 255); }, {"YUY2ToARGB"}},
        {"kvriYCrCb422ToBGR_8u_C2C3R", Src::C2, 3, [](Frame& f) { return kvriYCrCb422ToBGR_8u_C2C3R(f.y.data(), kC2Step, f.out.data(), 3 * kW, kRoi); }, {"cv:YUV2BGR_YUY2"}},
        {"kvriYCrCb422ToBGR_8u_C2C4R", Src::C2, 4, [](Frame& f) { return kvriYCrCb422ToBGR_8u_C2C4R(f.y.data(), kC2Step, f.out.data(), 4 * kW, kRoi, 255); }, {"YUY2ToARGB"}},
        {"kvriYCrCb422ToRGB_8u_C2C3R", Src::C2, 3, [](Frame& f) { return kvriYCrCb422ToRGB_8u_C2C3R(f.y.data(), kC2Step, f.out.data(), 3 * kW, kRoi); }, {"cv:YUV2BGR_YUY2"}},
        {"kvriYCrCb422ToRGB_8u_C2C4R", Src::C2, 4, [](Frame& f) { return kvriYCrCb422ToRGB_8u_C2C4R(f.y.data(), kC2Step, f.out.data(), 4 * kW, kRoi, 255); }, {"YUY2ToARGB"}},
        {"kvriCbYCr422ToRGB_8u_C2C3R", Src::C2, 3, [](Frame& f) { return kvriCbYCr422ToRGB_8u_C2C3R(f.y.data(), kC2Step, f.out.data(), 3 * kW, kRoi); }, {"UYVYToARGB", "cv:YUV2BGR_UYVY"}},
        {"kvriYCbCr422ToBGR_8u_C2C3R", Src::C2, 3, [](Frame& f) { return kvriYCbCr422ToBGR_8u_C2C3R(f.y.data(), kC2Step, f.out.data(), 3 * kW, kRoi); }, {"YUY2ToARGB", "cv:YUV2BGR_YUY2"}},
        {"kvriYCbCr422ToRGB_8u_C2C3R", Src::C2, 3, [](Frame& f) { return kvriYCbCr422ToRGB_8u_C2C3R(f.y.data(), kC2Step, f.out.data(), 3 * kW, kRoi); }, {"cv:YUV2BGR_YUY2"}},
        {"kvriYCbCr422ToRGB_8u_C2P3R", Src::C2, 3, [](Frame& f) {
             uint8_t* d[3] = {f.out.data(), f.g.data(), f.b.data()};
             return kvriYCbCr422ToRGB_8u_C2P3R(f.y.data(), kC2Step, d, kW, kRoi);
         }, {"YUY2ToARGB"}},
        {"kvriYCrCb422ToRGB_8u_C2P3R", Src::C2, 3, [](Frame& f) {
             uint8_t* d[3] = {f.out.data(), f.g.data(), f.b.data()};
             return kvriYCrCb422ToRGB_8u_C2P3R(f.y.data(), kC2Step, d, kW, kRoi);
         }, {"YUY2ToARGB"}},
        {"kvriYCbCr422ToBGR_8u_P3C3R", Src::P422, 3, [](Frame& f) { return kvriYCbCr422ToBGR_8u_P3C3R(f.p3().data(), k422Steps, f.out.data(), 3 * kW, kRoi); }, {"I422ToRGB24"}},
        {"kvriYCbCr422ToRGB_8u_P3C3R", Src::P422, 3, [](Frame& f) { return kvriYCbCr422ToRGB_8u_P3C3R(f.p3().data(), k422Steps, f.out.data(), 3 * kW, kRoi); }, {"I422ToRGB24"}},
    };
}

// Peer conversions of the same frame; false when the peer is not installed.
bool run_peer(const std::string& peer, Frame& f) {
    const int w = kW, h = kH;
    uint8_t* o = f.out.data();
    const uint8_t *y = f.y.data(), *u = f.cb.data(), *v = f.cr.data();
#ifdef KVRCC_HAVE_LIBYUV
    if (peer == "I420ToRGB24") return libyuv::I420ToRGB24(y, w, u, w / 2, v, w / 2, o, 3 * w, w, h) == 0;
    if (peer == "I420ToRAW") return libyuv::I420ToRAW(y, w, u, w / 2, v, w / 2, o, 3 * w, w, h) == 0;
    if (peer == "I420ToARGB") return libyuv::I420ToARGB(y, w, u, w / 2, v, w / 2, o, 4 * w, w, h) == 0;
    if (peer == "I444ToARGB") return libyuv::I444ToARGB(y, w, u, w, v, w, o, 4 * w, w, h) == 0;
    if (peer == "I422ToRGB24") return libyuv::I422ToRGB24(y, w, u, w / 2, v, w / 2, o, 3 * w, w, h) == 0;
    if (peer == "YUY2ToARGB") return libyuv::YUY2ToARGB(y, 2 * w, o, 4 * w, w, h) == 0;
    if (peer == "UYVYToARGB") return libyuv::UYVYToARGB(y, 2 * w, o, 4 * w, w, h) == 0;
#endif
#ifdef KVRCC_HAVE_OPENCV
    if (peer == "cv:YUV2BGR_I420") {
        // One buffer: Y then U then V.
        cv::Mat src(h * 3 / 2, w, CV_8UC1, const_cast<uint8_t*>(y)), dst(h, w, CV_8UC3, o);
        cv::cvtColor(src, dst, cv::COLOR_YUV2BGR_I420);
        return true;
    }
    if (peer == "cv:YUV2BGR_YUY2" || peer == "cv:YUV2BGR_UYVY") {
        cv::Mat src(h, w, CV_8UC2, const_cast<uint8_t*>(y)), dst(h, w, CV_8UC3, o);
        cv::cvtColor(src, dst, peer == "cv:YUV2BGR_YUY2" ? cv::COLOR_YUV2BGR_YUY2 : cv::COLOR_YUV2BGR_UYVY);
        return true;
    }
#endif
    (void)w; (void)h; (void)o; (void)y; (void)u; (void)v;
    return false;
}

bool peer_available(const std::string& peer) {
#ifdef KVRCC_HAVE_LIBYUV
    if (peer.rfind("cv:", 0) != 0) return true;
#endif
#ifdef KVRCC_HAVE_OPENCV
    if (peer.rfind("cv:", 0) == 0) return true;
#endif
    (void)peer;
    return false;
}

const bool registered = [] {
    for (const Fn& fn : functions()) {
        const size_t in = src_bytes(fn.src), out = size_t(kW) * kH * fn.dstBytes;
        const double pixels = double(kW) * kH;
        const std::string base = std::string("ycbcr601_inv/") + fn.name;
        benchmark::RegisterBenchmark(base.c_str(), [fn, in, out, pixels](benchmark::State& st) {
            Frame f;
            for (auto _ : st) {
                benchmark::DoNotOptimize(fn.call(f));
                benchmark::ClobberMemory();
            }
            kvb::set_rate(st, pixels, double(in + out));
        })->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((base + "/memcpy").c_str(), [in, out, pixels](benchmark::State& st) {
            kvb::memcpy_baseline(st, (in + out) / 2, pixels);
        })->Unit(benchmark::kMicrosecond);
        for (const char* peer : fn.peers) {
            if (!peer_available(peer)) continue;
            const std::string p = peer;
            benchmark::RegisterBenchmark((base + "/" + kvb::peer_label(peer)).c_str(), [p, in, out, pixels](benchmark::State& st) {
                Frame f;
                for (auto _ : st) {
                    benchmark::DoNotOptimize(run_peer(p, f));
                    benchmark::ClobberMemory();
                }
                kvb::set_rate(st, pixels, double(in + out));
            })->Unit(benchmark::kMicrosecond);
        }
    }
    return true;
}();

}  // namespace
