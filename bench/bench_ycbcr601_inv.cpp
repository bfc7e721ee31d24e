// BT.601 YCbCr to RGB on a 1920x1080 frame: every function beside memcpy of the
// same bytes and the closest peer conversion.
#include "entry.h"

#include <kvrcc.h>

#include <array>
#include <functional>

#include "peers.h"

namespace {

using kvb::kH;
using kvb::kW;

// The call's view of one frame: the source planes (Y, Cb, Cr from the start of
// the source buffer, each of the layout's size; packed sources start there too)
// and the destination (three planes for the planar outputs).
struct Frame {
    // out doubles as the first plane of a planar output, with g and b following it at 2073600 and
    // 4147200 bytes. Packed sources are read through y alone.
    uint8_t *y, *cb, *cr, *out, *g, *b;
    Frame(uint8_t* s, uint8_t* d, const kvb::Planes& in)
        : y(in.at(s).p[0]), cb(in.at(s).p[1]), cr(in.at(s).p[2]), out(d), g(d + size_t(kW) * kH),
          b(d + 2 * size_t(kW) * kH) {}
    // Returns the array by value, so the data() pointer taken from it is good until the end of the
    // full expression. The table below calls the export inside that same expression; keeping the
    // pointer for a later statement would leave it dangling.
    std::array<const uint8_t*, 3> p3() { return {y, cb, cr}; }
};

// Source layouts: bytes read per frame.
enum class Src { P444, C3, C4, P420, P411, C2, P422 };
// Widths are in bytes, not pixels, so a packed layout is one plane of two, three or four times kW.
// P420 and P411 both total 3110400 bytes.
kvb::Planes src_planes(Src s) {
    switch (s) {
    case Src::P444: return {{kW, kH}, {kW, kH}, {kW, kH}};
    case Src::C3: return {{3 * kW, kH}};
    case Src::C4: return {{4 * kW, kH}};
    case Src::P420: return {{kW, kH}, {kW / 2, kH / 2}, {kW / 2, kH / 2}};
    case Src::P411: return {{kW, kH}, {kW / 4, kH}, {kW / 4, kH}};
    case Src::C2: return {{2 * kW, kH}};
    // Leaves the switch for the return below, which gives the function a result on every path.
    case Src::P422: break;
    }
    // 4:2:2 chroma has half the width and the full height. The three planes total 4147200 bytes,
    // the same as the packed C2 layout.
    return {{kW, kH}, {kW / 2, kH}, {kW / 2, kH}};
}

// One export with what is needed to time it. src fixes the bytes read, and dstBytes is the output
// bytes per pixel summed over the planes, so a planar RGB output counts 3 just like a packed one.
// The strings in peers are keys that run_peer compares literally, with a "cv:" prefix marking the
// OpenCV ones.
struct Fn {
    const char* name;
    Src src;
    int dstBytes;
    std::function<Status(Frame&)> call;
    std::vector<const char*> peers;
};

// The 4:4:4 planar exports take one step shared by the three planes, hence a plain int. Subsampled
// layouts need a step per plane and get arrays.
const int k444Steps = kW, kC2Step = 2 * kW;
const int k420Steps[3] = {kW, kW / 2, kW / 2};
const int k411Steps[3] = {kW, kW / 4, kW / 4};
const int k422Steps[3] = {kW, kW / 2, kW / 2};
const ImageSize kRoi{kW, kH};

// Builds a new table on each call. entries() and peers() both walk it, so a row added here reaches
// the timed exports and their peers together.
std::vector<Fn> functions() {
    return {
        {"kvriYCbCrToBGR_8u_P3C4R", Src::P444, 4, [](Frame& f) { return kvriYCbCrToBGR_8u_P3C4R(f.p3().data(), k444Steps, f.out, 4 * kW, kRoi, 255); }, {"I444ToARGB"}},
        {"kvriYCbCrToRGB_8u_P3C4R", Src::P444, 4, [](Frame& f) { return kvriYCbCrToRGB_8u_P3C4R(f.p3().data(), k444Steps, f.out, 4 * kW, kRoi, 255); }, {"I444ToARGB"}},
        {"kvriYCbCrToBGR_8u_P3C3R", Src::P444, 3, [](Frame& f) { return kvriYCbCrToBGR_8u_P3C3R(f.p3().data(), k444Steps, f.out, 3 * kW, kRoi); }, {"I444ToARGB"}},
        {"kvriYCbCrToRGB_8u_P3C3R", Src::P444, 3, [](Frame& f) { return kvriYCbCrToRGB_8u_P3C3R(f.p3().data(), k444Steps, f.out, 3 * kW, kRoi); }, {"I444ToARGB"}},
        {"kvriYCbCrToRGB_8u_C3R", Src::C3, 3, [](Frame& f) { return kvriYCbCrToRGB_8u_C3R(f.y, 3 * kW, f.out, 3 * kW, kRoi); }, {}},
        {"kvriYCbCrToRGB_8u_P3R", Src::P444, 3, [](Frame& f) {
             // Planar outputs need an array of plane pointers. It is a local of the lambda and
             // lives until the export returns.
             uint8_t* d[3] = {f.out, f.g, f.b};
             return kvriYCbCrToRGB_8u_P3R(f.p3().data(), k444Steps, d, kW, kRoi);
         }, {"I444ToARGB"}},
        {"kvriYCbCrToRGB_8u_AC4R", Src::C4, 4, [](Frame& f) { return kvriYCbCrToRGB_8u_AC4R(f.y, 4 * kW, f.out, 4 * kW, kRoi); }, {}},
        {"kvriYCbCr420ToBGR_8u_P3C4R", Src::P420, 4, [](Frame& f) { return kvriYCbCr420ToBGR_8u_P3C4R(f.p3().data(), k420Steps, f.out, 4 * kW, kRoi, 255); }, {"I420ToARGB"}},
        {"kvriYCrCb420ToRGB_8u_P3C4R", Src::P420, 4, [](Frame& f) { return kvriYCrCb420ToRGB_8u_P3C4R(f.p3().data(), k420Steps, f.out, 4 * kW, kRoi, 255); }, {"I420ToARGB"}},
        {"kvriYCbCr420ToBGR_8u_P3C3R", Src::P420, 3, [](Frame& f) { return kvriYCbCr420ToBGR_8u_P3C3R(f.p3().data(), k420Steps, f.out, 3 * kW, kRoi); }, {"I420ToRGB24", "cv:YUV2BGR_I420"}},
        {"kvriYCbCr420ToRGB_8u_P3C3R", Src::P420, 3, [](Frame& f) { return kvriYCbCr420ToRGB_8u_P3C3R(f.p3().data(), k420Steps, f.out, 3 * kW, kRoi); }, {"I420ToRAW", "cv:YUV2BGR_I420"}},
        {"kvriYCrCb420ToBGR_Filter_8u_P3C4R", Src::P420, 4, [](Frame& f) { return kvriYCrCb420ToBGR_Filter_8u_P3C4R(f.p3().data(), k420Steps, f.out, 4 * kW, kRoi, 255); }, {"I420ToARGB"}},
        {"kvriYCbCr411ToBGR_8u_P3C3R", Src::P411, 3, [](Frame& f) { return kvriYCbCr411ToBGR_8u_P3C3R(f.p3().data(), k411Steps, f.out, 3 * kW, kRoi); }, {}},
        {"kvriYCbCr411ToBGR_8u_P3C4R", Src::P411, 4, [](Frame& f) { return kvriYCbCr411ToBGR_8u_P3C4R(f.p3().data(), k411Steps, f.out, 4 * kW, kRoi, 255); }, {}},
        {"kvriYCbCr422ToBGR_8u_C2C4R", Src::C2, 4, [](Frame& f) { return kvriYCbCr422ToBGR_8u_C2C4R(f.y, kC2Step, f.out, 4 * kW, kRoi, 255); }, {"YUY2ToARGB"}},
        {"kvriYCbCr422ToRGB_8u_C2C4R", Src::C2, 4, [](Frame& f) { return kvriYCbCr422ToRGB_8u_C2C4R(f.y, kC2Step, f.out, 4 * kW, kRoi, 255); }, {"YUY2ToARGB"}},
        {"kvriYCrCb422ToBGR_8u_C2C3R", Src::C2, 3, [](Frame& f) { return kvriYCrCb422ToBGR_8u_C2C3R(f.y, kC2Step, f.out, 3 * kW, kRoi); }, {"cv:YUV2BGR_YUY2"}},
        {"kvriYCrCb422ToBGR_8u_C2C4R", Src::C2, 4, [](Frame& f) { return kvriYCrCb422ToBGR_8u_C2C4R(f.y, kC2Step, f.out, 4 * kW, kRoi, 255); }, {"YUY2ToARGB"}},
        {"kvriYCrCb422ToRGB_8u_C2C3R", Src::C2, 3, [](Frame& f) { return kvriYCrCb422ToRGB_8u_C2C3R(f.y, kC2Step, f.out, 3 * kW, kRoi); }, {"cv:YUV2BGR_YUY2"}},
        {"kvriYCrCb422ToRGB_8u_C2C4R", Src::C2, 4, [](Frame& f) { return kvriYCrCb422ToRGB_8u_C2C4R(f.y, kC2Step, f.out, 4 * kW, kRoi, 255); }, {"YUY2ToARGB"}},
        {"kvriCbYCr422ToRGB_8u_C2C3R", Src::C2, 3, [](Frame& f) { return kvriCbYCr422ToRGB_8u_C2C3R(f.y, kC2Step, f.out, 3 * kW, kRoi); }, {"UYVYToARGB", "cv:YUV2BGR_UYVY"}},
        {"kvriYCbCr422ToBGR_8u_C2C3R", Src::C2, 3, [](Frame& f) { return kvriYCbCr422ToBGR_8u_C2C3R(f.y, kC2Step, f.out, 3 * kW, kRoi); }, {"YUY2ToARGB", "cv:YUV2BGR_YUY2"}},
        {"kvriYCbCr422ToRGB_8u_C2C3R", Src::C2, 3, [](Frame& f) { return kvriYCbCr422ToRGB_8u_C2C3R(f.y, kC2Step, f.out, 3 * kW, kRoi); }, {"cv:YUV2BGR_YUY2"}},
        {"kvriYCbCr422ToRGB_8u_C2P3R", Src::C2, 3, [](Frame& f) {
             // The packed source goes in through one pointer while the output fans out to three
             // planes, each with a step of kW.
             uint8_t* d[3] = {f.out, f.g, f.b};
             return kvriYCbCr422ToRGB_8u_C2P3R(f.y, kC2Step, d, kW, kRoi);
         }, {"YUY2ToARGB"}},
        {"kvriYCrCb422ToRGB_8u_C2P3R", Src::C2, 3, [](Frame& f) {
             uint8_t* d[3] = {f.out, f.g, f.b};
             return kvriYCrCb422ToRGB_8u_C2P3R(f.y, kC2Step, d, kW, kRoi);
         }, {"YUY2ToARGB"}},
        {"kvriYCbCr422ToBGR_8u_P3C3R", Src::P422, 3, [](Frame& f) { return kvriYCbCr422ToBGR_8u_P3C3R(f.p3().data(), k422Steps, f.out, 3 * kW, kRoi); }, {"I422ToRGB24"}},
        {"kvriYCbCr422ToRGB_8u_P3C3R", Src::P422, 3, [](Frame& f) { return kvriYCbCr422ToRGB_8u_P3C3R(f.p3().data(), k422Steps, f.out, 3 * kW, kRoi); }, {"I422ToRGB24"}},
    };
}

// Peer conversions of the same frame; false when the peer is not installed.
bool run_peer(const std::string& peer, Frame& f) {
    // Short names for the calls below. The pointers come from the same Frame the export gets, so
    // both sides read identical bytes.
    const int w = kW, h = kH;
    uint8_t* o = f.out;
    const uint8_t *y = f.y, *u = f.cb, *v = f.cr;
#ifdef KVRCC_HAVE_LIBYUV
    // libyuv returns 0 on success, so a conversion it rejects also comes back as false.
    if (peer == "I420ToRGB24") return libyuv::I420ToRGB24(y, w, u, w / 2, v, w / 2, o, 3 * w, w, h) == 0;
    if (peer == "I420ToRAW") return libyuv::I420ToRAW(y, w, u, w / 2, v, w / 2, o, 3 * w, w, h) == 0;
    if (peer == "I420ToARGB") return libyuv::I420ToARGB(y, w, u, w / 2, v, w / 2, o, 4 * w, w, h) == 0;
    if (peer == "I444ToARGB") return libyuv::I444ToARGB(y, w, u, w, v, w, o, 4 * w, w, h) == 0;
    if (peer == "I422ToRGB24") return libyuv::I422ToRGB24(y, w, u, w / 2, v, w / 2, o, 3 * w, w, h) == 0;
    // Packed 4:2:2 has two bytes per pixel, hence the single source pointer with a stride of 2 *
    // w.
    if (peer == "YUY2ToARGB") return libyuv::YUY2ToARGB(y, 2 * w, o, 4 * w, w, h) == 0;
    if (peer == "UYVYToARGB") return libyuv::UYVYToARGB(y, 2 * w, o, 4 * w, w, h) == 0;
#endif
#ifdef KVRCC_HAVE_OPENCV
    // Works because y is the start of the whole source buffer and the P420 layout places U and V
    // right behind it. One matrix of 1620 rows therefore covers the three planes.
    if (peer == "cv:YUV2BGR_I420") {
        // One buffer: Y then U then V.
        cv::Mat src(h * 3 / 2, w, CV_8UC1, const_cast<uint8_t*>(y)), dst(h, w, CV_8UC3, o);
        cv::cvtColor(src, dst, cv::COLOR_YUV2BGR_I420);
        return true;
    }
    if (peer == "cv:YUV2BGR_YUY2" || peer == "cv:YUV2BGR_UYVY") {
        // Two channels per pixel describe the packed 4:2:2 bytes, and y is the start of the packed
        // buffer. dst already has the required shape, so the output goes into the caller's memory.
        cv::Mat src(h, w, CV_8UC2, const_cast<uint8_t*>(y)), dst(h, w, CV_8UC3, o);
        cv::cvtColor(src, dst, peer == "cv:YUV2BGR_YUY2" ? cv::COLOR_YUV2BGR_YUY2 : cv::COLOR_YUV2BGR_UYVY);
        return true;
    }
#endif
    (void)w; (void)h; (void)o; (void)y; (void)u; (void)v;
    // Reached by an unknown key, or by a known one whose library is not built in.
    return false;
}

// Looks at the prefix alone, not at the full key. A new key in functions() therefore needs a
// matching branch in run_peer too, or its row would be timed without converting anything.
bool peer_available(const std::string& peer) {
#ifdef KVRCC_HAVE_LIBYUV
    // rfind with position 0 can match at the very start only, so this is a starts-with test.
    if (peer.rfind("cv:", 0) != 0) return true;
#endif
#ifdef KVRCC_HAVE_OPENCV
    if (peer.rfind("cv:", 0) == 0) return true;
#endif
    (void)peer;
    return false;
}

std::vector<kvb::Entry> entries() {
    std::vector<kvb::Entry> v;
    for (const Fn& fn : functions()) {
        // The layout is worked out once per row and copied into the lambda, which needs it to
        // place the planes when it runs.
        const kvb::Planes in = src_planes(fn.src);
        // fn is captured by value because the table it comes from is a temporary that ends with
        // the loop. A four-byte output is 1920 * 1080 * 4 = 8294400 bytes.
        v.push_back({fn.name, in.bytes(), size_t(kW) * kH * fn.dstBytes, [fn, in](uint8_t* s, uint8_t* d) {
                         // Frame is rebuilt inside the call because the buffers are not known
                         // until then. It does pointer arithmetic and no copying, so it adds
                         // little to the measured time.
                         Frame f(s, d, in);
                         fn.call(f);
                     }});
    }
    return v;
}

std::vector<kvb::Peer> peers() {
    std::vector<kvb::Peer> v;
    for (const Fn& fn : functions()) {
        const kvb::Planes in = src_planes(fn.src);
        for (const char* peer : fn.peers) {
            // Peers of a library that is not built in are dropped here, so they do not show up as
            // rows that do nothing.
            if (!peer_available(peer)) continue;
            // The key is copied into a string that the lambda can own. "cv:YUV2BGR_I420" is
            // labelled "OpenCV YUV2BGR_I420", and "I420ToARGB" becomes "libyuv I420ToARGB".
            const std::string p = peer;
            const std::string label = p.rfind("cv:", 0) == 0 ? "OpenCV " + p.substr(3) : "libyuv " + p;
            // The peer's own output: four bytes a pixel for its ARGB writers.
            const size_t out = size_t(kW) * kH * (p.find("ARGB") != std::string::npos ? 4 : 3);
            // The source size is the export's, but the output size is the peer's own. Beside the
            // three-byte kvriYCbCrToBGR_8u_P3C3R, I444ToARGB writes 8294400 bytes where the export
            // writes 6220800.
            v.push_back({fn.name, {label, in.bytes(), out, [p, in](uint8_t* s, uint8_t* d) {
                                       Frame f(s, d, in);
                                       run_peer(p, f);
                                   }}});
        }
    }
    return v;
}

// Runs at static initialisation. functions() is evaluated twice, once for each argument.
const bool kRegistered = kvb::register_entries("ycbcr601_inv", entries(), peers());

}  // namespace
