// LUV forward and Lab on a 1920x1080 frame, each beside memcpy of the same bytes
// and, where OpenCV computes the same model, beside its linear-RGB cvtColor code
// (single-threaded). OpenCV has no 16-bit LUV or Lab, no mixed 8/16-bit Lab, no
// planar Lab and no double Lab: the planar float forms stand beside its packed
// float Lab for speed only.
#include "entry.h"

#include <kvrcc.h>

#include <functional>

#include "peers.h"

namespace {

using kvb::kH;
using kvb::kW;
// Pairs LUV and Lab exports with OpenCV calls that run on frames of the same size. packed(),
// planar() and planar_l() each adapt one family of signatures to a closure over two byte buffers,
// and entry() adds a fill() step when the samples are float or double. Planar frames are one
// buffer holding three planes back to back, so they take the same number of bytes as a packed
// three-channel frame. entries() and peers() are evaluated once, during static initialization, to
// feed register_entries().
constexpr size_t kPix = size_t(kW) * kH;
const ImageSize kRoi{kW, kH};

// The number is the sample width in bits and must match the type the export reads, since fill()
// casts the raw buffer by it. Unit kinds hold RGB and Lab kinds hold L, a, b; Bytes leaves the
// frame as it comes.
enum class Fill { Bytes, Unit32, Lab32, Unit64, Lab64 };
using kvb::Entry;

// Float and double frames hold values in range (random bytes would make
// denormals and NaNs): RGB in 0..1, Lab with L in 0..100 and a, b in -60..60.
void fill(uint8_t* p, size_t bytes, Fill f) {
    // Index i picks the pseudo-random value and k the channel; k matters only for the Lab kinds.
    auto v = [&](size_t i, size_t k) {
        const double u = double((i * 2654435761u) >> 8 & 0xFFFF) / 65535.0;
        const bool lab = f == Fill::Lab32 || f == Fill::Lab64;
        // With u from 0 to 1, L spans 0..100 and the other two span -60..60: i = 1 gives u of
        // about 0.217, which is 21.7 as L and about -34.0 as a or b.
        return !lab ? u : k == 0 ? 100 * u : 120 * u - 60;
    };
    if (f == Fill::Unit32 || f == Fill::Lab32) {
        float* q = reinterpret_cast<float*>(p);
        for (size_t i = 0; i < bytes / 4; ++i) q[i] = float(v(i, i % 3));
    } else if (f == Fill::Unit64 || f == Fill::Lab64) {
        double* q = reinterpret_cast<double*>(p);
        // Doubles are laid out plane by plane, so the plane number is i / kPix: samples 0 to
        // 2,073,599 are channel 0 and sample 2,073,600 is the first of channel 1.
        for (size_t i = 0; i < bytes / 8; ++i) q[i] = v(i, (i / kPix) % 3);
    }
}

// Sizes are bytes for the whole frame, already multiplied by kPix in the callers.
Entry entry(std::string name, size_t srcBytes, size_t dstBytes, Fill f,
            std::function<void(uint8_t* src, uint8_t* dst)> call) {
    Entry e{std::move(name), srcBytes, dstBytes, std::move(call)};
    // srcBytes is captured by value because the closure runs after this function has returned; it
    // bounds the fill to the source frame.
    if (f != Fill::Bytes) e.prepare = [srcBytes, f](uint8_t* p) { fill(p, srcBytes, f); };
    return e;
}

// Source and destination have separate sample types and channel counts, which the mixed-depth
// exports need.
template <class S, class D>
Entry packed(const char* name, Status (*fn)(const S*, int, D*, int, ImageSize), int sch, int dch, Fill f) {
    // Each side gets its own byte step: for 8-bit to 16-bit with three channels, ss = 1920 * 3 =
    // 5760 and ds = 1920 * 3 * 2 = 11520.
    const int ss = int(kW * sch * sizeof(S)), ds = int(kW * dch * sizeof(D));
    return entry(name, kPix * sch * sizeof(S), kPix * dch * sizeof(D), f, [fn, ss, ds](uint8_t* s, uint8_t* d) {
        fn(reinterpret_cast<const S*>(s), ss, reinterpret_cast<D*>(d), ds, kRoi);
    });
}
// For exports that take a list of plane pointers and a list of steps, one of each per plane.
template <class T>
Entry planar(const char* name, Status (*fn)(const T* const*, const int*, T* const*, const int*, ImageSize), Fill f) {
    const size_t plane = kPix * sizeof(T);
    return entry(name, 3 * plane, 3 * plane, f, [fn, plane](uint8_t* s, uint8_t* d) {
                // The plane pointers are worked out inside the call, since the buffers are known
                // only then; this small cost is part of the timing.
                const T* sp[3] = {reinterpret_cast<const T*>(s), reinterpret_cast<const T*>(s + plane),
                                  reinterpret_cast<const T*>(s + 2 * plane)};
                T* dp[3] = {reinterpret_cast<T*>(d), reinterpret_cast<T*>(d + plane), reinterpret_cast<T*>(d + 2 * plane)};
                // One step array serves source and destination because both hold T: 7680 bytes a
                // row for float, 15360 for double.
                const int st[3] = {int(kW * sizeof(T)), int(kW * sizeof(T)), int(kW * sizeof(T))};
                fn(sp, st, dp, st, kRoi);
            });
}
// The same layout as planar(), for exports whose steps are int64_t and whose size is an
// ImageSize64.
template <class T>
Entry planar_l(const char* name, Status (*fn)(const T* const*, const int64_t*, T* const*, const int64_t*, ImageSize64),
               Fill f) {
    const size_t plane = kPix * sizeof(T);
    return entry(name, 3 * plane, 3 * plane, f, [fn, plane](uint8_t* s, uint8_t* d) {
                const T* sp[3] = {reinterpret_cast<const T*>(s), reinterpret_cast<const T*>(s + plane),
                                  reinterpret_cast<const T*>(s + 2 * plane)};
                T* dp[3] = {reinterpret_cast<T*>(d), reinterpret_cast<T*>(d + plane), reinterpret_cast<T*>(d + 2 * plane)};
                const int64_t st[3] = {int64_t(kW * sizeof(T)), int64_t(kW * sizeof(T)), int64_t(kW * sizeof(T))};
                fn(sp, st, dp, st, ImageSize64{kW, kH});
            });
}

// S and D are given explicitly, so a row whose types disagree with the export's signature fails to
// compile.
#define KVRB(fn, S, D, sc, dc, f) packed<S, D>(#fn, fn, sc, dc, Fill::f)
// The planar rows spell the name by hand, so the string has to be kept equal to the function
// beside it; peers() uses these strings to name its partners.
std::vector<Entry> entries() {
    return {
        KVRB(kvriRGBToLUV_8u_C3R, uint8_t, uint8_t, 3, 3, Bytes),
        KVRB(kvriBGRToLUV_8u_C3R, uint8_t, uint8_t, 3, 3, Bytes),
        KVRB(kvriRGBToLUV_8u_AC4R, uint8_t, uint8_t, 4, 4, Bytes),
        KVRB(kvriRGBToLUV_16u_C3R, uint16_t, uint16_t, 3, 3, Bytes),
        KVRB(kvriRGBToLUV_16u_AC4R, uint16_t, uint16_t, 4, 4, Bytes),
        KVRB(kvriRGBToLUV_16s_C3R, int16_t, int16_t, 3, 3, Bytes),
        KVRB(kvriRGBToLUV_16s_AC4R, int16_t, int16_t, 4, 4, Bytes),
        KVRB(kvriRGBToLUV_32f_C3R, float, float, 3, 3, Unit32),
        KVRB(kvriBGRToLUV_32f_C3R, float, float, 3, 3, Unit32),
        KVRB(kvriRGBToLUV_32f_AC4R, float, float, 4, 4, Unit32),
        KVRB(kvriRGBToLab_8u_C3R, uint8_t, uint8_t, 3, 3, Bytes),
        KVRB(kvriBGRToLab_8u_C3R, uint8_t, uint8_t, 3, 3, Bytes),
        KVRB(kvriBGRToLab_8u16u_C3R, uint8_t, uint16_t, 3, 3, Bytes),
        KVRB(kvriRGBToLab_32f_C3R, float, float, 3, 3, Unit32),
        KVRB(kvriBGRToLab_32f_C3R, float, float, 3, 3, Unit32),
        KVRB(kvriLabToRGB_8u_C3R, uint8_t, uint8_t, 3, 3, Bytes),
        KVRB(kvriLabToBGR_8u_C3R, uint8_t, uint8_t, 3, 3, Bytes),
        KVRB(kvriLabToBGR_16u8u_C3R, uint16_t, uint8_t, 3, 3, Bytes),
        KVRB(kvriLabToRGB_32f_C3R, float, float, 3, 3, Lab32),
        KVRB(kvriLabToBGR_32f_C3R, float, float, 3, 3, Lab32),
        planar<float>("kvriRGBToLab_32f_P3R", kvriRGBToLab_32f_P3R, Fill::Unit32),
        planar_l<float>("kvriRGBToLab_32f_P3R_L", kvriRGBToLab_32f_P3R_L, Fill::Unit32),
        planar<float>("kvriLabToRGB_32f_P3R", kvriLabToRGB_32f_P3R, Fill::Lab32),
        planar_l<float>("kvriLabToRGB_32f_P3R_L", kvriLabToRGB_32f_P3R_L, Fill::Lab32),
        planar<double>("kvriRGBToLab_64f_P3R", kvriRGBToLab_64f_P3R, Fill::Unit64),
        planar_l<double>("kvriRGBToLab_64f_P3R_L", kvriRGBToLab_64f_P3R_L, Fill::Unit64),
        planar<double>("kvriLabToRGB_64f_P3R", kvriLabToRGB_64f_P3R, Fill::Lab64),
        planar_l<double>("kvriLabToRGB_64f_P3R_L", kvriLabToRGB_64f_P3R_L, Fill::Lab64),
    };
}
#undef KVRB

// Peers, by the export they stand beside.
std::vector<kvb::Peer> peers() {
    std::vector<kvb::Peer> v;
#ifdef KVRCC_HAVE_OPENCV
    // One flag is enough for the format because each listed conversion has three channels and the
    // same depth on both sides.
    struct P {
        const char* ours;
        const char* label;
        int code;
        bool f32;
        Fill fill;
    };
    const P list[] = {
        {"kvriRGBToLUV_8u_C3R", "LRGB2Luv", cv::COLOR_LRGB2Luv, false, Fill::Bytes},
        {"kvriBGRToLUV_8u_C3R", "LBGR2Luv", cv::COLOR_LBGR2Luv, false, Fill::Bytes},
        {"kvriRGBToLUV_32f_C3R", "LRGB2Luv", cv::COLOR_LRGB2Luv, true, Fill::Unit32},
        {"kvriBGRToLUV_32f_C3R", "LBGR2Luv", cv::COLOR_LBGR2Luv, true, Fill::Unit32},
        {"kvriRGBToLab_8u_C3R", "LRGB2Lab", cv::COLOR_LRGB2Lab, false, Fill::Bytes},
        {"kvriBGRToLab_8u_C3R", "LBGR2Lab", cv::COLOR_LBGR2Lab, false, Fill::Bytes},
        {"kvriRGBToLab_32f_C3R", "LRGB2Lab", cv::COLOR_LRGB2Lab, true, Fill::Unit32},
        {"kvriBGRToLab_32f_C3R", "LBGR2Lab", cv::COLOR_LBGR2Lab, true, Fill::Unit32},
        {"kvriRGBToLab_32f_P3R", "LRGB2Lab packed", cv::COLOR_LRGB2Lab, true, Fill::Unit32},
        {"kvriLabToRGB_8u_C3R", "Lab2LRGB", cv::COLOR_Lab2LRGB, false, Fill::Bytes},
        {"kvriLabToBGR_8u_C3R", "Lab2LBGR", cv::COLOR_Lab2LBGR, false, Fill::Bytes},
        {"kvriLabToRGB_32f_C3R", "Lab2LRGB", cv::COLOR_Lab2LRGB, true, Fill::Lab32},
        {"kvriLabToBGR_32f_C3R", "Lab2LBGR", cv::COLOR_Lab2LBGR, true, Fill::Lab32},
        {"kvriLabToRGB_32f_P3R", "Lab2LRGB packed", cv::COLOR_Lab2LRGB, true, Fill::Lab32},
    };
    for (const P& p : list) {
        const int type = p.f32 ? CV_32FC3 : CV_8UC3, code = p.code;
        // 24,883,200 bytes for float and 6,220,800 for 8-bit, the same as the matching export
        // moves, planar rows included.
        const size_t bytes = kPix * 3 * (p.f32 ? 4 : 1);
        v.push_back({p.ours, entry(std::string("OpenCV cvtColor ") + p.label, bytes, bytes, p.fill,
                                   [=](uint8_t* s, uint8_t* d) {
                                       const cv::Mat a(kH, kW, type, s);
                                       // cvtColor writes through this header into d only because
                                       // size and type already match its output; otherwise it
                                       // would allocate its own image.
                                       cv::Mat b(kH, kW, type, d);
                                       cv::cvtColor(a, b, code);
                                   })});
    }
#endif
    return v;
}

const bool kRegistered = kvb::register_entries("models_lab", entries(), peers());

}  // namespace
