// Bayer demosaicing on a 1920x1080 mosaic: bilinear to RGB and VNG to BGRA, 8-
// and 16-bit, beside memcpy of the same bytes and OpenCV's bilinear and VNG
// demosaics (single-threaded; three channels out, as OpenCV writes them).
#include "entry.h"
#include "peers.h"

#include <kvrcc.h>


namespace {

constexpr int kW = kvb::kW, kH = kvb::kH;

using kvb::Entry;

std::vector<Entry> entries() {
    const ImageSize size{kW, kH};
    const ImageRect roi{0, 0, kW, kH};
    const size_t n = size_t(kW) * kH;
    return {
        {"kvriCFAToRGB_8u_C1C3R", n, 3 * n,
         [=](uint8_t* s, uint8_t* d) { kvriCFAToRGB_8u_C1C3R(s, roi, size, kW, d, 3 * kW, BayerBGGR); }},
        {"kvriCFAToRGB_16u_C1C3R", 2 * n, 6 * n,
         [=](uint8_t* s, uint8_t* d) {
             kvriCFAToRGB_16u_C1C3R(reinterpret_cast<const uint16_t*>(s), roi, size, 2 * kW,
                                    reinterpret_cast<uint16_t*>(d), 6 * kW, BayerBGGR);
         }},
        {"kvriCFAToBGRA_VNG_8u_C1C4R_L", n, 4 * n,
         [=](uint8_t* s, uint8_t* d) {
             kvriCFAToBGRA_VNG_8u_C1C4R_L(s, {kW, kH}, kW, nullptr, d, {0, 0, kW, kH}, 4 * kW, BayerBGGR);
         }},
        {"kvriCFAToBGRA_VNG_16u_C1C4R_L", 2 * n, 8 * n,
         [=](uint8_t* s, uint8_t* d) {
             kvriCFAToBGRA_VNG_16u_C1C4R_L(reinterpret_cast<const uint16_t*>(s), {kW, kH}, 2 * kW, nullptr,
                                           reinterpret_cast<uint16_t*>(d), {0, 0, kW, kH}, 8 * kW, BayerBGGR);
         }},
    };
}

std::vector<kvb::Peer> peers() {
    std::vector<kvb::Peer> v;
#ifdef KVRCC_HAVE_OPENCV
    const size_t n = size_t(kW) * kH;
    auto cv = [n](const char* label, int elem, int type, int outType, int code) {
        return Entry{label, n * elem, 3 * n * elem, [=](uint8_t* s, uint8_t* d) {
                         const cv::Mat a(kH, kW, type, s);
                         cv::Mat b(kH, kW, outType, d);
                         cv::cvtColor(a, b, code);
                     }};
    };
    v.push_back({"kvriCFAToRGB_8u_C1C3R", cv("OpenCV BayerBG2BGR", 1, CV_8UC1, CV_8UC3, cv::COLOR_BayerBG2BGR)});
    v.push_back({"kvriCFAToRGB_16u_C1C3R", cv("OpenCV BayerBG2BGR 16u", 2, CV_16UC1, CV_16UC3, cv::COLOR_BayerBG2BGR)});
    v.push_back({"kvriCFAToBGRA_VNG_8u_C1C4R_L",
                 cv("OpenCV BayerBG2BGR_VNG", 1, CV_8UC1, CV_8UC3, cv::COLOR_BayerBG2BGR_VNG)});
    // OpenCV has no 16-bit VNG, so the 16-bit VNG export has no peer: its bilinear
    // demosaic does other work and stands only beside our bilinear one.
#endif
    return v;
}

const bool kRegistered = kvb::register_entries("demosaic", entries(), peers());

}  // namespace
