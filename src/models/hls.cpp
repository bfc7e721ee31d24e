// HLS row kernels for interleaved pixels. Integer kernels convert whole blocks
// from the row start (8 three-channel or 4 four-channel 8-bit pixels, 4 16-bit
// pixels) and finish the row one pixel at a time with arithmetic of their own:
//   8u forward: blocks unrefined estimates, rounded; single pixels refined
//     estimates, truncated (three channels) or rounded (four channels);
//   8u BGR forward on four-byte pixels: the same estimates, both paths
//     truncated;
//   16-bit forward: refined estimates, blocks rounded, single pixels truncated;
//   8u inverse: blocks multiply by 1/255 and 1/60 and round; single pixels
//     divide exactly and truncate;
//   16-bit inverse: both round, with different operation orders.
// Four-channel blocks rewrite whole pixels with the destination's fourth element
// put back; single pixels write three elements.
#include "models/hls_math.h"
#include "models/kernels_hls.h"
#include "models/lanes8.h"

#include <algorithm>

using namespace kvr;
using namespace kvr::models;
using namespace kvr::models::hls;

namespace {

// ---- 8u
template <bool Round>
inline int conv(float x) { return Round ? nearest_i(x) : trunc_i(x); }

// Blocks: the maximum, minimum, sums, the sector's numerator n and offset o and
// the saturation denominator e are exact integers, found on eight 16-bit lanes;
// the float work is S = (rcp_est(e) d) 255, the hue and L = 0.5 s on those exact
// values. Lanes with max = min take e = d = 1 and are cleared.
// Trunc: the four-byte BGR form, which truncates and forms the hue as
// o + rcp_est(d) (n 60); otherwise rounded, with the hue n (rcp_est(d) 60) + o.
template <bool Trunc>
inline I3 hls8_lanes(__m128i d, __m128i s, __m128i e, __m128i n, __m128i o) {
    const F4 df = to_f(d), nf = to_f(n), rd = rcp_est(df);
    const F4 L = F4(0.5f) * to_f(s), S = (rcp_est(to_f(e)) * df) * F4(255.f);
    F4 h = Trunc ? to_f(o) + rd * (nf * F4(60.f)) : nf * (rd * F4(60.f)) + to_f(o);
    h = h + when(h < F4(0.f), F4(360.f));
    const F4 H = h * F4(k8.toCode);
    if constexpr (Trunc) return {trunc_i(H), trunc_i(L), trunc_i(S)};
    else return {nearest_i(H), nearest_i(L), nearest_i(S)};
}

template <bool Bgr, bool Trunc>
inline W3 hls8_block(const W3& in) {
    const __m128i r = Bgr ? in.c : in.a, g = in.b, b = Bgr ? in.a : in.c;
    const __m128i z = _mm_setzero_si128(), one = _mm_set1_epi16(1);
    const __m128i mx = _mm_max_epi16(_mm_max_epi16(r, g), b), mn = _mm_min_epi16(_mm_min_epi16(r, g), b);
    const __m128i d = _mm_sub_epi16(mx, mn), s = _mm_add_epi16(mx, mn);
    const __m128i gray = _mm_cmpeq_epi16(d, z);
    // e = s while 0.5 s <= 127.5, else 510 - s
    const __m128i e = _mm_blendv_epi8(_mm_sub_epi16(_mm_set1_epi16(510), s), s, _mm_cmplt_epi16(s, _mm_set1_epi16(256)));
    const __m128i isR = _mm_cmpeq_epi16(r, mx), isG = _mm_andnot_si128(isR, _mm_cmpeq_epi16(g, mx));
    const __m128i n = _mm_blendv_epi8(_mm_blendv_epi8(_mm_sub_epi16(r, g), _mm_sub_epi16(b, r), isG), _mm_sub_epi16(g, b), isR);
    const __m128i o = _mm_blendv_epi8(_mm_blendv_epi8(_mm_set1_epi16(240), _mm_set1_epi16(120), isG), z, isR);
    const __m128i e1 = _mm_max_epi16(e, one), d1 = _mm_max_epi16(d, one);
    auto lo = [](__m128i v) { return _mm_cvtepi16_epi32(v); };
    auto hi = [](__m128i v) { return _mm_cvtepi16_epi32(_mm_srli_si128(v, 8)); };
    const I3 a = hls8_lanes<Trunc>(lo(d1), lo(s), lo(e1), lo(n), lo(o));
    const I3 c = hls8_lanes<Trunc>(hi(d1), hi(s), hi(e1), hi(n), hi(o));
    return {_mm_andnot_si128(gray, pack16(a.a, c.a)), pack16(a.b, c.b), _mm_andnot_si128(gray, pack16(a.c, c.c))};
}
constexpr auto rgb_hls8_block = hls8_block<false, false>;
constexpr auto bgr_hls8_block = hls8_block<true, true>;

// Four-byte B, G, R pixels one at a time: refined estimates, truncated, the
// low byte of each result stored.
inline void bgr_hls8_pixel(const u8* s, u8* d) {
    const Pixel p = forward_pixel(float(s[2]), float(s[1]), float(s[0]), k8);
    d[0] = u8(p.chroma ? trunc_i(p.h) : 0);
    d[1] = u8(trunc_i(p.l));
    d[2] = u8(p.chroma ? trunc_i(p.s) : 0);
}

template <bool Round>
inline void rgb_hls8_pixel(const u8* s, u8* d) {
    const Pixel p = forward_pixel(float(s[0]), float(s[1]), float(s[2]), k8);
    d[0] = u8(p.chroma ? conv<Round>(p.h) : 0);
    d[1] = u8(conv<Round>(p.l));
    d[2] = u8(p.chroma ? conv<Round>(p.s) : 0);
}

inline I3 hls_rgb_lanes(__m128i H, __m128i L, __m128i S, const Scale& k) {
    const V3<F4> v = inverse<true, true>(to_f(H) * F4(k.toDeg), to_f(L) * F4(k.toUnit), to_f(S) * F4(k.toUnit));
    return {nearest_i(v.a * F4(k.full)), nearest_i(v.b * F4(k.full)), nearest_i(v.c * F4(k.full))};
}

inline W3 hls_rgb8_block(const W3& in) {
    auto four = [](__m128i H, __m128i L, __m128i S) { return hls_rgb_lanes(H, L, S, k8); };
    const I3 lo = four(_mm_cvtepu16_epi32(in.a), _mm_cvtepu16_epi32(in.b), _mm_cvtepu16_epi32(in.c));
    const __m128i z = _mm_setzero_si128();
    const I3 hi = four(_mm_unpackhi_epi16(in.a, z), _mm_unpackhi_epi16(in.b, z), _mm_unpackhi_epi16(in.c, z));
    return {pack16(lo.a, hi.a), pack16(lo.b, hi.b), pack16(lo.c, hi.c)};
}

// HLS to RGB with m2 = (S + 1) L or (L + S) - S L and the ramps divided by 60
// exactly (hue in degrees, L and S in 0..1).
inline V3<float> exact_inverse(float h, float L, float S) {
    const float m2 = L <= 0.5f ? (S + 1.f) * L : (L + S) - S * L;
    const float m1 = (L + L) - m2;
    auto value = [&](float x) {
        if (x < 60.f) return (((m2 - m1) * x) / 60.f) + m1;
        if (x < 180.f) return m2;
        if (x < 240.f) return (((m2 - m1) * (240.f - x)) / 60.f) + m1;
        return m1;
    };
    float hr, hb;
    channel_hues(h, hr, hb);
    return {value(hr), value(h), value(hb)};
}

// Exact divisions by 255 and 60, truncated.
inline void hls_rgb8_pixel(const u8* s, u8* d) {
    if (s[2] == 0) {
        const u8 l = s[1];
        d[0] = d[1] = d[2] = l;
        return;
    }
    const V3<float> v = exact_inverse((float(s[0]) * 360.f) / 255.f, float(s[1]) / 255.f, float(s[2]) / 255.f);
    d[0] = u8(clamp_int(trunc_i(v.a * 255.f), 0, 255));
    d[1] = u8(clamp_int(trunc_i(v.b * 255.f), 0, 255));
    d[2] = u8(clamp_int(trunc_i(v.c * 255.f), 0, 255));
}

// ---- 16-bit (codes on the unsigned scale)
inline I3 rgb_hls16_block(const I3& in) {
    const Hls<F4> v = forward<true, Order::HueNFirst>(to_f(in.a), to_f(in.b), to_f(in.c), k16);
    return {nearest_i(v.h), nearest_i(v.l), nearest_i(v.s)};
}
inline std::array<int, 3> rgb_hls16_pixel(int r, int g, int b) {
    const Pixel p = forward_pixel(float(r), float(g), float(b), k16);
    return {p.chroma ? trunc_i(p.h) : 0, trunc_i(p.l), p.chroma ? trunc_i(p.s) : 0};
}

inline I3 hls_rgb16_block(const I3& in) { return hls_rgb_lanes(in.a, in.b, in.c, k16); }
// Single pixels: m2 above L = 0.5 as (L + S) - L S, ramps ((x / 60) (m2 - m1)) + m1
// (the four-lane form evaluated on one lane); S = 0 copies L.
inline std::array<int, 3> hls_rgb16_pixel(int h, int l, int s) {
    if (s == 0) return {l, l, l};
    const V3<F4> v = inverse<false, false>(F4(float(h) * k16.toDeg), F4(float(l) * k16.toUnit), F4(float(s) * k16.toUnit));
    auto out = [](F4 x) { return clamp_int(nearest_i(_mm_cvtss_f32((x * F4(k16.full)).v)), 0, 65535); };
    return {out(v.a), out(v.b), out(v.c)};
}

// ---- 32f
inline void rgb_hls32_pixel(const float* s, float* d) {
    const float R = ld(s), G = ld(s + 1), B = ld(s + 2);
    const float mx = max_of(max_of(R, G), B), mn = min_of(min_of(G, R), B);
    const float dd = mx - mn, sum = mn + mx, L = 0.5f * sum;
    float H = 0.f, S = 0.f;
    if (!(dd <= 1.1920929e-7f)) {
        S = L <= 0.5f ? dd / sum : dd / (2.f - sum);
        float hue;
        if (R == mx) hue = ((G - B) * 60.f) / dd;
        else if (G == mx) hue = 120.f + ((B - R) * 60.f) / dd;
        else hue = ((R - G) * 60.f) / dd + 240.f;
        if (hue < 0.f) hue += 360.f;
        H = hue / 360.f;
    }
    st(d, H);
    st(d + 1, L);
    st(d + 2, S);
}

// The same steps on four lanes, each case selected by masks (the divisions are
// exact, so every lane has the bits of the single-pixel form; the saturation's
// denominator is selected before its one division), in three parts: L, S and
// the hue's numerator n 60, divisor and offset; the hue in degrees; H.
// Achromatic lanes divide stand-ins: the saturation's denominator ORed with the
// bits of 1 (a value of magnitude at least 1), S then cleared; for the hue +0
// by 1 with no offset, so that their hue is +0 and H = +0 / 360 = +0.
struct HueParts {
    F4 l, s, n60, d, o;
    M4 offset;  // chromatic and not in the red branch: the hue is q + o, else q
};
inline HueParts rgb_hls32_parts(F4 R, F4 G, F4 B) {
    const F4 mx = max_of(max_of(R, G), B), mn = min_of(min_of(G, R), B);
    const F4 dd = mx - mn, sum = mn + mx, L = F4(0.5f) * sum;
    const M4 chroma{_mm_cmpnle_ps(dd.v, _mm_set1_ps(1.1920929e-7f))};
    const __m128 stand = _mm_andnot_ps(chroma.m, _mm_set1_ps(1.f));
    const F4 den = sel(L <= F4(0.5f), sum, F4(2.f) - sum);
    const F4 S = when(chroma, dd / F4(_mm_or_ps(den.v, stand)));
    // G = max selects within lanes where R is not the maximum (the red branch
    // overrides it here, and the offset mask excludes it)
    const M4 isR = R == mx, isG = G == mx;
    const F4 n = sel(isR, G - B, sel(isG, B - R, R - G));
    const F4 o = F4(240.f) - when(isG, F4(120.f));  // 120 or 240
    return {L, S, when(chroma, n * F4(60.f)), _mm_max_ps(stand, dd.v), o, and_not(chroma, isR)};
}
// The hue in degrees, plus 360 if negative.
inline F4 rgb_hls32_deg(const HueParts& p) {
    const F4 q = p.n60 / p.d;
    const F4 hue = sel(p.offset, q + p.o, q);
    return sel(hue < F4(0.f), hue + F4(360.f), hue);
}

inline void hls_rgb32_pixel(const float* s, float* d) {
    const float h = ld(s) * 360.f, L = ld(s + 1), S = ld(s + 2);
    const V3<float> o = S != 0.f ? exact_inverse(h, L, S) : V3<float>{L, L, L};
    st(d, o.a);
    st(d + 1, o.b);
    st(d + 2, o.c);
}

// The channel values of inverse_values<false> (m2 where 60 <= x < 180, the ramp
// below 60 and from 180 to 240, else m1).
inline V3<F4> hls_rgb32_values(const InvParts& p) {
    auto value = [&](F4 x) {
        const F4 r = ((min_of(F4(240.f) - x, x) * F4(kSixtieth)) * p.dm) + p.m1;
        return F4(_mm_blendv_ps(p.m2.v, sel(x < F4(240.f), r, p.m1).v, off_flat(x)));
    };
    return {value(p.hr), value(p.h), value(p.hb)};
}

// Float rows: the blocks in passes (each part below runs over up to kPass
// blocks before the next begins, two blocks an iteration), then single pixels.
// The first step asks for the source 3 KiB ahead: on a 1080p frame past the
// last-level cache (about 50 MiB read and written) the three-float row takes
// 0.95-0.98 of the time without it and the four-float row about 0.91; rows in
// the cache pay up to 1% for the extra instruction.
inline constexpr ptrdiff_t kAheadFloats = 768;
template <int Ch>
void hls_rgb32_row(const float* src, float* dst, int width) {
    struct Mid {
        InvParts p;
        F4 l;
        M4 gray;
    } m[kPass];
    const ptrdiff_t end = in_passes(width, [&](ptrdiff_t x, int n) {
#pragma GCC unroll 2
        for (int i = 0; i < n; ++i) {
            _mm_prefetch(reinterpret_cast<const char*>(src + Ch * (x + 4 * i) + kAheadFloats), _MM_HINT_T0);
            const V3<F4> in = Ch == 3 ? wide_detail::load32x4_c3_mixed(src + 3 * (x + 4 * i)) : load_f4px<Ch>(src + Ch * (x + 4 * i));
            m[i] = {inverse_parts<false>(in.a * F4(360.f), in.b, in.c), in.b, in.c == F4(0.f)};
        }
#pragma GCC unroll 2
        for (int i = 0; i < n; ++i) {
            const V3<F4> v = hls_rgb32_values(m[i].p);
            const F4 L = m[i].l;
            const M4 gray = m[i].gray;
            const V3<F4> o{sel(gray, L, v.a), sel(gray, L, v.b), sel(gray, L, v.c)};
            if constexpr (Ch == 3) wide_detail::store32x4_c3_mixed(dst + 3 * (x + 4 * i), o);
            else store_f4px<Ch>(dst + Ch * (x + 4 * i), o);
        }
    });
    for (ptrdiff_t x = end; x < width; ++x) hls_rgb32_pixel(src + Ch * x, dst + Ch * x);
}
template <int Ch>
void rgb_hls32_row(const float* src, float* dst, int width) {
    HueParts m[kPass];
    const ptrdiff_t end = in_passes(width, [&](ptrdiff_t x, int n) {
        for (int i = 0; i < n; ++i) {
            const V3<F4> in = load_f4px<Ch>(src + Ch * (x + 4 * i));
            m[i] = rgb_hls32_parts(in.a, in.b, in.c);
        }
        for (int i = 0; i < n; ++i) m[i].n60 = rgb_hls32_deg(m[i]);
        for (int i = 0; i < n; ++i) store_f4px<Ch>(dst + Ch * (x + 4 * i), {m[i].n60 / F4(360.f), m[i].l, m[i].s});
    });
    for (ptrdiff_t x = end; x < width; ++x) rgb_hls32_pixel(src + Ch * x, dst + Ch * x);
}

}  // namespace

KVR_IMPL void q4_innerRGBToHLS_8u_C3R(const u8* src, u8* dst, int width, int channels) {
    if (channels == 4) row8_blocks<8, true>(src, dst, width, 4, fn<rgb_hls8_block>, fn<rgb_hls8_pixel<true>>);
    else row8_blocks<8, true>(src, dst, width, 3, fn<rgb_hls8_block>, fn<rgb_hls8_pixel<false>>);
}
// Blocks of 4 pixels (taken 8 at a time where they can; the lanes are
// independent). On a destination row at a multiple of 4 bytes the blocks
// rewrite whole pixels with byte 3 put back as just read; otherwise they write
// three bytes per pixel and never touch byte 3. Single pixels write three bytes.
KVR_IMPL void q4_innerBGRToHLS_8u_AC4R(const u8* src, u8* dst, int width) {
    if ((reinterpret_cast<uintptr_t>(dst) & 3) == 0)
        row8_blocks<4, true>(src, dst, width, 4, fn<bgr_hls8_block>, fn<bgr_hls8_pixel>);
    else
        row8_blocks<4, false>(src, dst, width, 4, fn<bgr_hls8_block>, fn<bgr_hls8_pixel>);
}
KVR_IMPL void q4_innerHLSToRGB_8u_C3R(const u8* src, u8* dst, int width, int channels) {
    row8_blocks<8, true>(src, dst, width, channels == 4 ? 4 : 3, fn<hls_rgb8_block>, fn<hls_rgb8_pixel>);
}
KVR_IMPL void q4_innerRGBToHLS_16u_C3R(const u16* src, u16* dst, int width, int channels) {
    row16<true>(src, dst, width, channels, fn<rgb_hls16_block>, fn<rgb_hls16_pixel>);
}
KVR_IMPL void q4_innerRGBToHLS_16s_C3R(const s16* src, s16* dst, int width, int channels) {
    row16<true>(src, dst, width, channels, fn<rgb_hls16_block>, fn<rgb_hls16_pixel>);
}
KVR_IMPL void q4_innerHLSToRGB_16u_C3R(const u16* src, u16* dst, int width, int channels) {
    row16<true>(src, dst, width, channels, fn<hls_rgb16_block>, fn<hls_rgb16_pixel>);
}
KVR_IMPL void q4_innerHLSToRGB_16s_C3R(const s16* src, s16* dst, int width, int channels) {
    row16<true>(src, dst, width, channels, fn<hls_rgb16_block>, fn<hls_rgb16_pixel>);
}
KVR_IMPL void q4_innerRGBToHLS_32f_C3R(const float* src, float* dst, int width, int channels) {
    if (channels == 4) rgb_hls32_row<4>(src, dst, width);
    else rgb_hls32_row<3>(src, dst, width);
}
KVR_IMPL void q4_innerHLSToRGB_32f_AC4R(const float* src, float* dst, int width) { hls_rgb32_row<4>(src, dst, width); }
KVR_IMPL void q4_innerHLSToRGB_32f_C3R(const float* src, float* dst, int width, int channels) {
    if (channels == 4) return q4_innerHLSToRGB_32f_AC4R(src, dst, width);
    hls_rgb32_row<3>(src, dst, width);
}
