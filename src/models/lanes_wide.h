// 16-bit and float pixels to and from channel lanes, four pixels a block, with
// the lane forms of the float helpers beside their scalar forms, so one template
// of a conversion over F4 and float gives bit-identical block and single-pixel
// results (the family is built without contraction into fused multiply-adds).
#pragma once

#include "frame/simd.h"
#include "models/float_lanes.h"
#include "models/lanes8.h"
#include "models/model_frame.h"

#include <array>
#include <type_traits>

namespace kvr::models {

// a > b ? a : b and a < b ? a : b, lane by lane (a NaN a gives b).
inline float max_of(float a, float b) { return a > b ? a : b; }
inline float min_of(float a, float b) { return a < b ? a : b; }
inline F4 max_of(F4 a, F4 b) { return _mm_max_ps(a.v, b.v); }
inline F4 min_of(F4 a, F4 b) { return _mm_min_ps(a.v, b.v); }

// The processor's reciprocal estimate refined by one Newton step, (e + e) - (d e) e.
inline float rcp_est(float d) { return _mm_cvtss_f32(_mm_rcp_ss(_mm_set_ss(d))); }
inline F4 rcp_est(F4 d) { return _mm_rcp_ps(d.v); }
template <class V>
inline V rcp_newton(V d) {
    const V e = rcp_est(d);
    return (e + e) - (d * e) * e;
}
// Limited to 0..1 with a NaN kept: 0 if x < 0, else 1 if 1 < x, else x.
inline float clamp01_keep_nan(float x) { return x < 0.f ? 0.f : (1.f < x ? 1.f : x); }
// maxps(0, x) is 0 > x ? 0 : x and minps(1, t) is 1 < t ? 1 : t, the scalar form's
// tests in its order, so NaN and -0.0 come through as they are.
inline F4 clamp01_keep_nan(F4 x) { return _mm_min_ps(_mm_set1_ps(1.f), _mm_max_ps(_mm_setzero_ps(), x.v)); }

template <class V>
struct V3 {
    V a, b, c;
};

// ---- float conversions to integers
inline int trunc_i(float x) { return _mm_cvttss_si32(_mm_set_ss(x)); }
inline int nearest_i(float x) { return _mm_cvtss_si32(_mm_set_ss(x)); }  // current rounding mode
inline __m128i trunc_i(F4 x) { return _mm_cvttps_epi32(x.v); }
inline __m128i nearest_i(F4 x) { return _mm_cvtps_epi32(x.v); }
inline float to_f(int x) { return float(x); }
inline F4 to_f(__m128i x) { return _mm_cvtepi32_ps(x); }

struct I3 {
    __m128i a, b, c;  // four 32-bit lanes per channel
};

namespace wide_detail {

using lanes8_detail::scatter_mask;
using lanes8_detail::widen_mask;
constexpr Mask g16(int c, int ch, int base) { return widen_mask<2>(c, ch, base); }
constexpr Mask s16m(int ch, int base, int reg) { return scatter_mask<2>(ch, base, reg); }

}  // namespace wide_detail

// 16-bit pixels, 4 a block: codes on the unsigned scale in 32-bit lanes (16s
// elements taken plus 32768).
template <class E>
inline I3 load16x4(const E* p, int ch) {
    using namespace wide_detail;
    const __m128i x = loadu(p);
    const __m128i y = ch == 4 ? loadu(p + 8) : loadl(p + 8);
    static constexpr Mask m3[2][3] = {{g16(0, 3, 0), g16(1, 3, 0), g16(2, 3, 0)},
                                      {g16(0, 3, 8), g16(1, 3, 8), g16(2, 3, 8)}};
    static constexpr Mask m4[2][3] = {{g16(0, 4, 0), g16(1, 4, 0), g16(2, 4, 0)},
                                      {g16(0, 4, 8), g16(1, 4, 8), g16(2, 4, 8)}};
    const auto& m = ch == 4 ? m4 : m3;
    __m128i o[3];
#pragma GCC unroll 3
    for (int c = 0; c < 3; ++c) {
        o[c] = _mm_or_si128(shuffle(x, m[0][c]), shuffle(y, m[1][c]));
        if constexpr (std::is_same_v<E, s16>) o[c] = _mm_xor_si128(o[c], _mm_set1_epi32(0x8000));
    }
    return {o[0], o[1], o[2]};
}

// Stores 4 pixels of results saturated to 0..65535 (then minus 32768 for 16s).
// Four-channel pixels: MergeAlpha writes whole pixels with the destination's
// fourth elements put back, otherwise three elements each.
template <bool MergeAlpha, class E>
inline void store16x4(E* p, int ch, const I3& r) {
    using namespace wide_detail;
    __m128i ab = _mm_packus_epi32(r.a, r.b), cc = _mm_packus_epi32(r.c, r.c);
    if constexpr (std::is_same_v<E, s16>) {
        ab = _mm_xor_si128(ab, _mm_set1_epi16(short(0x8000)));
        cc = _mm_xor_si128(cc, _mm_set1_epi16(short(0x8000)));
    }
    auto out = [&](const Mask& m0, const Mask& m1) { return _mm_or_si128(shuffle(ab, m0), shuffle(cc, m1)); };
    if (ch == 4) {
        static constexpr Mask m[2][2] = {{s16m(4, 0, 0), s16m(4, 0, 1)}, {s16m(4, 8, 0), s16m(4, 8, 1)}};
        const __m128i o0 = out(m[0][0], m[0][1]), o1 = out(m[1][0], m[1][1]);
        if constexpr (MergeAlpha) {
            const __m128i keep = _mm_set1_epi64x(int64_t(0xFFFF000000000000ull));
            storeu(p, _mm_or_si128(o0, _mm_and_si128(loadu(p), keep)));
            storeu(p + 8, _mm_or_si128(o1, _mm_and_si128(loadu(p + 8), keep)));
        } else {
            auto px = [](E* q, __m128i o) {  // elements 0..2 of the pixel in the low 8 bytes
                store4(q, o);
                const uint16_t w = uint16_t(_mm_extract_epi16(o, 2));
                std::memcpy(q + 2, &w, 2);
            };
            px(p, o0);
            px(p + 4, _mm_srli_si128(o0, 8));
            px(p + 8, o1);
            px(p + 12, _mm_srli_si128(o1, 8));
        }
    } else {
        static constexpr Mask m[2][2] = {{s16m(3, 0, 0), s16m(3, 0, 1)}, {s16m(3, 8, 0), s16m(3, 8, 1)}};
        storeu(p, out(m[0][0], m[0][1]));
        storel(p + 8, out(m[1][0], m[1][1]));
    }
}

// ---- three-element 16-bit pixels, 8 at a time (48 bytes)
// Vector v of the three holds channel c on the words kBlend[(v + c) % 3], so
// three blends gather one channel; word w of channel c's blend then holds pixel
// kPixel[c][w]. The stores run the same permutation back.
namespace wide_detail {
constexpr int kBlend[3] = {0x49, 0x92, 0x24};  // words {0,3,6}, {1,4,7}, {2,5}
constexpr int kPixel[3][8] = {{0, 3, 6, 1, 4, 7, 2, 5}, {5, 0, 3, 6, 1, 4, 7, 2}, {2, 5, 0, 3, 6, 1, 4, 7}};
// 32-bit lane j of half h (pixels 4h..4h+3) from the blended words of channel c.
constexpr Mask widen_blended(int c, int h) {
    return make_mask([=](int i) {
        if (i % 4 >= 2) return -1;
        int w = 0;
        while (kPixel[c][w] != 4 * h + i / 4) ++w;
        return 2 * w + i % 4;
    });
}
// The same with lane j of half h taking pixel kPixel[0][4h + j]: every channel in
// the mixed order of channel 0's blend.
constexpr Mask widen_blended_mixed(int c, int h) {
    return make_mask([=](int i) {
        if (i % 4 >= 2) return -1;
        int w = 0;
        while (kPixel[c][w] != kPixel[0][4 * h + i / 4]) ++w;
        return 2 * w + i % 4;
    });
}
// Word w takes pixel kPixel[c][w] of eight packed words in pixel order.
constexpr Mask order_blended(int c) {
    return make_mask([=](int i) { return 2 * kPixel[c][i / 2] + i % 2; });
}

// Mixed: every channel's lanes in channel 0's blend order (widen_blended_mixed).
template <bool Mixed, class E>
inline void load16x8_c3_as(const E* p, I3& lo, I3& hi) {
    __m128i v[3] = {loadu(p), loadu(p + 8), loadu(p + 16)};
    if constexpr (std::is_same_v<E, s16>) {
#pragma GCC unroll 3
        for (auto& x : v) x = _mm_xor_si128(x, _mm_set1_epi16(short(0x8000)));
    }
    constexpr auto widen = Mixed ? widen_blended_mixed : widen_blended;
    static constexpr Mask w[3][2] = {
        {widen(0, 0), widen(0, 1)}, {widen(1, 0), widen(1, 1)}, {widen(2, 0), widen(2, 1)}};
    const __m128i t0 = _mm_blend_epi16(_mm_blend_epi16(v[0], v[1], kBlend[1]), v[2], kBlend[2]);
    const __m128i t1 = _mm_blend_epi16(_mm_blend_epi16(v[0], v[1], kBlend[2]), v[2], kBlend[0]);
    const __m128i t2 = _mm_blend_epi16(_mm_blend_epi16(v[0], v[1], kBlend[0]), v[2], kBlend[1]);
    lo = {shuffle(t0, w[0][0]), shuffle(t1, w[1][0]), shuffle(t2, w[2][0])};
    hi = {shuffle(t0, w[0][1]), shuffle(t1, w[1][1]), shuffle(t2, w[2][1])};
}
// Stores three vectors of words, channel c's in the pixel order kPixel[c].
template <class E>
inline void unblend16x8_c3(E* p, __m128i c[3]) {
    if constexpr (std::is_same_v<E, s16>) {
#pragma GCC unroll 3
        for (int k = 0; k < 3; ++k) c[k] = _mm_xor_si128(c[k], _mm_set1_epi16(short(0x8000)));
    }
    storeu(p, _mm_blend_epi16(_mm_blend_epi16(c[0], c[1], kBlend[1]), c[2], kBlend[2]));
    storeu(p + 8, _mm_blend_epi16(_mm_blend_epi16(c[0], c[1], kBlend[2]), c[2], kBlend[0]));
    storeu(p + 16, _mm_blend_epi16(_mm_blend_epi16(c[0], c[1], kBlend[0]), c[2], kBlend[1]));
}
}  // namespace wide_detail

template <class E>
inline void load16x8_c3(const E* p, I3& lo, I3& hi) {
    wide_detail::load16x8_c3_as<false>(p, lo, hi);
}

// Stores 8 three-element pixels of results saturated to 0..65535 (then minus
// 32768 for 16s): pixels 0..3 in lo, 4..7 in hi.
template <class E>
inline void store16x8_c3(E* p, const I3& lo, const I3& hi) {
    using namespace wide_detail;
    static constexpr Mask o[3] = {order_blended(0), order_blended(1), order_blended(2)};
    __m128i c[3] = {_mm_packus_epi32(lo.a, hi.a), _mm_packus_epi32(lo.b, hi.b), _mm_packus_epi32(lo.c, hi.c)};
#pragma GCC unroll 3
    for (int k = 0; k < 3; ++k) c[k] = shuffle(c[k], o[k]);
    unblend16x8_c3(p, c);
}

// The same 8 pixels with every channel's lanes in channel 0's blend order: lo
// holds pixels {0, 3, 6, 1}, hi {4, 7, 2, 5}, for lane-wise arithmetic. The
// packed results of channel 0 are then in its blend order already, and those of
// channels 1 and 2 one and two words from theirs.
namespace wide_detail {
constexpr bool turned_by(int c) {  // channel c's blend order is channel 0's moved c words up
    for (int w = 0; w < 8; ++w)
        if (kPixel[c][(w + c) % 8] != kPixel[0][w]) return false;
    return true;
}
static_assert(turned_by(1) && turned_by(2));
template <class E>
inline void load16x8_c3_mixed(const E* p, I3& lo, I3& hi) {
    load16x8_c3_as<true>(p, lo, hi);
}
template <class E>
inline void store16x8_c3_mixed(E* p, const I3& lo, const I3& hi) {
    __m128i c[3] = {_mm_packus_epi32(lo.a, hi.a), _mm_packus_epi32(lo.b, hi.b), _mm_packus_epi32(lo.c, hi.c)};
    c[1] = _mm_alignr_epi8(c[1], c[1], 14);  // word w takes word w - 1
    c[2] = _mm_alignr_epi8(c[2], c[2], 12);  // word w takes word w - 2
    unblend16x8_c3(p, c);
}
}  // namespace wide_detail

// A 16-bit row: 4-pixel blocks through Block (I3 -> I3, 32-bit results that the
// store saturates), the remaining pixels through Tail (three unsigned-scale
// codes -> three codes already within 0..65535).
// The row is walked by a copy of the loop for each pixel size, so that the loads,
// stores and addressing are fixed at compile time.
template <int Ch, bool MergeAlpha, class E, class Block, class Tail>
[[gnu::flatten]] inline void row16_ch(const E* src, E* dst, int width, Block& block, Tail& tail) {
    constexpr int ch = Ch;
    ptrdiff_t x = 0;  // 64-bit, so ch * x cannot overflow on a wide row
    if constexpr (Ch == 3) {
        // two blocks at a time (the lanes are independent)
        for (; x + 8 <= width; x += 8) {
            I3 lo, hi;
            wide_detail::load16x8_c3_mixed(src + 3 * x, lo, hi);
            wide_detail::store16x8_c3_mixed(dst + 3 * x, block(lo), block(hi));
        }
    }
    for (; x + 4 <= width; x += 4) {
        store16x4<MergeAlpha>(dst + ch * x, ch, block(load16x4(src + ch * x, ch)));
    }
    for (; x < width; ++x) {
        const E* s = src + ch * x;
        const std::array<int, 3> o = tail(u16_of(ld(s)), u16_of(ld(s + 1)), u16_of(ld(s + 2)));
        E* d = dst + ch * x;
        for (int c = 0; c < 3; ++c) st(d + c, code_of<E>(o[c]));
    }
}
template <bool MergeAlpha, class E, class Block, class Tail>
inline void row16(const E* src, E* dst, int width, int channels, Block block, Tail tail) {
    if (channels == 4) row16_ch<4, MergeAlpha>(src, dst, width, block, tail);
    else row16_ch<3, MergeAlpha>(src, dst, width, block, tail);
}

// Block forms of one float template F (V3<F4> from three F4) on 32-bit code
// lanes, converted by truncation or in the current rounding mode.
template <class F>
auto block_trunc(F f) {
    return [f](const I3& in) {
        const V3<F4> o = f(to_f(in.a), to_f(in.b), to_f(in.c));
        return I3{trunc_i(o.a), trunc_i(o.b), trunc_i(o.c)};
    };
}
template <class F>
auto block_nearest(F f) {
    return [f](const I3& in) {
        const V3<F4> o = f(to_f(in.a), to_f(in.b), to_f(in.c));
        return I3{nearest_i(o.a), nearest_i(o.b), nearest_i(o.c)};
    };
}

// ---- three-element float pixels, 4 a block (three vectors a = r0 g0 b0 r1,
// b = g1 b1 r2 g2, c = b2 r3 g3 b3)
// Blends keep each element in its lane, so two blends gather one channel with
// its pixels in the lane order that channel's positions give: channel 0 as
// pixels {0, 3, 2, 1}, channel 1 as {1, 0, 3, 2}, channel 2 as {2, 1, 0, 3}.
// The row loop computes on lanes in channel 0's order (lane-wise arithmetic does
// not care which pixel a lane holds); the stores run the same blends back.
namespace wide_detail {
// The three channels, each in the pixel order of its positions.
inline V3<F4> gather32x4_c3(const float* p) {
    const __m128 a = _mm_loadu_ps(p), b = _mm_loadu_ps(p + 4), c = _mm_loadu_ps(p + 8);
    return {_mm_blend_ps(_mm_blend_ps(a, b, 0b0100), c, 0b0010),   // pixels 0 3 2 1
            _mm_blend_ps(_mm_blend_ps(a, b, 0b1001), c, 0b0100),   // pixels 1 0 3 2
            _mm_blend_ps(_mm_blend_ps(a, b, 0b0010), c, 0b1001)};  // pixels 2 1 0 3
}
// Stores channels given in the pixel orders gather32x4_c3 returns.
inline void scatter32x4_c3(float* p, __m128 x, __m128 y, __m128 z) {
    _mm_storeu_ps(p, _mm_blend_ps(_mm_blend_ps(x, y, 0b0010), z, 0b0100));
    _mm_storeu_ps(p + 4, _mm_blend_ps(_mm_blend_ps(x, y, 0b1001), z, 0b0010));
    _mm_storeu_ps(p + 8, _mm_blend_ps(_mm_blend_ps(x, y, 0b0100), z, 0b1001));
}
template <int I>
inline __m128 lanes(__m128 v) { return _mm_shuffle_ps(v, v, I); }
// Lane moves between the three orders: {1 0 3 2} and {2 1 0 3} from and to {0 3 2 1}.
constexpr int k1032_from_0321 = _MM_SHUFFLE(2, 1, 0, 3), k2103_from_0321 = _MM_SHUFFLE(1, 0, 3, 2);
constexpr int k0321_from_1032 = _MM_SHUFFLE(0, 3, 2, 1), k0321_from_2103 = _MM_SHUFFLE(1, 0, 3, 2);

inline V3<F4> load32x4_c3_mixed(const float* p) {  // every channel in pixel order {0, 3, 2, 1}
    const V3<F4> n = gather32x4_c3(p);
    return {n.a, lanes<k0321_from_1032>(n.b.v), lanes<k0321_from_2103>(n.c.v)};
}
inline void store32x4_c3_mixed(float* p, const V3<F4>& o) {  // lanes in pixel order {0, 3, 2, 1}
    scatter32x4_c3(p, o.a.v, lanes<k1032_from_0321>(o.b.v), lanes<k2103_from_0321>(o.c.v));
}
}  // namespace wide_detail

// Float pixels, 4 a block, each channel's lanes in pixel order.
inline V3<F4> load32x4(const float* p, int ch) {
    if (ch == 4) {
        __m128 r0 = _mm_loadu_ps(p), r1 = _mm_loadu_ps(p + 4), r2 = _mm_loadu_ps(p + 8), r3 = _mm_loadu_ps(p + 12);
        _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
        return {r0, r1, r2};
    }
    // a = r0 g0 b0 r1, b = g1 b1 r2 g2, c = b2 r3 g3 b3: five shuffles
    const __m128 a = _mm_loadu_ps(p), b = _mm_loadu_ps(p + 4), c = _mm_loadu_ps(p + 8);
    const __m128 rg = _mm_shuffle_ps(b, c, _MM_SHUFFLE(2, 1, 3, 2));  // r2 g2 r3 g3
    const __m128 gb = _mm_shuffle_ps(a, b, _MM_SHUFFLE(1, 0, 2, 1));  // g0 b0 g1 b1
    return {_mm_shuffle_ps(a, rg, _MM_SHUFFLE(2, 0, 3, 0)), _mm_shuffle_ps(gb, rg, _MM_SHUFFLE(3, 1, 2, 0)),
            _mm_shuffle_ps(gb, c, _MM_SHUFFLE(3, 0, 3, 1))};
}

// Stores 4 float pixels: three elements each (the fourth never written).
inline void store32x4(float* p, int ch, const V3<F4>& o) {
    const __m128 x = o.a.v, y = o.b.v, z = o.c.v;
    if (ch == 4) {
        __m128 q0 = x, q1 = y, q2 = z, q3 = _mm_setzero_ps();
        _MM_TRANSPOSE4_PS(q0, q1, q2, q3);  // q_i = (x_i, y_i, z_i, 0)
        const __m128 q[4] = {q0, q1, q2, q3};
#pragma GCC unroll 4
        for (int i = 0; i < 4; ++i) {
            _mm_storel_pi(reinterpret_cast<__m64*>(p + 4 * i), q[i]);
            st(p + 4 * i + 2, _mm_cvtss_f32(_mm_movehl_ps(q[i], q[i])));
        }
        return;
    }
    // seven shuffles
    const __m128 rg = _mm_unpackhi_ps(x, y);                                // r2 g2 r3 g3
    const __m128 gb = _mm_unpacklo_ps(y, z);                                // g0 b0 g1 b1
    const __m128 u = _mm_unpacklo_ps(x, gb);                                // r0 g0 r1 b0
    const __m128 v = _mm_shuffle_ps(z, rg, _MM_SHUFFLE(3, 2, 3, 2));        // b2 b3 r3 g3
    _mm_storeu_ps(p, _mm_shuffle_ps(u, u, _MM_SHUFFLE(2, 3, 1, 0)));        // r0 g0 b0 r1
    _mm_storeu_ps(p + 4, _mm_shuffle_ps(gb, rg, _MM_SHUFFLE(1, 0, 3, 2)));  // g1 b1 r2 g2
    _mm_storeu_ps(p + 8, _mm_shuffle_ps(v, v, _MM_SHUFFLE(1, 3, 2, 0)));    // b2 r3 g3 b3
}

// A float row: one conversion template F (V3<V> from three V), evaluated on
// four lanes for blocks of 4 pixels and on single floats for the rest, so both
// give the same bits. Three elements of each destination pixel are written.
// Three-channel blocks compute on their lanes in the mixed pixel order of
// load32x4_c3_mixed.
template <int Ch, class F>
[[gnu::flatten]] inline void row32f_ch(const float* src, float* dst, int width, F& f) {
    constexpr int ch = Ch;
    ptrdiff_t x = 0;  // 64-bit, so ch * x cannot overflow on a wide row
#pragma GCC unroll 2
    for (; x + 4 <= width; x += 4) {
        if constexpr (Ch == 3) {
            const V3<F4> in = wide_detail::load32x4_c3_mixed(src + 3 * x);
            wide_detail::store32x4_c3_mixed(dst + 3 * x, f(in.a, in.b, in.c));
        } else {
            const V3<F4> in = load32x4(src + ch * x, ch);
            store32x4(dst + ch * x, ch, f(in.a, in.b, in.c));
        }
    }
    for (; x < width; ++x) {
        const float* s = src + ch * x;
        const V3<float> o = f(ld(s), ld(s + 1), ld(s + 2));
        float* d = dst + ch * x;
        st(d, o.a);
        st(d + 1, o.b);
        st(d + 2, o.c);
    }
}
template <class F>
inline void row32f(const float* src, float* dst, int width, int channels, F f) {
    if (channels == 4) row32f_ch<4>(src, dst, width, f);
    else row32f_ch<3>(src, dst, width, f);
}

}  // namespace kvr::models
