// HLS (interleaved, planar 8-bit, BGR four-channel) and LUV to RGB on a
// 1920x1080 frame, each beside memcpy of the same bytes and, where OpenCV has
// the model, beside its cvtColor (single-threaded): HLS_FULL for 8-bit HLS
// (hue over 256 steps instead of 255), HLS for float, Luv2LRGB for the LUV
// inverse. OpenCV has no 16-bit HLS or LUV and no planar forms.
#include "entry.h"

#include <kvrcc.h>

#include <functional>

#include "peers.h"

namespace {

using kvb::kH;
using kvb::kW;
// Times each listed colour conversion as a closure over two raw byte buffers. interleaved() and
// planar() bring exports of different signatures into the common Entry form, working out byte
// counts and steps from the channel counts, and both end in entry(), which scales the sizes to a
// frame and attaches a fill for float sources. peers() wraps cvtColor through the same entry(), so
// an OpenCV call gets input made by the same rule as the export it is paired with. Both lists are
// handed to kvb once, when the static kRegistered is initialized.
constexpr size_t kPix = size_t(kW) * kH;
const ImageSize kRoi{kW, kH};

// What a frame holds: random bytes, float HLS/RGB values in 0..1, or float
// L, u, v values over their ranges.
enum class Fill { Bytes, Unit, Luv };

using kvb::Entry;

// An entry of `srcBytes` and `dstBytes` per pixel; a float source of `floatCh`
// channels is filled with values in range for `fill`.
Entry entry(std::string name, size_t srcBytes, size_t dstBytes, Fill fill, int floatCh,
            std::function<void(uint8_t* src, uint8_t* dst)> call) {
    Entry e{std::move(name), kPix * srcBytes, kPix * dstBytes, std::move(call)};
    if (fill != Fill::Bytes)
        e.prepare = [fill, floatCh](uint8_t* p) {
            // Writes kPix * floatCh floats, so srcBytes must be at least 4 * floatCh or the fill
            // would run past the source frame.
            float* f = reinterpret_cast<float*>(p);
            for (size_t i = 0; i < kPix * size_t(floatCh); ++i) {
                // A multiplicative hash of the index, so the frame is the same on each run. The
                // shift binds tighter than the mask, which keeps bits 8 to 23: i = 1 gives 14201,
                // and r = 14201 / 65535, about 0.217.
                const float r = float((i * 2654435761u) >> 8 & 0xFFFF) / 65535.f;
                const size_t c = i % size_t(floatCh);
                // The Luv ranges are L 0..100, u -134..220 and v -140..122; for i = 1 (u) the
                // value is about -57.3. In a four-channel frame the fourth channel takes the v
                // range too.
                f[i] = fill == Fill::Unit ? r : c == 0 ? 100.f * r : c == 1 ? 354.f * r - 134.f : 262.f * r - 140.f;
            }
        };
    return e;
}

template <class T>
Entry interleaved(const char* name, Status (*fn)(const T*, int, T*, int, ImageSize), int ch, Fill f) {
    // Steps are in bytes, and one serves both sides because type and channel count are the same:
    // four floats a pixel give 1920 * 16 = 30720.
    const int step = int(kW * ch * sizeof(T));
    return entry(name, ch * sizeof(T), ch * sizeof(T), f, ch, [fn, step](uint8_t* s, uint8_t* d) {
        fn(reinterpret_cast<const T*>(s), step, reinterpret_cast<T*>(d), step, kRoi);
    });
}

// A planar side is N planes of kW x kH bytes one after the other.
template <int N>
struct PlanePtrs {
    uint8_t* p[N];
    explicit PlanePtrs(uint8_t* base) {
        // With N = 4 on a three-plane frame, p[3] points just past that frame's bytes and must not
        // be read through.
        for (int i = 0; i < N; ++i) p[i] = base + size_t(i) * kPix;
    }
};
template <class S, class D>
Entry planar(const char* name, Status (*fn)(S, int, D, int, ImageSize), int sn, bool sPlanar, int dn, bool dPlanar) {
    return entry(name, size_t(sn), size_t(dn), Fill::Bytes, 0, [=](uint8_t* s, uint8_t* d) {
                PlanePtrs<4> sp(s), dp(d);
                S sa;
                D da;
                // Tells the two pointer forms apart by type: stripping one level from a plane list
                // still leaves a pointer, while stripping one from a pixel pointer leaves uint8_t.
                if constexpr (std::is_pointer_v<std::remove_pointer_t<S>>) sa = sp.p;
                else sa = s;
                if constexpr (std::is_pointer_v<std::remove_pointer_t<D>>) da = dp.p;
                else da = d;
                // The flags choose only the step (1920 for a plane, 7680 for four interleaved
                // channels). The pointer form comes from S and D, so a row's flags must agree with
                // the signature.
                fn(sa, sPlanar ? kW : kW * sn, da, dPlanar ? kW : kW * dn, kRoi);
            });
}

// Taking the name from the function token keeps the label and the call in step; peers() refers to
// exports by this same text.
#define KVRB(fn, T, ch, f) interleaved<T>(#fn, fn, ch, Fill::f)
#define KVRP(fn, sn, sp, dn, dp) planar(#fn, fn, sn, sp, dn, dp)
std::vector<Entry> entries() {
    return {
        KVRB(kvriRGBToHLS_8u_C3R, uint8_t, 3, Bytes),     KVRB(kvriRGBToHLS_8u_AC4R, uint8_t, 4, Bytes),
        KVRB(kvriRGBToHLS_16u_C3R, uint16_t, 3, Bytes),   KVRB(kvriRGBToHLS_16u_AC4R, uint16_t, 4, Bytes),
        KVRB(kvriRGBToHLS_16s_C3R, int16_t, 3, Bytes),    KVRB(kvriRGBToHLS_16s_AC4R, int16_t, 4, Bytes),
        KVRB(kvriRGBToHLS_32f_C3R, float, 3, Unit),       KVRB(kvriRGBToHLS_32f_AC4R, float, 4, Unit),
        KVRB(kvriHLSToRGB_8u_C3R, uint8_t, 3, Bytes),     KVRB(kvriHLSToRGB_8u_AC4R, uint8_t, 4, Bytes),
        KVRB(kvriHLSToRGB_16u_C3R, uint16_t, 3, Bytes),   KVRB(kvriHLSToRGB_16u_AC4R, uint16_t, 4, Bytes),
        KVRB(kvriHLSToRGB_16s_C3R, int16_t, 3, Bytes),    KVRB(kvriHLSToRGB_16s_AC4R, int16_t, 4, Bytes),
        KVRB(kvriHLSToRGB_32f_C3R, float, 3, Unit),       KVRB(kvriHLSToRGB_32f_AC4R, float, 4, Unit),
        KVRB(kvriBGRToHLS_8u_AC4R, uint8_t, 4, Bytes),
        KVRP(kvriBGRToHLS_8u_AC4P4R, 4, false, 4, true),  KVRP(kvriBGRToHLS_8u_AP4C4R, 4, true, 4, false),
        KVRP(kvriBGRToHLS_8u_AP4R, 4, true, 4, true),     KVRP(kvriBGRToHLS_8u_C3P3R, 3, false, 3, true),
        KVRP(kvriBGRToHLS_8u_P3C3R, 3, true, 3, false),   KVRP(kvriBGRToHLS_8u_P3R, 3, true, 3, true),
        KVRP(kvriHLSToBGR_8u_AC4P4R, 4, false, 4, true),  KVRP(kvriHLSToBGR_8u_AP4C4R, 4, true, 4, false),
        KVRP(kvriHLSToBGR_8u_AP4R, 4, true, 4, true),     KVRP(kvriHLSToBGR_8u_C3P3R, 3, false, 3, true),
        KVRP(kvriHLSToBGR_8u_P3C3R, 3, true, 3, false),   KVRP(kvriHLSToBGR_8u_P3R, 3, true, 3, true),
        KVRB(kvriLUVToRGB_8u_C3R, uint8_t, 3, Bytes),     KVRB(kvriLUVToBGR_8u_C3R, uint8_t, 3, Bytes),
        KVRB(kvriLUVToRGB_8u_AC4R, uint8_t, 4, Bytes),    KVRB(kvriLUVToRGB_16u_C3R, uint16_t, 3, Bytes),
        KVRB(kvriLUVToRGB_16u_AC4R, uint16_t, 4, Bytes),  KVRB(kvriLUVToRGB_16s_C3R, int16_t, 3, Bytes),
        KVRB(kvriLUVToRGB_16s_AC4R, int16_t, 4, Bytes),   KVRB(kvriLUVToRGB_32f_C3R, float, 3, Luv),
        KVRB(kvriLUVToBGR_32f_C3R, float, 3, Luv),        KVRB(kvriLUVToRGB_32f_AC4R, float, 4, Luv),
    };
}
#undef KVRB
#undef KVRP

// Peers, by the export they stand beside.
std::vector<kvb::Peer> peers() {
    std::vector<kvb::Peer> v;
#ifdef KVRCC_HAVE_OPENCV
    struct P {
        const char* ours;
        const char* label;
        int code;
        int depth;
        int scn, dcn;
        Fill fill;
    };
    const P list[] = {
        {"kvriRGBToHLS_8u_C3R", "RGB2HLS_FULL", cv::COLOR_RGB2HLS_FULL, CV_8U, 3, 3, Fill::Bytes},
        {"kvriRGBToHLS_8u_AC4R", "RGB2HLS_FULL from 4 channels", cv::COLOR_RGB2HLS_FULL, CV_8U, 4, 3, Fill::Bytes},
        {"kvriRGBToHLS_32f_C3R", "RGB2HLS", cv::COLOR_RGB2HLS, CV_32F, 3, 3, Fill::Unit},
        {"kvriHLSToRGB_8u_C3R", "HLS2RGB_FULL", cv::COLOR_HLS2RGB_FULL, CV_8U, 3, 3, Fill::Bytes},
        {"kvriHLSToRGB_32f_C3R", "HLS2RGB", cv::COLOR_HLS2RGB, CV_32F, 3, 3, Fill::Unit},
        {"kvriBGRToHLS_8u_AC4R", "BGR2HLS_FULL from 4 channels", cv::COLOR_BGR2HLS_FULL, CV_8U, 4, 3, Fill::Bytes},
        {"kvriLUVToRGB_8u_C3R", "Luv2LRGB", cv::COLOR_Luv2LRGB, CV_8U, 3, 3, Fill::Bytes},
        {"kvriLUVToBGR_8u_C3R", "Luv2LBGR", cv::COLOR_Luv2LBGR, CV_8U, 3, 3, Fill::Bytes},
        {"kvriLUVToRGB_32f_C3R", "Luv2LRGB", cv::COLOR_Luv2LRGB, CV_32F, 3, 3, Fill::Luv},
    };
    for (const P& p : list) {
        const int code = p.code, depth = p.depth, scn = p.scn, dcn = p.dcn;
        // The list holds just CV_8U and CV_32F; a row of another depth would need its own sample
        // size here.
        const size_t es = depth == CV_8U ? 1 : 4;
        v.push_back({p.ours, entry(std::string("OpenCV cvtColor ") + p.label, scn * es, dcn * es, p.fill, scn,
                                   [=](uint8_t* s, uint8_t* d) {
                                       const cv::Mat a(kH, kW, CV_MAKETYPE(depth, scn), s);
                                       // The header wraps d without copying. Its size and type
                                       // have to match what cvtColor produces, or OpenCV would
                                       // allocate a new image and the result would not land in d;
                                       // hence dcn is 3 even where the source has 4 channels.
                                       cv::Mat b(kH, kW, CV_MAKETYPE(depth, dcn), d);
                                       cv::cvtColor(a, b, code);
                                   })});
    }
#endif
    return v;
}

const bool kRegistered = kvb::register_entries("models_hls_luv", entries(), peers());

}  // namespace
