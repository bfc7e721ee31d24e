// LUV to RGB. Blocks of four pixels from the row start use reciprocal estimates
// (refined by one Newton step for float and 16-bit data, unrefined for 8-bit
// codes), raise a black L instead of branching and guard v' per lane; the
// pixels that finish a row divide exactly and write black for L = 0.
// Integer results saturate to the type's range, including sums beyond the
// 32-bit range.
#include "models/hls_math.h"
#include "models/kernels_luv_inv.h"
#include "models/lanes8.h"

#include <cmath>

using namespace kvr;
using namespace kvr::models;
using kvr::models::hls::sel;
using kvr::models::hls::when;
using kvr::models::hls::M4;

namespace {

// ---- four lanes: L (already raised where black), u, v to R, G, B in output units,
// in four steps, each taking the values the one before gives:
// Y, u' and v' (v' guarded); q = Y / v'; X, Y, Z; R, G, B.
template <bool Refine>
inline V3<F4> luv_yuv(F4 L, F4 u, F4 v, float scale) {
    using kvr::models::hls::operator<=;
    const F4 t = (L + F4(16.f)) * F4(0.00862069f);
    F4 Y = sel(L <= F4(7.9996247f), L * F4(0.001107052f), (t * t) * t);
    Y = Y * F4(scale);
    const F4 w = F4(13.f) * L;
    const F4 e = Refine ? rcp_newton(w) : rcp_est(w);
    const F4 up = u * e + F4(0.197839f);
    F4 vp = v * e + F4(0.468342f);
    const F4 mag = _mm_andnot_ps(_mm_set1_ps(-0.f), vp.v);
    vp = vp + when(mag <= F4(1.1920929e-5f), F4(9e-5f));
    return {Y, up, vp};
}
template <bool Refine>
inline F4 luv_q(F4 Y, F4 vp) { return Y * (Refine ? rcp_newton(vp) : rcp_est(vp)); }
inline V3<F4> luv_xyz(F4 Y, F4 up, F4 q) {
    const F4 X = up * (F4(2.25f) * q);
    return {X, Y, ((F4(3.f) * q) - (F4(5.f) * Y)) - F4(0.33333334f) * X};
}
inline V3<F4> luv_rgb(const V3<F4>& c) {
    const F4 X = c.a, Y = c.b, Z = c.c;
    return {(F4(3.240479f) * X - F4(1.53715f) * Y) - F4(0.498535f) * Z,
            (F4(-0.969256f) * X + F4(1.875991f) * Y) + F4(0.041556f) * Z,
            (F4(0.055648f) * X - F4(0.204043f) * Y) + F4(1.057311f) * Z};
}
template <bool Refine>
inline V3<F4> luv_block(F4 L, F4 u, F4 v, float scale) {
    const V3<F4> m = luv_yuv<Refine>(L, u, v, scale);
    return luv_rgb(luv_xyz(m.a, m.b, luv_q<Refine>(m.a, m.c)));
}

// Limited to 0..1 with a NaN kept: max(0, x) keeps x unless 0 > x (a NaN
// passes), min(1, t) keeps t unless 1 < t; -0 stays -0.
inline F4 clamp01(F4 x) { return _mm_min_ps(_mm_set1_ps(1.f), _mm_max_ps(_mm_setzero_ps(), x.v)); }

// Integer lanes: limited to 0..top in float (a NaN gives 0), then converted.
template <bool Round>
inline __m128i to_code(F4 x, float top) {
    const __m128 c = _mm_min_ps(_mm_max_ps(x.v, _mm_setzero_ps()), _mm_set1_ps(top));
    return Round ? _mm_cvtps_epi32(c) : _mm_cvttps_epi32(c);
}

// ---- one pixel: X, Y, Z in output units (L above black)
struct Xyz {
    float X, Y, Z;
};
inline Xyz luv_pixel(float L, float u, float v, float scale, float un, float vn, float guard) {
    float Y = L >= 7.9996247f ? ((16.f + L) / 116.f) : L / 903.3f;
    if (L >= 7.9996247f) Y = (Y * Y) * Y;
    Y = Y * scale;
    const float w = 13.f * L;
    const float up = u / w + un;
    float vp = v / w + vn;
    if (std::fabs(vp) < guard) vp = vp + 9e-5f;
    const float q = Y / vp;
    const float X = (up * 2.25f) * q;
    const float Z = ((3.f * q) - (5.f * Y)) - X / 3.f;
    return {X, Y, Z};
}
inline V3<float> rgb_of(const Xyz& c) {
    return {(3.240479f * c.X - 1.53715f * c.Y) - 0.498535f * c.Z,
            (-0.969256f * c.X + 1.875991f * c.Y) + 0.041556f * c.Z,
            (0.055648f * c.X - 0.204043f * c.Y) + 1.057311f * c.Z};
}

// Integer codes of one pixel: 0.5 added and truncated, limited to 0..top; the
// B sum finished in double.
template <class D>
inline int limit(D x, int top) {
    if (!(x >= D(0))) return 0;
    if (x >= D(top) + D(1)) return top;
    return int(x);
}
inline std::array<int, 3> codes_of(const Xyz& c, int top) {
    const float r = (3.240479f * c.X - 1.53715f * c.Y) - 0.498535f * c.Z;
    const float g = (-0.969256f * c.X + 1.875991f * c.Y) + 0.041556f * c.Z;
    const double b = (double(0.055648f * c.X - 0.204043f * c.Y) + 0.5) + double(1.057311f * c.Z);
    return {limit(r + 0.5f, top), limit(g + 0.5f, top), limit(b, top)};
}

// Integer codes of one pixel decoded with the multiplication before the division.
inline std::array<int, 3> int_pixel(int cl, int cu, int cv, float full, float guard) {
    if (cl == 0) return {0, 0, 0};
    const float L = (float(cl) * 100.f) / full, u = (float(cu) * 354.f) / full - 134.f,
                v = (float(cv) * 262.f) / full - 140.f;
    return codes_of(luv_pixel(L, u, v, full, 0.19783941f, 0.4683422f, guard), int(full));
}

// ---- float pixels
inline V3<float> float_pixel(float L, float u, float v) {
    if (L < 9e-5f) return {0.f, 0.f, 0.f};
    const V3<float> o = rgb_of(luv_pixel(L, u, v, 1.f, 0.197839f, 0.468342f, 1.1920929e-7f));
    return {clamp01_keep_nan(o.a), clamp01_keep_nan(o.b), clamp01_keep_nan(o.c)};
}
// Float blocks: L raised by 9e-5 where at most 9e-5, results clamped to 0..1.
inline V3<F4> float_yuv(const V3<F4>& in) {
    using kvr::models::hls::operator<=;
    return luv_yuv<true>(in.a + when(in.a <= F4(9e-5f), F4(9e-5f)), in.b, in.c, 1.f);
}
inline V3<F4> float_rgb(const V3<F4>& xyz) {
    const V3<F4> o = luv_rgb(xyz);
    return {clamp01(o.a), clamp01(o.b), clamp01(o.c)};
}

// The single-pixel float arithmetic on four lanes: every case computed and
// selected, the divisions exact, so each lane has the bits of the one-pixel
// form. Black lanes divide a stand-in L of 1 and are cleared.
inline V3<F4> float_pixels(V3<F4> in) {
    using kvr::models::hls::operator<;
    const M4 black = in.a < F4(9e-5f);
    const F4 L = sel(black, F4(1.f), in.a), t = (F4(16.f) + L) / F4(116.f);
    const F4 Y = sel(L < F4(7.9996247f), L / F4(903.3f), (t * t) * t) * F4(1.f);
    const F4 w = F4(13.f) * L;
    const F4 up = in.b / w + F4(0.197839f);
    F4 vp = in.c / w + F4(0.468342f);
    const F4 mag = _mm_andnot_ps(_mm_set1_ps(-0.f), vp.v);
    vp = sel(mag < F4(1.1920929e-7f), vp + F4(9e-5f), vp);
    const F4 q = Y / vp;
    const F4 X = (up * F4(2.25f)) * q;
    const F4 Z = ((F4(3.f) * q) - (F4(5.f) * Y)) - X / F4(3.f);
    auto out = [&](F4 v) { return sel(black, F4(0.f), clamp01(v)); };
    return {out((F4(3.240479f) * X - F4(1.53715f) * Y) - F4(0.498535f) * Z),
            out((F4(-0.969256f) * X + F4(1.875991f) * Y) + F4(0.041556f) * Z),
            out((F4(0.055648f) * X - F4(0.204043f) * Y) + F4(1.057311f) * Z)};
}

template <bool Bgr>
inline void put3(float* d, const V3<float>& o) {
    st(d, Bgr ? o.c : o.a);
    st(d + 1, o.b);
    st(d + 2, Bgr ? o.a : o.c);
}

template <bool Bgr>
void row32f_c3(const float* src, float* dst, int width) {
    // The block arithmetic in its four steps, in passes
    V3<F4> m[hls::kPass];
    ptrdiff_t x = hls::in_passes(width, [&](ptrdiff_t x0, int n) {
        for (int i = 0; i < n; ++i) m[i] = float_yuv(load32x4(src + 3 * (x0 + 4 * i), 3));
        for (int i = 0; i < n; ++i) m[i].c = luv_q<true>(m[i].a, m[i].c);
        for (int i = 0; i < n; ++i) m[i] = luv_xyz(m[i].a, m[i].b, m[i].c);
        for (int i = 0; i < n; ++i) {
            const V3<F4> o = float_rgb(m[i]);
            store32x4(dst + 3 * (x0 + 4 * i), 3, Bgr ? V3<F4>{o.c, o.b, o.a} : o);
        }
    });
    for (; x < width; ++x) {
        const float* s = src + 3 * x;
        put3<Bgr>(dst + 3 * x, float_pixel(ld(s), ld(s + 1), ld(s + 2)));
    }
}

// ---- 8-bit: 16-bit lanes of codes, four pixels valid. RaiseAfter: 9e-5 added
// to L after scaling (four-channel form), else to the code before it.
template <bool RaiseAfter, bool Round>
inline I3 block8(__m128i cl, __m128i cu, __m128i cv) {
    using kvr::models::hls::operator==;
    const F4 l = to_f(_mm_cvtepu16_epi32(cl)), u = to_f(_mm_cvtepu16_epi32(cu)), v = to_f(_mm_cvtepu16_epi32(cv));
    const auto black = l == F4(0.f);
    const F4 L = RaiseAfter ? l * F4(0.39215687f) + when(black, F4(9e-5f)) : (l + when(black, F4(9e-5f))) * F4(0.39215687f);
    const V3<F4> o = luv_block<false>(L, u * F4(1.3882353f) - F4(134.f), v * F4(1.027451f) - F4(140.f), 255.f);
    return {to_code<Round>(o.a, 255.f), to_code<Round>(o.b, 255.f), to_code<Round>(o.c, 255.f)};
}
inline Packed pack_codes(const I3& o, bool bgr) {
    const __m128i a = bgr ? o.c : o.a, c = bgr ? o.a : o.c;
    const __m128i ab = _mm_packus_epi16(_mm_packs_epi32(a, _mm_setzero_si128()), _mm_packs_epi32(o.b, _mm_setzero_si128()));
    // ab: a in bytes 0..3, b in 8..11 (zeros between); cc: c in bytes 0..3
    return {ab, _mm_packus_epi16(_mm_packs_epi32(c, _mm_setzero_si128()), _mm_setzero_si128())};
}
inline void pixel8(const u8* s, u8* d, bool bgr) {
    const std::array<int, 3> o = int_pixel(s[0], s[1], s[2], 255.f, 0.f);
    d[0] = u8(o[bgr ? 2 : 0]);
    d[1] = u8(o[1]);
    d[2] = u8(o[bgr ? 0 : 2]);
}

template <bool Bgr>
void row8_c3(const u8* src, u8* dst, int width) {
    int x = 0;
    for (; x + 4 <= width; x += 4) {
        const W3 in = load_c3x4(src + 3 * x);
        const Packed o = pack_codes(block8<false, true>(in.a, in.b, in.c), Bgr);
        store_c3x4(dst + 3 * x, o.ab, o.cc);
    }
    for (; x < width; ++x) pixel8(src + 3 * x, dst + 3 * x, Bgr);
}

// ---- 16-bit: codes on the unsigned scale in 32-bit lanes.
inline I3 block16(const I3& in) {
    using kvr::models::hls::operator==;
    const F4 l = to_f(in.a);
    const F4 L = (l + when(l == F4(0.f), F4(9e-5f))) * F4(0.0015259022f);
    const V3<F4> o = luv_block<true>(L, to_f(in.b) * F4(0.0054016938f) - F4(134.f),
                                     to_f(in.c) * F4(0.0039978637f) - F4(140.f), 65535.f);
    return {to_code<false>(o.a, 65535.f), to_code<false>(o.b, 65535.f), to_code<false>(o.c, 65535.f)};
}
inline std::array<int, 3> pixel16(int l, int u, int v) { return int_pixel(l, u, v, 65535.f, 1.1920929e-5f); }

}  // namespace

// Frame kernels.
namespace {
template <int Ch, bool Bgr>
void row32f_exact(const float* src, float* dst, int width) {
    int x = 0;
    for (; x + 4 <= width; x += 4) {
        const V3<F4> o = float_pixels(load32x4(src + Ch * x, Ch));
        store32x4(dst + Ch * x, Ch, Bgr ? V3<F4>{o.c, o.b, o.a} : o);
    }
    for (; x < width; ++x) {
        const float* s = src + Ch * x;
        put3<Bgr>(dst + Ch * x, float_pixel(ld(s), ld(s + 1), ld(s + 2)));
    }
}
}  // namespace
KVR_IMPL void q4_innerLUVToRGB_32f_C3R(const float* src, float* dst, int width, int channels, int bgr) {
    by_order(bgr, [&](auto o) {
        if (channels == 4) row32f_exact<4, o>(src, dst, width);
        else row32f_exact<3, o>(src, dst, width);
    });
}
// Four-byte pixels: blocks truncate and rewrite whole pixels with the alpha
// bytes put back. Three-byte pixels (which no export passes) take the
// three-channel rows.
KVR_IMPL void q4_innerLUVToRGB_8u_C3R(const u8* src, u8* dst, int width, int channels, int bgr) {
    if (channels != 4) return by_order(bgr, [&](auto o) { row8_c3<o>(src, dst, width); });
    int x = 0;
    for (; x + 4 <= width; x += 4) {
        const W3 in = load_c4<4>(src + 4 * x);
        const Packed o = pack_codes(block8<true, false>(in.a, in.b, in.c), bgr != 0);
        store_c4<4>(dst + 4 * x, o.ab, o.cc);
    }
    for (; x < width; ++x) pixel8(src + 4 * x, dst + 4 * x, bgr != 0);
}
KVR_IMPL void q4_innerLUVToRGB_16u_C3R(const u16* src, u16* dst, int width, int channels) {
    row16<true>(src, dst, width, channels, fn<block16>, fn<pixel16>);
}
KVR_IMPL void q4_innerLUVToRGB_16s_C3R(const s16* src, s16* dst, int width, int channels) {
    row16<true>(src, dst, width, channels, fn<block16>, fn<pixel16>);
}

namespace kvr::models::luv {
void rows_32f_c3(const float* src, float* dst, int width, bool bgr) {
    by_order(bgr, [&](auto o) { row32f_c3<o>(src, dst, width); });
}
void rows_8u_c3(const u8* src, u8* dst, int width, bool bgr) {
    by_order(bgr, [&](auto o) { row8_c3<o>(src, dst, width); });
}
}  // namespace kvr::models::luv
