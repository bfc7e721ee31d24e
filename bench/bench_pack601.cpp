// BT.601 4:2:2 packers and the CbYCr unpacker on a 1920x1080 frame, each beside
// memcpy of the same traffic (bytes read plus bytes written) and the closest peer.
#include "entry.h"

#include <kvrcc.h>

#include "peers.h"

namespace {

using kvb::Entry;
using kvb::kH;
using kvb::kW;
// Wraps each 4:2:2 conversion as an Entry whose byte counts describe a whole frame on either side.
// Small builders cover the packed, planar-output and planar-input signatures, with kP422 and kP444
// turning one flat buffer into plane pointers and steps. The libyuv and OpenCV calls in peers()
// use the same frame layouts and name the export they are compared with.
constexpr size_t kPix = size_t(kW) * kH;
const ImageSize kRoi{kW, kH};

// Planar 4:2:2 and 4:4:4 frames: Y (or R), then the other two planes.
const kvb::Planes kP422 = {{kW, kH}, {kW / 2, kH}, {kW / 2, kH}};
// Three full-size planes, used only as a source: 4:4:4 input takes 3 * kPix bytes.
const kvb::Planes kP444 = {{kW, kH}, {kW, kH}, {kW, kH}};

using Packed = Status (*)(const uint8_t*, int, uint8_t*, int, ImageSize);
using ToPlanar = Status (*)(const uint8_t*, int, uint8_t* const*, const int*, ImageSize);
using FromPlanar = Status (*)(const uint8_t* const*, int, uint8_t*, int, ImageSize);

// Packed 4:2:2 output takes 2 bytes a pixel whatever the source: two pixels share one Cb and one
// Cr, so a pair needs 2 + 1 + 1 = 4 bytes.
Entry packed(const char* name, Packed fn, int srcBpp) {
    return {name, kPix * srcBpp, 2 * kPix,
            [=](uint8_t* s, uint8_t* d) { fn(s, srcBpp * kW, d, 2 * kW, kRoi); }};
}
Entry to_planar(const char* name, ToPlanar fn, int srcBpp) {
    // The planar total is also 2 * kPix: a full Y plane of 2,073,600 bytes and two half-width
    // planes of 1,036,800.
    return {name, kPix * srcBpp, 2 * kPix, [=](uint8_t* s, uint8_t* d) {
                const auto o = kP422.at(d);
                fn(s, srcBpp * kW, o.p, o.s, kRoi);
            }};
}
Entry from_planar(const char* name, FromPlanar fn) {
    // This signature has one step for all source planes, which works because the 4:4:4 planes are
    // equally wide. The temporary from at(s) lives until fn returns.
    return {name, 3 * kPix, 2 * kPix, [=](uint8_t* s, uint8_t* d) { fn(kP444.at(s).c(), kW, d, 2 * kW, kRoi); }};
}

// The unpacker is written out in full because it takes an extra last argument and its sizes run
// the other way, 2 bytes a pixel in and 4 out.
std::vector<Entry> entries() {
    return {
        packed("kvriBGRToYCbCr422_8u_AC4C2R", kvriBGRToYCbCr422_8u_AC4C2R, 4),
        packed("kvriBGRToYCbCr422_8u_C3C2R", kvriBGRToYCbCr422_8u_C3C2R, 3),
        packed("kvriRGBToYCbCr422_8u_C3C2R", kvriRGBToYCbCr422_8u_C3C2R, 3),
        packed("kvriRGBToYCrCb422_8u_C3C2R", kvriRGBToYCrCb422_8u_C3C2R, 3),
        packed("kvriBGRToCbYCr422_8u_AC4C2R", kvriBGRToCbYCr422_8u_AC4C2R, 4),
        packed("kvriRGBToCbYCr422_8u_C3C2R", kvriRGBToCbYCr422_8u_C3C2R, 3),
        packed("kvriRGBToCbYCr422Gamma_8u_C3C2R", kvriRGBToCbYCr422Gamma_8u_C3C2R, 3),
        to_planar("kvriBGRToYCbCr422_8u_AC4P3R", kvriBGRToYCbCr422_8u_AC4P3R, 4),
        to_planar("kvriBGRToYCbCr422_8u_C3P3R", kvriBGRToYCbCr422_8u_C3P3R, 3),
        to_planar("kvriRGBToYCbCr422_8u_C3P3R", kvriRGBToYCbCr422_8u_C3P3R, 3),
        from_planar("kvriRGBToYCbCr422_8u_P3C2R", kvriRGBToYCbCr422_8u_P3C2R),
        from_planar("kvriRGBToYCrCb422_8u_P3C2R", kvriRGBToYCrCb422_8u_P3C2R),
        {"kvriCbYCr422ToBGR_8u_C2C4R", 2 * kPix, 4 * kPix,
         [](uint8_t* s, uint8_t* d) { kvriCbYCr422ToBGR_8u_C2C4R(s, 2 * kW, d, 4 * kW, kRoi, 255); }},
    };
}

std::vector<kvb::Peer> peers() {
    std::vector<kvb::Peer> v;
#ifdef KVRCC_HAVE_LIBYUV
    using YuvPacked = int (*)(const uint8_t*, int, uint8_t*, int, int, int);
    // fn is captured by value, so the returned Entry stays valid after this lambda and its
    // arguments are gone.
    auto yuv_packed = [](const char* label, YuvPacked fn) {
        return Entry{label, 4 * kPix, 2 * kPix, [=](uint8_t* s, uint8_t* d) { fn(s, 4 * kW, d, 2 * kW, kW, kH); }};
    };
    // libyuv's ARGB is stored in memory as B, G, R, A, so it reads the same pixel order as the BGR
    // exports. YUY2 is the Y-first packing and UYVY the chroma-first one.
    v.push_back({"kvriBGRToYCbCr422_8u_AC4C2R", yuv_packed("libyuv ARGBToYUY2", libyuv::ARGBToYUY2)});
    v.push_back({"kvriBGRToCbYCr422_8u_AC4C2R", yuv_packed("libyuv ARGBToUYVY", libyuv::ARGBToUYVY)});
    v.push_back({"kvriBGRToYCbCr422_8u_AC4P3R", {"libyuv ARGBToI422", 4 * kPix, 2 * kPix, [](uint8_t* s, uint8_t* d) {
                                                     const auto o = kP422.at(d);
                                                     libyuv::ARGBToI422(s, 4 * kW, o.p[0], kW, o.p[1], kW / 2, o.p[2],
                                                                        kW / 2, kW, kH);
                                                 }}});
    v.push_back({"kvriCbYCr422ToBGR_8u_C2C4R", {"libyuv UYVYToARGB", 2 * kPix, 4 * kPix, [](uint8_t* s, uint8_t* d) {
                                                    libyuv::UYVYToARGB(s, 2 * kW, d, 4 * kW, kW, kH);
                                                }}});
#endif
#ifdef KVRCC_HAVE_OPENCV
    // A second peer for the same export; the vector may hold several with one name.
    v.push_back({"kvriCbYCr422ToBGR_8u_C2C4R", {"OpenCV YUV2BGRA_UYVY", 2 * kPix, 4 * kPix, [](uint8_t* s, uint8_t* d) {
                                                    const cv::Mat in(kH, kW, CV_8UC2, s);
                                                    cv::Mat out(kH, kW, CV_8UC4, d);
                                                    cv::cvtColor(in, out, cv::COLOR_YUV2BGRA_UYVY);
                                                }}});
#endif
    return v;
}

const bool kRegistered = kvb::register_entries("pack601", entries(), peers());

}  // namespace
