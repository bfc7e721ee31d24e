// HSV row kernels. The 8-bit forward kernel divides with the processor's
// reciprocal estimate (unrefined) in both paths; its blocks and single pixels
// break ties between equal maxima differently. The inverse kernels compute alike
// in blocks and single pixels; the 16-bit forward kernel goes pixel by pixel with
// true divisions. No kernel writes a destination's fourth element.
#include "models/lanes8.h"
#include "models/lanes_wide.h"

using namespace kvr;
using namespace kvr::models;

namespace {

inline float rcp1(float x) { return _mm_cvtss_f32(_mm_rcp_ss(_mm_set_ss(x))); }

// ---- RGB to HSV, 8u, four float lanes: H and S codes (V is the integer maximum).
struct HS {
    __m128i h, s;
};
inline HS rgb_hsv8_lanes(__m128 r, __m128 g, __m128 b) {
    const __m128 v = _mm_max_ps(r, _mm_max_ps(g, b)), m = _mm_min_ps(r, _mm_min_ps(g, b));
    const __m128 d = _mm_sub_ps(v, m), zero = _mm_setzero_ps();
    const __m128i s = _mm_cvtps_epi32(_mm_mul_ps(_mm_mul_ps(_mm_rcp_ps(v), d), _mm_set1_ps(255.f)));
    const __m128 rd = _mm_rcp_ps(d);
    const __m128 ar = _mm_mul_ps(_mm_sub_ps(v, r), rd), ag = _mm_mul_ps(_mm_sub_ps(v, g), rd),
                 ab = _mm_mul_ps(_mm_sub_ps(v, b), rd);
    const __m128 hr = _mm_sub_ps(ab, ag);
    const __m128 hg = _mm_add_ps(_mm_sub_ps(ar, ab), _mm_set1_ps(2.f));
    const __m128 hb = _mm_add_ps(_mm_sub_ps(ag, ar), _mm_set1_ps(4.f));
    // R if R = V and B < V; G if G = V and R < V; B otherwise.
    const __m128 isR = _mm_and_ps(_mm_cmpeq_ps(r, v), _mm_cmplt_ps(b, v));
    const __m128 isG = _mm_and_ps(_mm_cmpeq_ps(g, v), _mm_cmplt_ps(r, v));
    const __m128 h = _mm_blendv_ps(_mm_blendv_ps(hb, hg, isG), hr, isR);
    __m128 x = _mm_mul_ps(h, _mm_set1_ps(42.5f));
    x = _mm_add_ps(x, _mm_and_ps(_mm_cmplt_ps(x, zero), _mm_set1_ps(255.f)));
    // Black and grays: H = S = 0.
    const __m128i none = _mm_castps_si128(_mm_or_ps(_mm_cmpeq_ps(v, zero), _mm_cmpeq_ps(d, zero)));
    return {_mm_andnot_si128(none, _mm_cvtps_epi32(x)), _mm_andnot_si128(none, s)};
}

// ---- HSV to RGB, four float lanes: the sector selected with masks.
// hk: 1/60 times 360 over the hue code of a full turn; sk: 1 over the full scale.
inline I3 hsv_rgb_lanes(__m128i hc, __m128i sc, __m128i vc, int full, float hk, float sk) {
    const __m128i hp = _mm_andnot_si128(_mm_cmpeq_epi32(hc, _mm_set1_epi32(full)), hc);  // a full turn is hue 0
    const __m128 h = _mm_mul_ps(_mm_mul_ps(_mm_cvtepi32_ps(hp), _mm_set1_ps(0.016666668f)), _mm_set1_ps(hk));
    const __m128i i = _mm_cvttps_epi32(h);
    const __m128 f = _mm_sub_ps(h, _mm_cvtepi32_ps(i));
    const __m128 v = _mm_cvtepi32_ps(vc);
    const __m128 s = _mm_mul_ps(_mm_cvtepi32_ps(sc), _mm_set1_ps(sk));
    const __m128 vs = _mm_mul_ps(v, s), fvs = _mm_mul_ps(f, vs);
    const __m128 pf = _mm_sub_ps(v, vs);
    const __m128i p = _mm_cvtps_epi32(pf), q = _mm_cvtps_epi32(_mm_sub_ps(v, fvs)),
                  t = _mm_cvtps_epi32(_mm_add_ps(pf, fvs));
    auto is = [&](int k) { return _mm_cmpeq_epi32(i, _mm_set1_epi32(k)); };
    auto pick = [](__m128i m, __m128i a, __m128i b) { return _mm_blendv_epi8(b, a, m); };
    const __m128i i0 = is(0), i1 = is(1), i2 = is(2), i3 = is(3), i4 = is(4), i5 = is(5);
    // Sectors 0..5: (V,t,p) (q,V,p) (p,V,t) (p,q,V) (t,p,V) (V,p,q).
    __m128i r = pick(_mm_or_si128(i0, i5), vc, pick(i1, q, pick(i4, t, p)));
    __m128i g = pick(i0, t, pick(_mm_or_si128(i1, i2), vc, pick(i3, q, p)));
    __m128i b = pick(_mm_or_si128(i3, i4), vc, pick(i2, t, pick(i5, q, p)));
    const __m128i gray = _mm_cmpeq_epi32(sc, _mm_setzero_si128());
    r = pick(gray, vc, r);
    g = pick(gray, vc, g);
    b = pick(gray, vc, b);
    return {r, g, b};
}

// One pixel of the inverse: the same operations in scalar float.
inline std::array<int, 3> hsv_rgb_pixel(int hc, int sc, int vc, int full, float hk, float sk) {
    if (sc == 0) return {vc, vc, vc};
    const int hp = hc == full ? 0 : hc;
    const float h = (float(hp) * 0.016666668f) * hk;
    const int i = trunc_i(h);
    const float f = h - float(i);
    const float v = float(vc), s = float(sc) * sk;
    const float vs = v * s, fvs = f * vs, pf = v - vs;
    const int p = nearest_i(pf), q = nearest_i(v - fvs), t = nearest_i(pf + fvs);
    switch (i) {
    case 0: return {vc, t, p};
    case 1: return {q, vc, p};
    case 2: return {p, vc, t};
    case 3: return {p, q, vc};
    case 4: return {t, p, vc};
    case 5: return {vc, p, q};
    default: return {p, p, p};  // no hue code reaches sector 6
    }
}

inline __m128i lo32(__m128i w) { return _mm_cvtepu16_epi32(w); }
inline __m128i hi32(__m128i w) { return _mm_unpackhi_epi16(w, _mm_setzero_si128()); }

constexpr float kHue8 = 1.4117647f, kSat8 = 0.003921569f;      // 360/255, 1/255
constexpr float kHue16 = 0.005493248f, kSat16 = 1.5259022e-5f;  // 360/65535, 1/65535

inline W3 hsv_rgb8_block(const W3& in) {
    const I3 lo = hsv_rgb_lanes(lo32(in.a), lo32(in.b), lo32(in.c), 255, kHue8, kSat8);
    const I3 hi = hsv_rgb_lanes(hi32(in.a), hi32(in.b), hi32(in.c), 255, kHue8, kSat8);
    return {_mm_packs_epi32(lo.a, hi.a), _mm_packs_epi32(lo.b, hi.b), _mm_packs_epi32(lo.c, hi.c)};
}
inline void hsv_rgb8_pixel(const u8* s, u8* d) {
    const auto o = hsv_rgb_pixel(s[0], s[1], s[2], 255, kHue8, kSat8);
    for (int c = 0; c < 3; ++c) d[c] = u8(o[size_t(c)]);
}

}  // namespace

KVR_IMPL void q4_innerRGBToHSV_8u_C3R(const u8* src, u8* dst, int width, int channels) {
    const auto body = [](const W3& in) -> W3 {
        const __m128 rl = _mm_cvtepi32_ps(lo32(in.a)), gl = _mm_cvtepi32_ps(lo32(in.b)),
                     bl = _mm_cvtepi32_ps(lo32(in.c));
        const __m128 rh = _mm_cvtepi32_ps(hi32(in.a)), gh = _mm_cvtepi32_ps(hi32(in.b)),
                     bh = _mm_cvtepi32_ps(hi32(in.c));
        const HS lo = rgb_hsv8_lanes(rl, gl, bl), hi = rgb_hsv8_lanes(rh, gh, bh);
        const __m128i v = _mm_max_epi16(in.a, _mm_max_epi16(in.b, in.c));
        return {_mm_packs_epi32(lo.h, hi.h), _mm_packs_epi32(lo.s, hi.s), v};
    };
    row8_blocks<4, false>(src, dst, width, channels, body, [](const u8* s, u8* d) {
        const float r = s[0], g = s[1], b = s[2];
        const float v = max_of(r, max_of(g, b)), m = min_of(r, min_of(g, b)), dd = v - m;
        d[2] = s[0] > s[1] ? (s[0] > s[2] ? s[0] : s[2]) : (s[1] > s[2] ? s[1] : s[2]);
        if (v == 0.f || dd == 0.f) {
            d[0] = d[1] = 0;
            return;
        }
        d[1] = u8(nearest_i((rcp1(v) * dd) * 255.f));
        const float rd = rcp1(dd);
        const float ar = (v - r) * rd, ag = (v - g) * rd, ab = (v - b) * rd;
        // The last of R, G, B that equals the maximum decides.
        const float h = b == v ? (ag - ar) + 4.f : g == v ? (ar - ab) + 2.f : ab - ag;
        float x = h * 42.5f;
        if (x < 0.f) x = x + 255.f;
        d[0] = u8(nearest_i(x));
    });
}

KVR_IMPL void q4_innerHSVToRGB_8u_AC4R(const u8* src, u8* dst, int width) {
    row8_blocks<4, false>(src, dst, width, 4, hsv_rgb8_block, hsv_rgb8_pixel);
}

KVR_IMPL void q4_innerHSVToRGB_8u_C3R(const u8* src, u8* dst, int width, int channels) {
    if (channels == 4) {
        q4_innerHSVToRGB_8u_AC4R(src, dst, width);
        return;
    }
    row8_blocks<4, false>(src, dst, width, 3, hsv_rgb8_block, hsv_rgb8_pixel);
}

KVR_IMPL void q4_innerHSVToRGB_16u_AC4R(const u16* src, u16* dst, int width) {
    row16<false>(
        src, dst, width, 4, [](const I3& in) { return hsv_rgb_lanes(in.a, in.b, in.c, 65535, kHue16, kSat16); },
        [](int h, int s, int v) {
            const auto o = hsv_rgb_pixel(h, s, v, 65535, kHue16, kSat16);
            return std::array<int, 3>{clamp_int(o[0], 0, 65535), clamp_int(o[1], 0, 65535), clamp_int(o[2], 0, 65535)};
        });
}

KVR_IMPL void q4_innerHSVToRGB_16u_C3R(const u16* src, u16* dst, int width, int channels) {
    if (channels == 4) {
        q4_innerHSVToRGB_16u_AC4R(src, dst, width);
        return;
    }
    row16<false>(
        src, dst, width, 3, [](const I3& in) { return hsv_rgb_lanes(in.a, in.b, in.c, 65535, kHue16, kSat16); },
        [](int h, int s, int v) {
            const auto o = hsv_rgb_pixel(h, s, v, 65535, kHue16, kSat16);
            return std::array<int, 3>{clamp_int(o[0], 0, 65535), clamp_int(o[1], 0, 65535), clamp_int(o[2], 0, 65535)};
        });
}

// One pixel at a time, stepping by the channel count; true divisions.
KVR_IMPL void q4_innerRGBToHSV_16u_C3R(const u16* src, u16* dst, int width, int channels) {
    const int ch = channels == 4 ? 4 : 3;
    for (int x = 0; x < width; ++x) {
        const u16* s = src + ch * x;
        u16* d = dst + ch * x;
        const int r = ld(s), g = ld(s + 1), b = ld(s + 2);
        const int v = r > g ? (r > b ? r : b) : (g > b ? g : b);
        const int mn = r < g ? (r < b ? r : b) : (g < b ? g : b);
        const int dd = v - mn;
        int hc = 0, sc = 0;
        if (v != 0 && dd != 0) {
            const float q = 1.0f / float(dd);
            sc = trunc_i((float(dd) / float(v)) * 65535.f + 0.5f);
            const float a = float(v - r) * q, bb = float(v - g) * q, c = float(v - b) * q;
            float h = b == v ? (4.f - a) + bb : g == v ? (a + 2.f) - c : c - bb;
            if (h + 1.1920929e-07f < 0.f) h = 6.f + h;
            hc = trunc_i((h * 65535.f) / 6.f + 0.5f);
        }
        st(d, u16(hc));
        st(d + 1, u16(sc));
        st(d + 2, u16(v));
    }
}
