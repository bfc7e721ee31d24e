// Colour models (XYZ, YCC, HSV) on a 1920x1080 frame, each beside memcpy of the
// same bytes and, where OpenCV computes the same model, beside its cvtColor
// (single-threaded). OpenCV has no YCC model: its YCrCb stands beside ours as the
// nearest luma-chroma conversion, for speed only. It has no 16s forms and no
// 16-bit HSV.
#include "entry.h"

#include <kvrcc.h>

#include <functional>

#include "peers.h"

namespace {

using kvb::kH;
using kvb::kW;
constexpr size_t kPix = size_t(kW) * kH;
const ImageSize kRoi{kW, kH};

enum class Elem { U8, U16, S16, F32 };
constexpr size_t elem_size(Elem e) { return e == Elem::U8 ? 1 : e == Elem::F32 ? 4 : 2; }

using kvb::Entry;

// Float frames hold values in 0..1 (random bytes would make denormals and NaNs).
void fill(uint8_t* b, size_t n, Elem e) {
    if (e != Elem::F32) return;
    float* f = reinterpret_cast<float*>(b);
    for (size_t i = 0; i < n; ++i) f[i] = float((i * 2654435761u) >> 8 & 0xFFFF) / 65535.f;
}

// A frame of `ch` channels of element type e and `rows` rows, read and written.
Entry entry(std::string name, Elem e, int srcCh, int dstCh, std::function<void(void*, void*)> call, int rows = kH) {
    const size_t es = elem_size(e), pix = size_t(kW) * size_t(rows), sn = pix * size_t(srcCh);
    return {std::move(name), sn * es, pix * size_t(dstCh) * es,
            [call](uint8_t* s, uint8_t* d) { call(s, d); },
            [sn, e](uint8_t* s) { fill(s, sn, e); }};
}

template <class T>
Entry ours(const char* name, Status (*fn)(const T*, int, T*, int, ImageSize), Elem e, int ch, int rows = kH) {
    const int step = int(kW * ch * sizeof(T));
    return entry(name, e, ch, ch, [fn, step, rows](void* s, void* d) {
        fn(static_cast<const T*>(s), step, static_cast<T*>(d), step, ImageSize{kW, rows});
    }, rows);
}

// A 1080p float frame in and out is 50 MB, past the last-level cache, so the
// full-frame float rows measure memory (and the other engineers' load on it); a
// band of 67 rows (1.5 MB each way) stays in the cache, even a shared one, and
// shows the arithmetic.
constexpr int kInCacheRows = kH / 16;
const char* const kInCache = "in_cache";

#define KVRB(fn, T, E, ch) ours<T>(#fn, fn, Elem::E, ch)
std::vector<Entry> entries() {
    return {
        KVRB(kvriRGBToXYZ_8u_C3R, uint8_t, U8, 3),    KVRB(kvriRGBToXYZ_8u_AC4R, uint8_t, U8, 4),
        KVRB(kvriRGBToXYZ_16u_C3R, uint16_t, U16, 3), KVRB(kvriRGBToXYZ_16u_AC4R, uint16_t, U16, 4),
        KVRB(kvriRGBToXYZ_16s_C3R, int16_t, S16, 3),  KVRB(kvriRGBToXYZ_16s_AC4R, int16_t, S16, 4),
        KVRB(kvriRGBToXYZ_32f_C3R, float, F32, 3),    KVRB(kvriRGBToXYZ_32f_AC4R, float, F32, 4),
        KVRB(kvriXYZToRGB_8u_C3R, uint8_t, U8, 3),    KVRB(kvriXYZToRGB_8u_AC4R, uint8_t, U8, 4),
        KVRB(kvriXYZToRGB_16u_C3R, uint16_t, U16, 3), KVRB(kvriXYZToRGB_16u_AC4R, uint16_t, U16, 4),
        KVRB(kvriXYZToRGB_16s_C3R, int16_t, S16, 3),  KVRB(kvriXYZToRGB_16s_AC4R, int16_t, S16, 4),
        KVRB(kvriXYZToRGB_32f_C3R, float, F32, 3),    KVRB(kvriXYZToRGB_32f_AC4R, float, F32, 4),
        KVRB(kvriRGBToYCC_8u_C3R, uint8_t, U8, 3),    KVRB(kvriRGBToYCC_8u_AC4R, uint8_t, U8, 4),
        KVRB(kvriRGBToYCC_16u_C3R, uint16_t, U16, 3), KVRB(kvriRGBToYCC_16u_AC4R, uint16_t, U16, 4),
        KVRB(kvriRGBToYCC_16s_C3R, int16_t, S16, 3),  KVRB(kvriRGBToYCC_16s_AC4R, int16_t, S16, 4),
        KVRB(kvriRGBToYCC_32f_C3R, float, F32, 3),    KVRB(kvriRGBToYCC_32f_AC4R, float, F32, 4),
        KVRB(kvriYCCToRGB_8u_C3R, uint8_t, U8, 3),    KVRB(kvriYCCToRGB_8u_AC4R, uint8_t, U8, 4),
        KVRB(kvriYCCToRGB_16u_C3R, uint16_t, U16, 3), KVRB(kvriYCCToRGB_16u_AC4R, uint16_t, U16, 4),
        KVRB(kvriYCCToRGB_16s_C3R, int16_t, S16, 3),  KVRB(kvriYCCToRGB_16s_AC4R, int16_t, S16, 4),
        KVRB(kvriYCCToRGB_32f_C3R, float, F32, 3),    KVRB(kvriYCCToRGB_32f_AC4R, float, F32, 4),
        KVRB(kvriRGBToHSV_8u_C3R, uint8_t, U8, 3),    KVRB(kvriRGBToHSV_8u_AC4R, uint8_t, U8, 4),
        KVRB(kvriRGBToHSV_16u_C3R, uint16_t, U16, 3), KVRB(kvriRGBToHSV_16u_AC4R, uint16_t, U16, 4),
        KVRB(kvriHSVToRGB_8u_C3R, uint8_t, U8, 3),    KVRB(kvriHSVToRGB_8u_AC4R, uint8_t, U8, 4),
        KVRB(kvriHSVToRGB_16u_C3R, uint16_t, U16, 3), KVRB(kvriHSVToRGB_16u_AC4R, uint16_t, U16, 4),
        kvb::variant(ours<float>("kvriRGBToXYZ_32f_C3R", kvriRGBToXYZ_32f_C3R, Elem::F32, 3, kInCacheRows), kInCache),
        kvb::variant(ours<float>("kvriXYZToRGB_32f_C3R", kvriXYZToRGB_32f_C3R, Elem::F32, 3, kInCacheRows), kInCache),
        kvb::variant(ours<float>("kvriRGBToYCC_32f_C3R", kvriRGBToYCC_32f_C3R, Elem::F32, 3, kInCacheRows), kInCache),
        kvb::variant(ours<float>("kvriYCCToRGB_32f_C3R", kvriYCCToRGB_32f_C3R, Elem::F32, 3, kInCacheRows), kInCache),
    };
}
#undef KVRB

// Peers, by the export they stand beside.
std::vector<kvb::Peer> peers() {
    std::vector<kvb::Peer> v;
#ifdef KVRCC_HAVE_OPENCV
    struct P {
        const char* ours;
        const char* label;
        int code;
        Elem e;
        int scn, dcn;
        int rows = kH;
    };
    const P list[] = {
        {"kvriRGBToXYZ_8u_C3R", "RGB2XYZ", cv::COLOR_RGB2XYZ, Elem::U8, 3, 3},
        {"kvriRGBToXYZ_8u_AC4R", "RGB2XYZ from 4 channels", cv::COLOR_RGB2XYZ, Elem::U8, 4, 3},
        {"kvriRGBToXYZ_16u_C3R", "RGB2XYZ", cv::COLOR_RGB2XYZ, Elem::U16, 3, 3},
        {"kvriRGBToXYZ_32f_C3R", "RGB2XYZ", cv::COLOR_RGB2XYZ, Elem::F32, 3, 3},
        {"kvriXYZToRGB_8u_C3R", "XYZ2RGB", cv::COLOR_XYZ2RGB, Elem::U8, 3, 3},
        {"kvriXYZToRGB_16u_C3R", "XYZ2RGB", cv::COLOR_XYZ2RGB, Elem::U16, 3, 3},
        {"kvriXYZToRGB_32f_C3R", "XYZ2RGB", cv::COLOR_XYZ2RGB, Elem::F32, 3, 3},
        {"kvriRGBToYCC_8u_C3R", "RGB2YCrCb (nearest model)", cv::COLOR_RGB2YCrCb, Elem::U8, 3, 3},
        {"kvriRGBToYCC_16u_C3R", "RGB2YCrCb (nearest model)", cv::COLOR_RGB2YCrCb, Elem::U16, 3, 3},
        {"kvriRGBToYCC_32f_C3R", "RGB2YCrCb (nearest model)", cv::COLOR_RGB2YCrCb, Elem::F32, 3, 3},
        {"kvriYCCToRGB_8u_C3R", "YCrCb2RGB (nearest model)", cv::COLOR_YCrCb2RGB, Elem::U8, 3, 3},
        {"kvriYCCToRGB_16u_C3R", "YCrCb2RGB (nearest model)", cv::COLOR_YCrCb2RGB, Elem::U16, 3, 3},
        {"kvriYCCToRGB_32f_C3R", "YCrCb2RGB (nearest model)", cv::COLOR_YCrCb2RGB, Elem::F32, 3, 3},
        {"kvriRGBToHSV_8u_C3R", "RGB2HSV_FULL", cv::COLOR_RGB2HSV_FULL, Elem::U8, 3, 3},
        {"kvriRGBToHSV_8u_AC4R", "RGB2HSV_FULL from 4 channels", cv::COLOR_RGB2HSV_FULL, Elem::U8, 4, 3},
        {"kvriHSVToRGB_8u_C3R", "HSV2RGB_FULL", cv::COLOR_HSV2RGB_FULL, Elem::U8, 3, 3},
        {"kvriRGBToXYZ_32f_C3R/in_cache", "RGB2XYZ", cv::COLOR_RGB2XYZ, Elem::F32, 3, 3, kInCacheRows},
        {"kvriXYZToRGB_32f_C3R/in_cache", "XYZ2RGB", cv::COLOR_XYZ2RGB, Elem::F32, 3, 3, kInCacheRows},
        {"kvriRGBToYCC_32f_C3R/in_cache", "RGB2YCrCb (nearest model)", cv::COLOR_RGB2YCrCb, Elem::F32, 3, 3, kInCacheRows},
        {"kvriYCCToRGB_32f_C3R/in_cache", "YCrCb2RGB (nearest model)", cv::COLOR_YCrCb2RGB, Elem::F32, 3, 3, kInCacheRows},
    };
    for (const P& p : list) {
        const int depth = p.e == Elem::U8 ? CV_8U : p.e == Elem::U16 ? CV_16U : CV_32F;
        const int code = p.code, scn = p.scn, dcn = p.dcn, rows = p.rows;
        v.push_back({p.ours, entry(std::string("OpenCV cvtColor ") + p.label, p.e, scn, dcn, [=](void* s, void* d) {
                         const cv::Mat a(rows, kW, CV_MAKETYPE(depth, scn), s);
                         cv::Mat b(rows, kW, CV_MAKETYPE(depth, dcn), d);
                         cv::cvtColor(a, b, code);
                     }, rows)});
    }
#endif
    return v;
}

const bool kRegistered = kvb::register_entries("models", entries(), peers());

}  // namespace
