// BT.601 studio-range RGB <-> YCbCr (4:4:4, planar 4:2:0 / 4:1:1, semi-planar
// 4:2:0) on a 1920x1080 frame, each beside memcpy of the same traffic and the
// closest peer conversions.
#include "entry.h"

#include <kvrcc.h>

#include <functional>
#include <string>
#include <type_traits>

#include "peers.h"

namespace {

using kvb::Entry;
using kvb::kH;
using kvb::kW;
// 1920 x 1080 is 2073600 pixels. kP420 is 3110400 bytes and also fits 4:1:1, since two planes of
// 480 x 1080 hold as much as two of 960 x 540.
constexpr size_t kPix = size_t(kW) * kH;
constexpr size_t kP420 = kPix * 3 / 2;
constexpr ImageSize kRoi = {kW, kH};

// Destination layouts: Y, then Cb and Cr (4:2:0 or 4:1:1) or the interleaved
// CbCr plane.
const kvb::Planes k420 = {{kW, kH}, {kW / 2, kH / 2}, {kW / 2, kH / 2}};
const kvb::Planes k411 = {{kW, kH}, {kW / 4, kH}, {kW / 4, kH}};
// The interleaved plane holds kW / 2 pairs of two bytes, so its rows are kW bytes wide and there
// are half as many of them as luma rows.
const kvb::Planes kNV12 = {{kW, kH}, {kW, kH / 2}};
const kvb::Planes k444 = {{kW, kH}, {kW, kH}, {kW, kH}};

// The closest peer conversions of each export, as installed.
std::vector<kvb::Peer> peers() {
    // Rows are tied to an export by its name, and one export may get several. With neither library
    // built in, the table comes back empty.
    std::vector<kvb::Peer> t;
#ifdef KVRCC_HAVE_LIBYUV
    // libyuv names pixels by their order in a 32-bit word: RGB24 and ARGB are B,G,R(,A)
    // in memory, RAW and ABGR are R,G,B(,A).
    auto toI420 = [&](const char* name, const char* label, auto fn, int bpp, bool swap) {
        // Adds a row that reads packed pixels and writes three planes. libyuv takes the U
        // destination before V, so swap exchanges the two chroma pointers and the peer fills
        // memory in the Cr, Cb order of the YCrCb exports. The inner lambda copies fn, bpp and
        // swap because it runs long after this helper has returned.
        t.push_back({name, {std::string("libyuv ") + label, kPix * bpp, kP420, [=](uint8_t* s, uint8_t* d) {
                                const auto o = k420.at(d);
                                fn(s, kW * bpp, o.p[0], kW, o.p[swap ? 2 : 1], kW / 2, o.p[swap ? 1 : 2], kW / 2, kW,
                                   kH);
                            }}});
    };
    auto toNv = [&](const char* name, const char* label, auto fn, int bpp) {
        // Same traffic as the planar helper, but with two destinations. The second stride is kW
        // rather than kW / 2 because a chroma row holds both components.
        t.push_back({name, {std::string("libyuv ") + label, kPix * bpp, kP420, [=](uint8_t* s, uint8_t* d) {
                                const auto o = kNV12.at(d);
                                fn(s, kW * bpp, o.p[0], kW, o.p[1], kW, kW, kH);
                            }}});
    };
    auto fromNv = [&](const char* name, const char* label, auto fn, int bpp) {
        // The reverse direction, so the byte counts change places: 3110400 read and kPix * bpp
        // written. NV12 and NV21 readers share this argument list. Which chroma byte comes first
        // is settled by the function passed in, so no swap flag is needed.
        t.push_back({name, {std::string("libyuv ") + label, kP420, kPix * bpp, [=](uint8_t* s, uint8_t* d) {
                                const auto i = kNV12.at(s);
                                fn(i.p[0], kW, i.p[1], kW, d, kW * bpp, kW, kH);
                            }}});
    };
    toI420("kvriRGBToYCbCr420_8u_C3P3R", "RAWToI420", libyuv::RAWToI420, 3, false);
    toI420("kvriBGRToYCbCr420_8u_C3P3R", "RGB24ToI420", libyuv::RGB24ToI420, 3, false);
    // Same libyuv function as the row above. The exchanged chroma planes are the sole difference.
    toI420("kvriBGRToYCrCb420_8u_C3P3R", "RGB24ToI420", libyuv::RGB24ToI420, 3, true);
    toI420("kvriBGRToYCbCr420_8u_AC4P3R", "ARGBToI420", libyuv::ARGBToI420, 4, false);
    toI420("kvriBGRToYCrCb420_8u_AC4P3R", "ARGBToI420", libyuv::ARGBToI420, 4, true);
    // ABGR here means R,G,B,A in memory, which matches the RGB order of this export.
    toI420("kvriRGBToYCrCb420_8u_AC4P3R", "ABGRToI420", libyuv::ABGRToI420, 4, true);
    // No peer writes 4:1:1: the 4:2:0 conversion of the same pixels is the closest.
    toI420("kvriBGRToYCbCr411_8u_AC4P3R", "ARGBToI420", libyuv::ARGBToI420, 4, false);
    toI420("kvriBGRToYCbCr411_8u_C3P3R", "RGB24ToI420", libyuv::RGB24ToI420, 3, false);
    toNv("kvriBGRToYCbCr420_8u_AC4P2R", "ARGBToNV12", libyuv::ARGBToNV12, 4);
    toNv("kvriRGBToYCbCr420_8u_C4P2R", "ABGRToNV12", libyuv::ABGRToNV12, 4);
    // No three-byte to NV12 conversion: the planar one is the closest.
    toI420("kvriBGRToYCbCr420_8u_C3P2R", "RGB24ToI420", libyuv::RGB24ToI420, 3, false);
    toI420("kvriRGBToYCbCr420_8u_C3P2R", "RAWToI420", libyuv::RAWToI420, 3, false);
    fromNv("kvriYCbCr420ToBGR_8u_P2C3R", "NV12ToRGB24", libyuv::NV12ToRGB24, 3);
    fromNv("kvriYCbCr420ToRGB_8u_P2C3R", "NV12ToRAW", libyuv::NV12ToRAW, 3);
    fromNv("kvriYCrCb420ToBGR_8u_P2C3R", "NV21ToRGB24", libyuv::NV21ToRGB24, 3);
    fromNv("kvriYCrCb420ToRGB_8u_P2C3R", "NV21ToRAW", libyuv::NV21ToRAW, 3);
    fromNv("kvriYCbCr420ToBGR_8u_P2C4R", "NV12ToARGB", libyuv::NV12ToARGB, 4);
    fromNv("kvriYCbCr420ToRGB_8u_P2C4R", "NV12ToABGR", libyuv::NV12ToABGR, 4);
    fromNv("kvriYCrCb420ToBGR_8u_P2C4R", "NV21ToARGB", libyuv::NV21ToARGB, 4);
    fromNv("kvriYCrCb420ToRGB_8u_P2C4R", "NV21ToABGR", libyuv::NV21ToABGR, 4);
#endif
#ifdef KVRCC_HAVE_OPENCV
    // OpenCV's 4:2:0 frames are one buffer: Y, then U, then V (or the CbCr plane).
    auto cvt = [&](const char* name, const char* label, int code, bool toYuv) {
        // 1920 x 1080 x 3 is 6220800 bytes, the packed side of the conversion. toYuv decides
        // whether that is the source or the destination.
        const size_t rgb = kPix * 3;
        t.push_back({name, {std::string("OpenCV ") + label, toYuv ? rgb : kP420, toYuv ? kP420 : rgb,
                            [=](uint8_t* s, uint8_t* d) {
                                // A 4:2:0 frame is one single-channel matrix with 1080 * 3 / 2 =
                                // 1620 rows of 1920 bytes: 1080 of luma, then 540 rows' worth of
                                // chroma. Both matrices wrap the given buffers, and b already has
                                // the shape cvtColor asks for, so the result lands in d without a
                                // reallocation.
                                cv::Mat a(toYuv ? kH : kH * 3 / 2, kW, toYuv ? CV_8UC3 : CV_8UC1, s),
                                    b(toYuv ? kH * 3 / 2 : kH, kW, toYuv ? CV_8UC1 : CV_8UC3, d);
                                cv::cvtColor(a, b, code);
                            }}});
    };
    cvt("kvriRGBToYCbCr420_8u_C3P3R", "COLOR_RGB2YUV_I420", cv::COLOR_RGB2YUV_I420, true);
    cvt("kvriBGRToYCbCr420_8u_C3P3R", "COLOR_BGR2YUV_I420", cv::COLOR_BGR2YUV_I420, true);
    // YV12 stores V ahead of U, which gives the Cr, Cb order of this export without a swap.
    cvt("kvriBGRToYCrCb420_8u_C3P3R", "COLOR_BGR2YUV_YV12", cv::COLOR_BGR2YUV_YV12, true);
    // The 4:2:0 conversion stands in for 4:1:1 here too. Both write 3110400 bytes, so the traffic
    // still matches.
    cvt("kvriBGRToYCbCr411_8u_C3P3R", "COLOR_BGR2YUV_I420", cv::COLOR_BGR2YUV_I420, true);
    // The planar conversion stands beside the semi-planar export: same pixel order and byte count,
    // with the chroma laid out differently.
    cvt("kvriBGRToYCbCr420_8u_C3P2R", "COLOR_BGR2YUV_I420", cv::COLOR_BGR2YUV_I420, true);
    cvt("kvriRGBToYCbCr420_8u_C3P2R", "COLOR_RGB2YUV_I420", cv::COLOR_RGB2YUV_I420, true);
    cvt("kvriYCbCr420ToBGR_8u_P2C3R", "COLOR_YUV2BGR_NV12", cv::COLOR_YUV2BGR_NV12, false);
    cvt("kvriYCbCr420ToRGB_8u_P2C3R", "COLOR_YUV2RGB_NV12", cv::COLOR_YUV2RGB_NV12, false);
    cvt("kvriYCrCb420ToBGR_8u_P2C3R", "COLOR_YUV2BGR_NV21", cv::COLOR_YUV2BGR_NV21, false);
    cvt("kvriYCrCb420ToRGB_8u_P2C3R", "COLOR_YUV2RGB_NV21", cv::COLOR_YUV2RGB_NV21, false);
#endif
    return t;
}

std::vector<Entry> entries() {
    // A row gives the export's name, the bytes it reads, the bytes it writes and the call itself.
    // The two counts have to agree with the strides used in the call, because the memcpy baseline
    // is meant to move the same traffic.
    std::vector<Entry> v;
    // 4:4:4 (no peer converts to studio-range 4:4:4).
    v.push_back({"kvriRGBToYCbCr_8u_C3R", kPix * 3, kPix * 3,
                 [](uint8_t* s, uint8_t* d) { kvriRGBToYCbCr_8u_C3R(s, kW * 3, d, kW * 3, kRoi); }});
    v.push_back({"kvriRGBToYCbCr_8u_AC4R", kPix * 4, kPix * 4,
                 [](uint8_t* s, uint8_t* d) { kvriRGBToYCbCr_8u_AC4R(s, kW * 4, d, kW * 4, kRoi); }});
    v.push_back({"kvriRGBToYCbCr_8u_C3P3R", kPix * 3, kPix * 3,
                 [](uint8_t* s, uint8_t* d) { kvriRGBToYCbCr_8u_C3P3R(s, kW * 3, k444.at(d).p, kW, kRoi); }});
    // The fourth byte of a pixel is read but has no plane to go to, hence four bytes in and three
    // out.
    v.push_back({"kvriRGBToYCbCr_8u_AC4P3R", kPix * 4, kPix * 3,
                 [](uint8_t* s, uint8_t* d) { kvriRGBToYCbCr_8u_AC4P3R(s, kW * 4, k444.at(d).p, kW, kRoi); }});
    v.push_back({"kvriRGBToYCbCr_8u_P3R", kPix * 3, kPix * 3,
                 [](uint8_t* s, uint8_t* d) { kvriRGBToYCbCr_8u_P3R(k444.at(s).c(), kW, k444.at(d).p, kW, kRoi); }});

    // Planar 4:2:0 and 4:1:1.
    auto planar = [&](const char* name, auto fn, int bpp, bool is411) {
        // o refers to a layout at namespace scope, not to a local. That is why the stored lambda
        // may capture it by reference and still use it after this helper has returned.
        const kvb::Planes& o = is411 ? k411 : k420;
        v.push_back({name, kPix * bpp, kP420, [=, &o](uint8_t* s, uint8_t* d) {
                         const auto a = o.at(d);
                         fn(s, kW * bpp, a.p, a.s, kRoi);
                     }});
    };
    planar("kvriRGBToYCbCr420_8u_C3P3R", kvriRGBToYCbCr420_8u_C3P3R, 3, false);
    planar("kvriBGRToYCbCr420_8u_C3P3R", kvriBGRToYCbCr420_8u_C3P3R, 3, false);
    planar("kvriBGRToYCrCb420_8u_C3P3R", kvriBGRToYCrCb420_8u_C3P3R, 3, false);
    planar("kvriBGRToYCbCr420_8u_AC4P3R", kvriBGRToYCbCr420_8u_AC4P3R, 4, false);
    planar("kvriBGRToYCrCb420_8u_AC4P3R", kvriBGRToYCrCb420_8u_AC4P3R, 4, false);
    planar("kvriRGBToYCrCb420_8u_AC4P3R", kvriRGBToYCrCb420_8u_AC4P3R, 4, false);
    // The last argument selects the quarter-width, full-height chroma planes. The byte count needs
    // no change.
    planar("kvriBGRToYCbCr411_8u_AC4P3R", kvriBGRToYCbCr411_8u_AC4P3R, 4, true);
    planar("kvriBGRToYCbCr411_8u_C3P3R", kvriBGRToYCbCr411_8u_C3P3R, 3, true);

    // Semi-planar, both ways.
    auto nv = [&](const char* name, auto fn, int bpp) {
        // These exports take the two destinations as separate pointer and step arguments, not as
        // arrays, so they cannot go through the planar helper.
        v.push_back({name, kPix * bpp, kP420, [=](uint8_t* s, uint8_t* d) {
                         const auto o = kNV12.at(d);
                         fn(s, kW * bpp, o.p[0], kW, o.p[1], kW, kRoi);
                     }});
    };
    nv("kvriBGRToYCbCr420_8u_AC4P2R", kvriBGRToYCbCr420_8u_AC4P2R, 4);
    nv("kvriBGRToYCbCr420_8u_C3P2R", kvriBGRToYCbCr420_8u_C3P2R, 3);
    nv("kvriRGBToYCbCr420_8u_C3P2R", kvriRGBToYCbCr420_8u_C3P2R, 3);
    nv("kvriRGBToYCbCr420_8u_C4P2R", kvriRGBToYCbCr420_8u_C4P2R, 4);
    auto inv = [&](const char* name, auto fn, int bpp) {
        v.push_back({name, kP420, kPix * bpp, [=](uint8_t* s, uint8_t* d) {
                         const auto i = kNV12.at(s);
                         // The three-channel exports take seven arguments and the four-channel
                         // ones an eighth, the constant 255. The test picks the call from fn's own
                         // signature, and if constexpr drops the other branch before it is
                         // instantiated, so a call with the wrong number of arguments does not
                         // break the build. A new export with yet another signature would fail to
                         // compile in the else branch.
                         if constexpr (std::is_invocable_v<decltype(fn), const uint8_t*, int, const uint8_t*, int,
                                                           uint8_t*, int, ImageSize>)
                             fn(i.p[0], kW, i.p[1], kW, d, kW * bpp, kRoi);
                         else
                             fn(i.p[0], kW, i.p[1], kW, d, kW * bpp, kRoi, uint8_t(255));
                     }});
    };
    inv("kvriYCbCr420ToBGR_8u_P2C3R", kvriYCbCr420ToBGR_8u_P2C3R, 3);
    inv("kvriYCbCr420ToRGB_8u_P2C3R", kvriYCbCr420ToRGB_8u_P2C3R, 3);
    inv("kvriYCrCb420ToBGR_8u_P2C3R", kvriYCrCb420ToBGR_8u_P2C3R, 3);
    inv("kvriYCrCb420ToRGB_8u_P2C3R", kvriYCrCb420ToRGB_8u_P2C3R, 3);
    inv("kvriYCbCr420ToBGR_8u_P2C4R", kvriYCbCr420ToBGR_8u_P2C4R, 4);
    inv("kvriYCbCr420ToRGB_8u_P2C4R", kvriYCbCr420ToRGB_8u_P2C4R, 4);
    inv("kvriYCrCb420ToBGR_8u_P2C4R", kvriYCrCb420ToBGR_8u_P2C4R, 4);
    inv("kvriYCrCb420ToRGB_8u_P2C4R", kvriYCrCb420ToRGB_8u_P2C4R, 4);
    return v;
}

// The initialiser exists for its side effect: both tables are built and registered during static
// initialisation. The conversions themselves run later, through the stored lambdas.
const bool kRegistered = kvb::register_entries("ycbcr601_fwd", entries(), peers());

}  // namespace
