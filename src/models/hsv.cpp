// HSV row kernels. The 8-bit forward kernel divides with the processor's
// reciprocal estimate (unrefined) in both paths; its blocks and single pixels
// break ties between equal maxima differently. The inverse kernels compute alike
// in blocks and single pixels; the 16-bit forward kernel goes pixel by pixel with
// true divisions. No kernel writes a destination's fourth element.
#include "models/kernels_hsv.h"
#include "models/lanes8.h"
#include "models/lanes_wide.h"

using namespace kvr;
using namespace kvr::models;

namespace {

inline float rcp1(float x) { return _mm_cvtss_f32(_mm_rcp_ss(_mm_set_ss(x))); }

// ---- RGB to HSV, 8u, blocks. The maximum, the tie rule and the pair of
// differences each formula takes are found on eight 16-bit lanes; the float work
// is then one formula per lane: h = ((x r) - (y r)) + k with r = rcp(d):
// R max (x, y, k) = (V - B, V - G, 0), G max (V - R, V - B, 2), B max (V - G, V - R, 4).
// The differences are exact integers, so each product equals the documented one
// ((V - B) r for aB, ...); adding k = 0 changes no result (a -0 hue gives code 0 too).
inline __m128 f_lo(__m128i w) { return _mm_cvtepi32_ps(_mm_cvtepu16_epi32(w)); }
inline __m128 f_hi(__m128i w) { return _mm_cvtepi32_ps(_mm_unpackhi_epi16(w, _mm_setzero_si128())); }

struct HS {
    __m128i h, s;
};
inline HS hsv8_lanes(__m128 x, __m128 y, __m128 k, __m128 v, __m128 d) {
    const __m128i s = _mm_cvtps_epi32(_mm_mul_ps(_mm_mul_ps(_mm_rcp_ps(v), d), _mm_set1_ps(255.f)));
    const __m128 r = _mm_rcp_ps(d);
    const __m128 h = _mm_add_ps(_mm_sub_ps(_mm_mul_ps(x, r), _mm_mul_ps(y, r)), k);
    __m128 t = _mm_mul_ps(h, _mm_set1_ps(42.5f));
    t = _mm_add_ps(t, _mm_and_ps(_mm_cmplt_ps(t, _mm_setzero_ps()), _mm_set1_ps(255.f)));
    return {_mm_cvtps_epi32(t), s};
}

// k in {0, 2, 4} from the high halves of its float bits (0, 0x4000, 0x4080).
inline __m128 k_lo(__m128i kh) { return _mm_castsi128_ps(_mm_unpacklo_epi16(_mm_setzero_si128(), kh)); }
inline __m128 k_hi(__m128i kh) { return _mm_castsi128_ps(_mm_unpackhi_epi16(_mm_setzero_si128(), kh)); }

inline W3 rgb_hsv8_block(const W3& in) {
    const __m128i r = in.a, g = in.b, b = in.c;
    const __m128i v = _mm_max_epi16(r, _mm_max_epi16(g, b)), m = _mm_min_epi16(r, _mm_min_epi16(g, b));
    const __m128i d = _mm_sub_epi16(v, m);
    const __m128i dr = _mm_sub_epi16(v, r), dg = _mm_sub_epi16(v, g), db = _mm_sub_epi16(v, b);
    // R if R = V and B < V; G if G = V and R < V; B otherwise.
    const __m128i isR = _mm_and_si128(_mm_cmpeq_epi16(r, v), _mm_cmpgt_epi16(v, b));
    const __m128i isG = _mm_and_si128(_mm_cmpeq_epi16(g, v), _mm_cmpgt_epi16(v, r));
    const __m128i x = _mm_blendv_epi8(_mm_blendv_epi8(dg, dr, isG), db, isR);
    const __m128i y = _mm_blendv_epi8(_mm_blendv_epi8(dr, db, isG), dg, isR);
    const __m128i kh = _mm_andnot_si128(isR, _mm_blendv_epi8(_mm_set1_epi16(0x4080), _mm_set1_epi16(0x4000), isG));
    const HS lo = hsv8_lanes(f_lo(x), f_lo(y), k_lo(kh), f_lo(v), f_lo(d));
    const HS hi = hsv8_lanes(f_hi(x), f_hi(y), k_hi(kh), f_hi(v), f_hi(d));
    // Black and grays (d = 0, which V = 0 implies) need no mask: there x = y = 0 and
    // r = rcp(0) is infinite, so the hue is NaN, and S is 0 (NaN for V = 0); a NaN
    // converts to the integer indefinite, which the saturating packs turn into 0.
    return {_mm_packs_epi32(lo.h, hi.h), _mm_packs_epi32(lo.s, hi.s), v};
}

// ---- HSV to RGB, four float lanes: the sector i and the values p, q, t.
// hk: 1/60 times 360 over the hue code of a full turn; sk: 1 over the full scale.
struct Ipqt {
    __m128i i, p, q, t;
};
inline Ipqt hsv_rgb_values(__m128i hp, __m128i sc, __m128i vc, float hk, float sk) {
    const __m128 h = _mm_mul_ps(_mm_mul_ps(_mm_cvtepi32_ps(hp), _mm_set1_ps(0.016666668f)), _mm_set1_ps(hk));
    const __m128i i = _mm_cvttps_epi32(h);
    const __m128 f = _mm_sub_ps(h, _mm_cvtepi32_ps(i));
    const __m128 v = _mm_cvtepi32_ps(vc);
    const __m128 s = _mm_mul_ps(_mm_cvtepi32_ps(sc), _mm_set1_ps(sk));
    const __m128 vs = _mm_mul_ps(v, s), fvs = _mm_mul_ps(f, vs);
    const __m128 pf = _mm_sub_ps(v, vs);
    return {i, _mm_cvtps_epi32(pf), _mm_cvtps_epi32(_mm_sub_ps(v, fvs)), _mm_cvtps_epi32(_mm_add_ps(pf, fvs))};
}

// The sector chosen with masks, on lanes of any width (Eq compares lanes).
template <class Eq>
inline void hsv_select(const Ipqt& x, __m128i vc, Eq eq, __m128i& r, __m128i& g, __m128i& b) {
    auto is = [&](int k) { return eq(x.i, k); };
    auto pick = [](__m128i m, __m128i a, __m128i o) { return _mm_blendv_epi8(o, a, m); };
    const __m128i i0 = is(0), i1 = is(1), i2 = is(2), i3 = is(3), i4 = is(4), i5 = is(5);
    const __m128i p = x.p, q = x.q, t = x.t;
    // Sectors 0..5: (V,t,p) (q,V,p) (p,V,t) (p,q,V) (t,p,V) (V,p,q). S = 0 needs no
    // mask of its own: V s is 0 there, so p, q and t are V in every sector.
    r = pick(_mm_or_si128(i0, i5), vc, pick(i1, q, pick(i4, t, p)));
    g = pick(_mm_or_si128(i1, i2), vc, pick(i0, t, pick(i3, q, p)));
    b = pick(_mm_or_si128(i3, i4), vc, pick(i2, t, pick(i5, q, p)));
}

inline I3 hsv_rgb_lanes(__m128i hc, __m128i sc, __m128i vc, int full, float hk, float sk) {
    const __m128i hp = _mm_andnot_si128(_mm_cmpeq_epi32(hc, _mm_set1_epi32(full)), hc);  // a full turn is hue 0
    I3 o;
    hsv_select(hsv_rgb_values(hp, sc, vc, hk, sk), vc,
               [](__m128i a, int k) { return _mm_cmpeq_epi32(a, _mm_set1_epi32(k)); }, o.a, o.b, o.c);
    return o;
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

// Eight pixels: the float values on two halves, the sector choice on 16-bit lanes.
inline W3 hsv_rgb8_block(const W3& in) {
    const __m128i hp = _mm_andnot_si128(_mm_cmpeq_epi16(in.a, _mm_set1_epi16(255)), in.a);  // 255 is hue 0
    const Ipqt lo = hsv_rgb_values(lo32(hp), lo32(in.b), lo32(in.c), kHue8, kSat8);
    const Ipqt hi = hsv_rgb_values(hi32(hp), hi32(in.b), hi32(in.c), kHue8, kSat8);
    const Ipqt w{_mm_packs_epi32(lo.i, hi.i), _mm_packs_epi32(lo.p, hi.p), _mm_packs_epi32(lo.q, hi.q),
                 _mm_packs_epi32(lo.t, hi.t)};
    W3 o;
    hsv_select(w, in.c, [](__m128i a, int k) { return _mm_cmpeq_epi16(a, _mm_set1_epi16(short(k))); }, o.a, o.b,
               o.c);
    return o;
}
inline void hsv_rgb8_pixel(const u8* s, u8* d) {
    const auto o = hsv_rgb_pixel(s[0], s[1], s[2], 255, kHue8, kSat8);
    for (int c = 0; c < 3; ++c) d[c] = u8(o[size_t(c)]);
}

}  // namespace

KVR_IMPL void q4_innerRGBToHSV_8u_C3R(const u8* src, u8* dst, int width, int channels) {
    row8_blocks<4, false>(src, dst, width, channels, fn<rgb_hsv8_block>, [](const u8* s, u8* d) {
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
    row8_blocks<4, false>(src, dst, width, 4, fn<hsv_rgb8_block>, fn<hsv_rgb8_pixel>);
}

KVR_IMPL void q4_innerHSVToRGB_8u_C3R(const u8* src, u8* dst, int width, int channels) {
    if (channels == 4) {
        q4_innerHSVToRGB_8u_AC4R(src, dst, width);
        return;
    }
    row8_blocks<4, false>(src, dst, width, 3, fn<hsv_rgb8_block>, fn<hsv_rgb8_pixel>);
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

// RGB to HSV, 16u: true divisions, one form for every pixel. Four pixels a
// block on float lanes with the same operations as the single pixels (a division
// is correctly rounded either way); gray lanes divide by 1 instead of 0 and are
// then set to H = S = 0, so no lane raises a division-by-zero flag.
inline I3 rgb_hsv16_block(const I3& in) {
    const __m128i r = in.a, g = in.b, b = in.c;
    const __m128i v = _mm_max_epi32(r, _mm_max_epi32(g, b)), d = _mm_sub_epi32(v, _mm_min_epi32(r, _mm_min_epi32(g, b)));
    const __m128i gray = _mm_cmpeq_epi32(d, _mm_setzero_si128());  // V = 0 implies d = 0
    const __m128i one = _mm_set1_epi32(1);
    const __m128 df = _mm_cvtepi32_ps(_mm_blendv_epi8(d, one, gray)), vf = _mm_cvtepi32_ps(_mm_blendv_epi8(v, one, gray));
    const __m128 q = _mm_div_ps(_mm_set1_ps(1.0f), df);
    const __m128i sc = _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(_mm_div_ps(df, vf), _mm_set1_ps(65535.f)), _mm_set1_ps(0.5f)));
    const __m128 a = _mm_mul_ps(_mm_cvtepi32_ps(_mm_sub_epi32(v, r)), q);
    const __m128 bb = _mm_mul_ps(_mm_cvtepi32_ps(_mm_sub_epi32(v, g)), q);
    const __m128 c = _mm_mul_ps(_mm_cvtepi32_ps(_mm_sub_epi32(v, b)), q);
    const __m128 hb = _mm_add_ps(_mm_sub_ps(_mm_set1_ps(4.f), a), bb);
    const __m128 hg = _mm_sub_ps(_mm_add_ps(a, _mm_set1_ps(2.f)), c);
    const __m128 hr = _mm_sub_ps(c, bb);
    // B, then G, then R: the first that equals the maximum decides.
    const __m128 isB = _mm_castsi128_ps(_mm_cmpeq_epi32(b, v)), isG = _mm_castsi128_ps(_mm_cmpeq_epi32(g, v));
    __m128 h = _mm_blendv_ps(_mm_blendv_ps(hr, hg, isG), hb, isB);
    const __m128 wrap = _mm_cmplt_ps(_mm_add_ps(h, _mm_set1_ps(1.1920929e-07f)), _mm_setzero_ps());
    h = _mm_blendv_ps(h, _mm_add_ps(_mm_set1_ps(6.f), h), wrap);
    const __m128i hc =
        _mm_cvttps_epi32(_mm_add_ps(_mm_div_ps(_mm_mul_ps(h, _mm_set1_ps(65535.f)), _mm_set1_ps(6.f)), _mm_set1_ps(0.5f)));
    return {_mm_andnot_si128(gray, hc), _mm_andnot_si128(gray, sc), v};
}

inline std::array<int, 3> rgb_hsv16_pixel(int r, int g, int b) {
    const int v = r > g ? (r > b ? r : b) : (g > b ? g : b);
    const int mn = r < g ? (r < b ? r : b) : (g < b ? g : b);
    const int dd = v - mn;
    if (v == 0 || dd == 0) return {0, 0, v};
    const float q = 1.0f / float(dd);
    const int sc = trunc_i((float(dd) / float(v)) * 65535.f + 0.5f);
    const float a = float(v - r) * q, bb = float(v - g) * q, c = float(v - b) * q;
    float h = b == v ? (4.f - a) + bb : g == v ? (a + 2.f) - c : c - bb;
    if (h + 1.1920929e-07f < 0.f) h = 6.f + h;
    return {trunc_i((h * 65535.f) / 6.f + 0.5f), sc, v};
}

KVR_IMPL void q4_innerRGBToHSV_16u_C3R(const u16* src, u16* dst, int width, int channels) {
    row16<false>(src, dst, width, channels, fn<rgb_hsv16_block>, fn<rgb_hsv16_pixel>);
}
