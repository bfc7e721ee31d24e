// HLS row kernels for interleaved pixels. Integer kernels convert whole blocks
// from the row start (8 three-channel or 4 four-channel 8-bit pixels, 4 16-bit
// pixels) and finish the row one pixel at a time with arithmetic of their own:
//   8u forward: blocks unrefined estimates, rounded; single pixels refined
//     estimates, truncated (three channels) or rounded (four channels);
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

inline W3 rgb_hls8_block(const W3& in) {
    auto four = [](F4 R, F4 G, F4 B) {
        const Hls<F4> v = forward<false, true>(R, G, B, k8);
        return I3{nearest_i(v.h), nearest_i(v.l), nearest_i(v.s)};
    };
    const I3 lo = four(f_lo(in.a), f_lo(in.b), f_lo(in.c)), hi = four(f_hi(in.a), f_hi(in.b), f_hi(in.c));
    return {pack16(lo.a, hi.a), pack16(lo.b, hi.b), pack16(lo.c, hi.c)};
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
    const Hls<F4> v = forward<true, true>(to_f(in.a), to_f(in.b), to_f(in.c), k16);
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

inline V3<F4> hls_rgb32_block(F4 H, F4 L, F4 S) {
    const V3<F4> v = inverse<false, false>(H * F4(360.f), L, S);
    const M4 gray = S == F4(0.f);
    return {sel(gray, L, v.a), sel(gray, L, v.b), sel(gray, L, v.c)};
}
inline void hls_rgb32_pixel(const float* s, float* d) {
    const float h = ld(s) * 360.f, L = ld(s + 1), S = ld(s + 2);
    const V3<float> o = S != 0.f ? exact_inverse(h, L, S) : V3<float>{L, L, L};
    st(d, o.a);
    st(d + 1, o.b);
    st(d + 2, o.c);
}

inline void hls_rgb32_row(const float* src, float* dst, int width, int ch) {
    int x = 0;
    for (; x + 4 <= width; x += 4) {
        const V3<F4> in = load32x4(src + ch * x, ch);
        store32x4(dst + ch * x, ch, hls_rgb32_block(in.a, in.b, in.c));
    }
    for (; x < width; ++x) hls_rgb32_pixel(src + ch * x, dst + ch * x);
}

}  // namespace

KVR_IMPL void q4_innerRGBToHLS_8u_C3R(const u8* src, u8* dst, int width, int channels) {
    if (channels == 4) row8_blocks<8, true>(src, dst, width, 4, rgb_hls8_block, rgb_hls8_pixel<true>);
    else row8_blocks<8, true>(src, dst, width, 3, rgb_hls8_block, rgb_hls8_pixel<false>);
}
KVR_IMPL void q4_innerHLSToRGB_8u_C3R(const u8* src, u8* dst, int width, int channels) {
    row8_blocks<8, true>(src, dst, width, channels == 4 ? 4 : 3, hls_rgb8_block, hls_rgb8_pixel);
}
KVR_IMPL void q4_innerRGBToHLS_16u_C3R(const u16* src, u16* dst, int width, int channels) {
    row16<true>(src, dst, width, channels, rgb_hls16_block, rgb_hls16_pixel);
}
KVR_IMPL void q4_innerRGBToHLS_16s_C3R(const s16* src, s16* dst, int width, int channels) {
    row16<true>(src, dst, width, channels, rgb_hls16_block, rgb_hls16_pixel);
}
KVR_IMPL void q4_innerHLSToRGB_16u_C3R(const u16* src, u16* dst, int width, int channels) {
    row16<true>(src, dst, width, channels, hls_rgb16_block, hls_rgb16_pixel);
}
KVR_IMPL void q4_innerHLSToRGB_16s_C3R(const s16* src, s16* dst, int width, int channels) {
    row16<true>(src, dst, width, channels, hls_rgb16_block, hls_rgb16_pixel);
}
KVR_IMPL void q4_innerRGBToHLS_32f_C3R(const float* src, float* dst, int width, int channels) {
    const int ch = channels == 4 ? 4 : 3;
    for (int x = 0; x < width; ++x) rgb_hls32_pixel(src + ch * x, dst + ch * x);
}
KVR_IMPL void q4_innerHLSToRGB_32f_AC4R(const float* src, float* dst, int width) { hls_rgb32_row(src, dst, width, 4); }
KVR_IMPL void q4_innerHLSToRGB_32f_C3R(const float* src, float* dst, int width, int channels) {
    if (channels == 4) return q4_innerHLSToRGB_32f_AC4R(src, dst, width);
    hls_rgb32_row(src, dst, width, 3);
}
