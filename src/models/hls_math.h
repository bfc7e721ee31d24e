// HLS arithmetic shared by the interleaved and planar kernels: lane selection
// and the per-lane forms of the two directions. Every form evaluates its float
// operations in the order it states (the family is built without contraction
// into fused multiply-adds).
#pragma once

#include "models/lanes_wide.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace kvr::models::hls {

// Lane masks and selection: m ? a : b.
struct M4 {
    __m128 m;
};
inline M4 operator<=(F4 a, F4 b) { return {_mm_cmple_ps(a.v, b.v)}; }
inline M4 operator<(F4 a, F4 b) { return {_mm_cmplt_ps(a.v, b.v)}; }
inline M4 operator>(F4 a, F4 b) { return {_mm_cmpgt_ps(a.v, b.v)}; }
inline M4 operator==(F4 a, F4 b) { return {_mm_cmpeq_ps(a.v, b.v)}; }
inline M4 operator!=(F4 a, F4 b) { return {_mm_cmpneq_ps(a.v, b.v)}; }
inline F4 sel(M4 m, F4 a, F4 b) { return _mm_blendv_ps(b.v, a.v, m.m); }
inline F4 when(M4 m, F4 a) { return _mm_and_ps(m.m, a.v); }  // m ? a : 0
inline M4 and_not(M4 a, M4 b) { return {_mm_andnot_ps(b.m, a.m)}; }  // a && !b

// Constants of one integer scale.
struct Scale {
    float half;    // lightness test, half the range of max + min
    float base;    // the range of max + min
    float full;    // saturation and output scale
    float toCode;  // degrees to hue code
    float toDeg;   // hue code to degrees
    float toUnit;  // code to unit range
};
inline constexpr Scale k8{127.5f, 510.f, 255.f, 0.708333313f, 1.41176474f, 0.00392156886f};
inline constexpr Scale k16{32767.5f, 131070.f, 65535.f, 182.041672f, 0.00549324788f, 1.52590219e-05f};
inline constexpr float kSixtieth = 0.0166666675f;

// Forward values before their conversion to integers.
template <class V>
struct Hls {
    V h, l, s;
};

// The operation orders of the forward blocks: the hue as n (r 60) + o,
// o + r (n 60), or (n 60) r + o with S as (r d) full; or, as single pixels
// compute, (n 60) r + o with S as (d r) full.
enum class Order { HueNFirst, HueOFirst, Pixel };

// RGB to HLS on four lanes. Refine: rcp_newton instead of rcp_est. Lanes with
// max = min get 0 for H and S (the reciprocals are formed on harmless stand-ins there).
template <bool Refine, Order Ord>
inline Hls<F4> forward(F4 R, F4 G, F4 B, const Scale& k) {
    const F4 mx = max_of(max_of(R, G), B), mn = min_of(min_of(R, G), B);
    const F4 d = mx - mn, s = mn + mx, lf = F4(0.5f) * s;
    const M4 chroma = d != F4(0.f);
    const F4 sd = sel(chroma, s, F4(0.5f)), dd = sel(chroma, d, F4(0.5f));
    const F4 e = sel(lf <= F4(k.half), sd, F4(k.base) - sd);
    const F4 re = Refine ? rcp_newton(e) : rcp_est(e), rd = Refine ? rcp_newton(dd) : rcp_est(dd);
    const F4 S = Ord == Order::Pixel ? (d * re) * F4(k.full) : (re * d) * F4(k.full);
    const M4 isR = R == mx, isG = and_not(G == mx, isR);
    const F4 n = sel(isR, G - B, sel(isG, B - R, R - G));
    const F4 o = sel(isR, F4(0.f), sel(isG, F4(120.f), F4(240.f)));
    F4 h = Ord == Order::HueNFirst ? n * (rd * F4(60.f)) + o
           : Ord == Order::HueOFirst ? o + rd * (n * F4(60.f))
                                     : (n * F4(60.f)) * rd + o;
    h = h + when(h < F4(0.f), F4(360.f));
    return {when(chroma, h * F4(k.toCode)), lf, when(chroma, S)};
}

// RGB to HLS, one pixel with refined reciprocals: S = (d rcp_newton(e)) full,
// h = (n 60) rcp_newton(d) + o. chroma is false for max = min (H = S = 0).
struct Pixel {
    float h, l, s;
    bool chroma;
};
inline Pixel forward_pixel(float R, float G, float B, const Scale& k) {
    const float mx = std::max(std::max(R, G), B), mn = std::min(std::min(R, G), B);
    const float d = mx - mn, s = mn + mx, lf = 0.5f * s;
    if (d == 0.f) return {0.f, lf, 0.f, false};
    const float e = lf <= k.half ? s : k.base - s;
    const float S = (d * rcp_newton(e)) * k.full;
    float n, o;
    if (R == mx) n = G - B, o = 0.f;
    else if (G == mx) n = B - R, o = 120.f;
    else n = R - G, o = 240.f;
    float h = (n * 60.f) * rcp_newton(d) + o;
    if (h < 0.f) h += 360.f;
    return {h * k.toCode, lf, S, true};
}

// HLS to RGB on four lanes from hue in degrees and L, S in 0..1, in two steps:
// m1, m2 and the three channel hues, then the channel values.
// GroupedHigh: m2 above L = 0.5 as L + (S - L S), else (S + L) - L S.
// RampHFirst: the ramps as ((x (m2 - m1)) k) + m1, else ((x k) (m2 - m1)) + m1.
struct InvParts {
    F4 m1, m2, dm, hr, h, hb;
};
template <bool GroupedHigh>
inline InvParts inverse_parts(F4 h, F4 L, F4 S) {
    const F4 ls = L * S;
    const F4 m2 = sel(L <= F4(0.5f), L + ls, GroupedHigh ? L + (S - ls) : (S + L) - ls);
    const F4 m1 = (L + L) - m2;
    F4 hr = h + F4(120.f), hb = h - F4(120.f);
    hr = hr - when(hr > F4(360.f), F4(360.f));
    hb = hb + when(hb < F4(0.f), F4(360.f));
    return {m1, m2, m2 - m1, hr, h, hb};
}
template <bool RampHFirst>
inline V3<F4> inverse_values(const InvParts& p) {
    const F4 m1 = p.m1, m2 = p.m2, dm = p.dm;
    auto ramp = [&](F4 x) { return RampHFirst ? ((x * dm) * F4(kSixtieth)) + m1 : ((x * F4(kSixtieth)) * dm) + m1; };
    // The rising ramp of x below 60 and the falling ramp of 240 - x are one
    // formula of its argument, evaluated once per channel: min(x, 240 - x) is x
    // below 60 and 240 - x from 180 on. The ramp serves x below 60 and from
    // 180 to 240; m2 the rest below 180 (a NaN x gives m1).
    auto value = [&](F4 x) {
        const F4 r = ramp(min_of(x, F4(240.f) - x));
        const M4 flat = and_not(x < F4(180.f), x < F4(60.f));
        return sel(flat, m2, sel(x < F4(240.f), r, m1));
    };
    return {value(p.hr), value(p.h), value(p.hb)};
}
template <bool GroupedHigh, bool RampHFirst>
inline V3<F4> inverse(F4 h, F4 L, F4 S) {
    return inverse_values<RampHFirst>(inverse_parts<GroupedHigh>(h, L, S));
}

// x below 60, from 180 on, or NaN: the complement of 60 <= x < 180, found on
// the bits of x. The bits of values from +0 up are ordered as the values, and
// those of negative values and NaNs lie outside [bits(60), bits(180)), so the
// range test is one unsigned compare (a shift by 2^31 and a signed compare).
inline constexpr uint32_t kBits60 = 0x42700000u, kBits180 = 0x43340000u;
static_assert(std::bit_cast<uint32_t>(60.f) == kBits60 && std::bit_cast<uint32_t>(180.f) == kBits180);
inline __m128 off_flat(F4 x) {
    const __m128i y = _mm_add_epi32(_mm_castps_si128(x.v), _mm_set1_epi32(int32_t(0x80000000u - kBits60)));
    return _mm_castsi128_ps(_mm_cmpgt_epi32(y, _mm_set1_epi32(int32_t(0x80000000u + (kBits180 - kBits60) - 1))));
}
// The channel hues of one pixel: R from h + 120 (minus 360 above 360), G from h,
// B from h - 120 (plus 360 below 0).
inline void channel_hues(float h, float& hr, float& hb) {
    hr = h + 120.f;
    if (hr > 360.f) hr -= 360.f;
    hb = h - 120.f;
    if (hb < 0.f) hb += 360.f;
}

// The blocks of four pixels of a row in passes of up to kPass blocks: chunk(x,
// n) converts the n blocks from pixel x, running each step of the conversion
// over all n before the next, so that the long dependency chain of one block
// is cut and many blocks are in flight at once. Returns the first pixel after
// the blocks.
inline constexpr int kPass = 32;
template <class Chunk>
inline ptrdiff_t in_passes(int width, Chunk chunk) {
    ptrdiff_t x = 0;
    while (x + 4 <= width) {
        const int n = int(std::min<ptrdiff_t>(kPass, (width - x) / 4));
        chunk(x, n);
        x += 4 * n;
    }
    return x;
}

// Four three-float pixels to and from channel vectors in pixel order, by the
// frame's immediate blends (which every float pipe runs) and one in-register
// permutation per channel.
inline V3<F4> load_f3x4(const float* p) {
    using namespace wide_detail;
    const V3<F4> n = gather32x4_c3(p);  // pixels 0 3 2 1, 1 0 3 2, 2 1 0 3
    return {lanes<_MM_SHUFFLE(1, 2, 3, 0)>(n.a.v), lanes<_MM_SHUFFLE(2, 3, 0, 1)>(n.b.v),
            lanes<_MM_SHUFFLE(3, 0, 1, 2)>(n.c.v)};
}
inline void store_f3x4(float* p, const V3<F4>& o) {
    using namespace wide_detail;
    scatter32x4_c3(p, lanes<_MM_SHUFFLE(1, 2, 3, 0)>(o.a.v), lanes<_MM_SHUFFLE(2, 3, 0, 1)>(o.b.v),
                   lanes<_MM_SHUFFLE(3, 0, 1, 2)>(o.c.v));
}
// Four pixels of Ch floats (the three-float form above, or the frame's).
template <int Ch>
inline V3<F4> load_f4px(const float* p) {
    if constexpr (Ch == 3) return load_f3x4(p);
    else return load32x4(p, Ch);
}
template <int Ch>
inline void store_f4px(float* p, const V3<F4>& o) {
    if constexpr (Ch == 3) store_f3x4(p, o);
    else store32x4(p, Ch, o);
}

// 32-bit lanes of integer results to saturated 16-bit lanes (signed saturation
// first, so any 32-bit value lands in range before the byte pack).
inline __m128i pack16(__m128i lo, __m128i hi) { return _mm_packs_epi32(lo, hi); }
inline F4 f_lo(__m128i w) { return _mm_cvtepi32_ps(_mm_cvtepu16_epi32(w)); }
inline F4 f_hi(__m128i w) { return _mm_cvtepi32_ps(_mm_unpackhi_epi16(w, _mm_setzero_si128())); }

}  // namespace kvr::models::hls
