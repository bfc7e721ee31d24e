// Full-range YUV conversions on a 1920x1080 frame, each beside memcpy of the
// same bytes and the closest peer: OpenCV cvtColor for 4:4:4, libyuv's
// full-range 4:2:0 (same luma, different chroma scale: speed only).
#include "entry.h"

#include <kvrcc.h>

#include <functional>

#include "peers.h"

namespace {

using kvb::kH;
using kvb::kW;
// 2073600 pixels, which is also the byte size of one full plane.
constexpr size_t kPix = size_t(kW) * kH;

using kvb::Entry;

// Plane pointers of a planar frame: Y (or R) of w x h, then two planes of cw x ch.
struct P3 {
    // Holds pointers into a buffer it does not own. The planes lie back to back without padding,
    // so the buffer must hold kPix + 2 * cw * ch bytes.
    uint8_t* p[3];
    int steps[3];
    // The chroma size alone selects the layout. With cw = 960 and ch = 540 the planes start at 0,
    // 2073600 and 2592000, and the steps are 1920, 960 and 960.
    P3(uint8_t* base, int cw, int ch) {
        p[0] = base;
        p[1] = base + kPix;
        p[2] = base + kPix + size_t(cw) * ch;
        steps[0] = kW;
        steps[1] = steps[2] = cw;
    }
    // The result points into this object, so it is valid while the P3 lives. In a call such as
    // f(P3(s, kW, kH).c(), ...) the temporary lasts until the full expression ends, which covers
    // the call.
    const uint8_t* const* c() const { return const_cast<const uint8_t* const*>(p); }
};

// Bytes per frame: 6220800 for 4:4:4, 4147200 for 4:2:2 and 3110400 for 4:2:0. Packed and planar
// forms of the same sampling have equal sizes, so they share these constants.
constexpr size_t k444 = 3 * kPix, k422 = 2 * kPix, k420 = kPix * 3 / 2;
constexpr int kCw2 = kW / 2, kCh2 = kH / 2;
const ImageSize kRoi{kW, kH};

// Name, bytes read, bytes written, call. The exports without the trailing R take no steps and so
// rely on rows being packed tightly, which is exactly how P3 lays them out.
std::vector<Entry> entries() {
    return {
        {"kvriRGBToYUV_8u_C3R", k444, k444,
         [](uint8_t* s, uint8_t* d) { kvriRGBToYUV_8u_C3R(s, 3 * kW, d, 3 * kW, kRoi); }},
        {"kvriRGBToYUV_8u_AC4R", 4 * kPix, 4 * kPix,
         [](uint8_t* s, uint8_t* d) { kvriRGBToYUV_8u_AC4R(s, 4 * kW, d, 4 * kW, kRoi); }},
        {"kvriRGBToYUV_8u_C3P3R", k444, k444,
         [](uint8_t* s, uint8_t* d) { kvriRGBToYUV_8u_C3P3R(s, 3 * kW, P3(d, kW, kH).p, kW, kRoi); }},
        {"kvriRGBToYUV_8u_P3R", k444, k444,
         [](uint8_t* s, uint8_t* d) { kvriRGBToYUV_8u_P3R(P3(s, kW, kH).c(), kW, P3(d, kW, kH).p, kW, kRoi); }},
        {"kvriRGBToYUV_8u_AC4P4R", 4 * kPix, 4 * kPix,
         [](uint8_t* s, uint8_t* d) {
             // Four full-size planes, one more than P3 can describe, so the pointers are spelled
             // out here. Together they fill the 4 * kPix bytes given as the output size.
             uint8_t* p[4] = {d, d + kPix, d + 2 * kPix, d + 3 * kPix};
             kvriRGBToYUV_8u_AC4P4R(s, 4 * kW, p, kW, kRoi);
         }},
        {"kvriRGBToYUV422_8u_C3C2R", k444, k422,
         [](uint8_t* s, uint8_t* d) { kvriRGBToYUV422_8u_C3C2R(s, 3 * kW, d, 2 * kW, kRoi); }},
        {"kvriRGBToYUV422_8u_C3P3R", k444, k422,
         [](uint8_t* s, uint8_t* d) {
             // A named object, because the call needs both the pointers and the steps of the same
             // layout. 4:2:2 halves the chroma width and keeps the full height.
             P3 o(d, kCw2, kH);
             kvriRGBToYUV422_8u_C3P3R(s, 3 * kW, o.p, o.steps, kRoi);
         }},
        {"kvriRGBToYUV422_8u_C3P3", k444, k422,
         [](uint8_t* s, uint8_t* d) { kvriRGBToYUV422_8u_C3P3(s, P3(d, kCw2, kH).p, kRoi); }},
        {"kvriRGBToYUV422_8u_P3R", k444, k422,
         [](uint8_t* s, uint8_t* d) {
             P3 o(d, kCw2, kH);
             kvriRGBToYUV422_8u_P3R(P3(s, kW, kH).c(), kW, o.p, o.steps, kRoi);
         }},
        {"kvriRGBToYUV422_8u_P3", k444, k422,
         [](uint8_t* s, uint8_t* d) { kvriRGBToYUV422_8u_P3(P3(s, kW, kH).c(), P3(d, kCw2, kH).p, kRoi); }},
        {"kvriRGBToYUV420_8u_C3P3R", k444, k420,
         [](uint8_t* s, uint8_t* d) {
             // 4:2:0 halves the chroma in both directions, so the output shrinks to half the size
             // of the source.
             P3 o(d, kCw2, kCh2);
             kvriRGBToYUV420_8u_C3P3R(s, 3 * kW, o.p, o.steps, kRoi);
         }},
        {"kvriRGBToYUV420_8u_C3P3", k444, k420,
         [](uint8_t* s, uint8_t* d) { kvriRGBToYUV420_8u_C3P3(s, P3(d, kCw2, kCh2).p, kRoi); }},
        {"kvriRGBToYUV420_8u_P3R", k444, k420,
         [](uint8_t* s, uint8_t* d) {
             P3 o(d, kCw2, kCh2);
             kvriRGBToYUV420_8u_P3R(P3(s, kW, kH).c(), kW, o.p, o.steps, kRoi);
         }},
        {"kvriRGBToYUV420_8u_P3", k444, k420,
         [](uint8_t* s, uint8_t* d) { kvriRGBToYUV420_8u_P3(P3(s, kW, kH).c(), P3(d, kCw2, kCh2).p, kRoi); }},
        {"kvriBGRToYUV420_8u_AC4P3R", 4 * kPix, k420,
         [](uint8_t* s, uint8_t* d) {
             // The source has four bytes per pixel and the fourth has no plane in the output, so
             // the row reads 8294400 bytes and writes 3110400.
             P3 o(d, kCw2, kCh2);
             kvriBGRToYUV420_8u_AC4P3R(s, 4 * kW, o.p, o.steps, kRoi);
         }},
        {"kvriYUVToRGB_8u_C3R", k444, k444,
         [](uint8_t* s, uint8_t* d) { kvriYUVToRGB_8u_C3R(s, 3 * kW, d, 3 * kW, kRoi); }},
        {"kvriYUVToRGB_8u_AC4R", 4 * kPix, 4 * kPix,
         [](uint8_t* s, uint8_t* d) { kvriYUVToRGB_8u_AC4R(s, 4 * kW, d, 4 * kW, kRoi); }},
        {"kvriYUVToRGB_8u_C3C4R", k444, 4 * kPix,
         [](uint8_t* s, uint8_t* d) { kvriYUVToRGB_8u_C3C4R(s, 3 * kW, d, 4 * kW, kRoi, 255); }},
        {"kvriYUVToRGB_8u_P3C3R", k444, k444,
         [](uint8_t* s, uint8_t* d) { kvriYUVToRGB_8u_P3C3R(P3(s, kW, kH).c(), kW, d, 3 * kW, kRoi); }},
        {"kvriYUVToRGB_8u_P3R", k444, k444,
         [](uint8_t* s, uint8_t* d) { kvriYUVToRGB_8u_P3R(P3(s, kW, kH).c(), kW, P3(d, kW, kH).p, kW, kRoi); }},
        {"kvriYUV420ToRGB_8u_P3", k420, k444,
         [](uint8_t* s, uint8_t* d) { kvriYUV420ToRGB_8u_P3(P3(s, kCw2, kCh2).c(), P3(d, kW, kH).p, kRoi); }},
        {"kvriYUV420ToRGB_8u_P3C3", k420, k444,
         [](uint8_t* s, uint8_t* d) { kvriYUV420ToRGB_8u_P3C3(P3(s, kCw2, kCh2).c(), d, kRoi); }},
        {"kvriYUV420ToRGB_8u_P3C3R", k420, k444,
         [](uint8_t* s, uint8_t* d) {
             // P3 now describes the source. It is given the chroma size of the input, while the
             // packed output needs just a pointer and a step.
             P3 i(s, kCw2, kCh2);
             kvriYUV420ToRGB_8u_P3C3R(i.c(), i.steps, d, 3 * kW, kRoi);
         }},
        {"kvriYUV420ToRGB_8u_P3R", k420, k444,
         [](uint8_t* s, uint8_t* d) {
             // Two layouts meet in this call: subsampled planes with their own steps on the way
             // in, and full-size planes sharing the single step kW on the way out.
             P3 i(s, kCw2, kCh2);
             kvriYUV420ToRGB_8u_P3R(i.c(), i.steps, P3(d, kW, kH).p, kW, kRoi);
         }},
        {"kvriYUV420ToBGR_8u_P3C3R", k420, k444,
         [](uint8_t* s, uint8_t* d) {
             P3 i(s, kCw2, kCh2);
             kvriYUV420ToBGR_8u_P3C3R(i.c(), i.steps, d, 3 * kW, kRoi);
         }},
        {"kvriYUV420ToRGB_8u_P3AC4R", k420, 4 * kPix,
         [](uint8_t* s, uint8_t* d) {
             // Writes four bytes per pixel but takes no alpha argument, unlike
             // kvriYUVToRGB_8u_C3C4R above, which is passed 255.
             P3 i(s, kCw2, kCh2);
             kvriYUV420ToRGB_8u_P3AC4R(i.c(), i.steps, d, 4 * kW, kRoi);
         }},
        {"kvriYUV422ToRGB_8u_C2C3R", k422, k444,
         [](uint8_t* s, uint8_t* d) { kvriYUV422ToRGB_8u_C2C3R(s, 2 * kW, d, 3 * kW, kRoi); }},
        {"kvriYUV422ToRGB_8u_P3", k422, k444,
         [](uint8_t* s, uint8_t* d) { kvriYUV422ToRGB_8u_P3(P3(s, kCw2, kH).c(), P3(d, kW, kH).p, kRoi); }},
        {"kvriYUV422ToRGB_8u_P3C3", k422, k444,
         [](uint8_t* s, uint8_t* d) { kvriYUV422ToRGB_8u_P3C3(P3(s, kCw2, kH).c(), d, kRoi); }},
        {"kvriYUV422ToRGB_8u_P3C3R", k422, k444,
         [](uint8_t* s, uint8_t* d) {
             // Passing kH rather than kCh2 is what makes this 4:2:2. With the halved height the
             // third plane would start at 2592000 instead of 3110400.
             P3 i(s, kCw2, kH);
             kvriYUV422ToRGB_8u_P3C3R(i.c(), i.steps, d, 3 * kW, kRoi);
         }},
        {"kvriYUV422ToRGB_8u_P3R", k422, k444,
         [](uint8_t* s, uint8_t* d) {
             P3 i(s, kCw2, kH);
             kvriYUV422ToRGB_8u_P3R(i.c(), i.steps, P3(d, kW, kH).p, kW, kRoi);
         }},
        {"kvriYUV422ToRGB_8u_P3AC4R", k422, 4 * kPix,
         [](uint8_t* s, uint8_t* d) {
             P3 i(s, kCw2, kH);
             kvriYUV422ToRGB_8u_P3AC4R(i.c(), i.steps, d, 4 * kW, kRoi);
         }},
    };
}

// Peers, by the export they stand beside.
std::vector<kvb::Peer> peers() {
    // Stays empty when neither library is built in.
    std::vector<kvb::Peer> v;
#ifdef KVRCC_HAVE_OPENCV
    // Returns a function with the conversion code baked in, so one body serves both directions.
    // Source and destination have the same shape in 4:4:4.
    auto cv444 = [](int code) {
        return [code](uint8_t* s, uint8_t* d) {
            const cv::Mat a(kH, kW, CV_8UC3, s), b(kH, kW, CV_8UC3, d);
            // Copies the matrix header, not the pixels: out still refers to d. It gives cvtColor a
            // non-const output that already has the right size and type, so the result is written
            // in place.
            cv::Mat out = b;
            cv::cvtColor(a, out, code);
        };
    };
    v.push_back({"kvriRGBToYUV_8u_C3R", {"OpenCV cvtColor RGB2YUV", k444, k444, cv444(cv::COLOR_RGB2YUV)}});
    v.push_back({"kvriYUVToRGB_8u_C3R", {"OpenCV cvtColor YUV2RGB", k444, k444, cv444(cv::COLOR_YUV2RGB)}});
#endif
#ifdef KVRCC_HAVE_LIBYUV
    // raw picks between two libyuv functions that share a signature, which lets the conditional
    // yield a single function pointer. RAW reads R,G,B and RGB24 reads B,G,R.
    auto fwd420 = [](bool raw) {
        return [raw](uint8_t* s, uint8_t* d) {
            P3 o(d, kCw2, kCh2);
            (raw ? libyuv::RAWToJ420 : libyuv::RGB24ToJ420)(s, 3 * kW, o.p[0], kW, o.p[1], kCw2, o.p[2], kCw2, kW, kH);
        };
    };
    // Captures nothing, so the same object can be copied into several rows.
    auto inv420 = [](uint8_t* s, uint8_t* d) {
        P3 i(s, kCw2, kCh2);
        libyuv::J420ToRGB24(i.p[0], kW, i.p[1], kCw2, i.p[2], kCw2, d, 3 * kW, kW, kH);
    };
    // The two exports differ in whether steps are passed, not in the memory they touch, so the
    // same peers fit both. Each gets one peer for either byte order of the source.
    for (const char* n : {"kvriRGBToYUV420_8u_C3P3R", "kvriRGBToYUV420_8u_C3P3"}) {
        v.push_back({n, {"libyuv RAWToJ420", k444, k420, fwd420(true)}});
        v.push_back({n, {"libyuv RGB24ToJ420", k444, k420, fwd420(false)}});
    }
    // J420ToRGB24 writes B,G,R, so its byte order matches the ToBGR export. For the other two it
    // moves the same number of bytes in a different channel order.
    for (const char* n : {"kvriYUV420ToRGB_8u_P3C3R", "kvriYUV420ToRGB_8u_P3C3", "kvriYUV420ToBGR_8u_P3C3R"})
        v.push_back({n, {"libyuv J420ToRGB24", k420, k444, inv420}});
#endif
    return v;
}

// Registers the rows during static initialisation. The lambdas read kRoi later, when they are run.
const bool kRegistered = kvb::register_entries("yuv_full", entries(), peers());

}  // namespace
