// Eight float lanes as two four-lane halves, with the operations of the LUV and
// Lab templates: a block of eight pixels runs its two halves' instructions
// side by side (each lane computes exactly as in a four-lane block).
#pragma once

#include "models/cbrt_luv.h"

namespace kvr::models {

struct F8 {
    F4 lo, hi;
    F8() = default;
    F8(F4 l, F4 h) : lo(l), hi(h) {}
    F8(float x) : lo(x), hi(x) {}
};
struct M8 {
    __m128 lo, hi;
};
struct I8 {
    __m128i lo, hi;
};
inline F8 operator+(F8 a, F8 b) { return {a.lo + b.lo, a.hi + b.hi}; }
inline F8 operator-(F8 a, F8 b) { return {a.lo - b.lo, a.hi - b.hi}; }
inline F8 operator*(F8 a, F8 b) { return {a.lo * b.lo, a.hi * b.hi}; }
inline M8 le(F8 a, F8 b) { return {le(a.lo, b.lo), le(a.hi, b.hi)}; }
inline F8 pick(M8 m, F8 a, F8 b) { return {pick(m.lo, a.lo, b.lo), pick(m.hi, a.hi, b.hi)}; }
inline F8 min_of(F8 a, F8 b) { return {min_of(a.lo, b.lo), min_of(a.hi, b.hi)}; }
inline F8 rcp_est(F8 d) { return {rcp_est(d.lo), rcp_est(d.hi)}; }
inline F8 plus3_if_zero(F8 d) { return {plus3_if_zero(d.lo), plus3_if_zero(d.hi)}; }
inline I8 trunc_i(F8 x) { return {trunc_i(x.lo), trunc_i(x.hi)}; }
inline I8 nearest_i(F8 x) { return {nearest_i(x.lo), nearest_i(x.hi)}; }
inline I8 clamp_bucket(I8 j, int n) { return {clamp_bucket(j.lo, n), clamp_bucket(j.hi, n)}; }
template <int N>
inline void pair_of(const PowLuv<N>& t, I8 j, F8& c, F8& r) {
    pair_of(t, j.lo, c.lo, r.lo);
    pair_of(t, j.hi, c.hi, r.hi);
}
inline __m128 max_lanes(F8 y, __m128 m) { return max_lanes(y.hi, max_lanes(y.lo, m)); }
template <int N>
inline F8 cbrt_exact_above(F8 y, F8 scale, F8 root) {
    return {cbrt_exact_above<N>(y.lo, scale.lo, root.lo), cbrt_exact_above<N>(y.hi, scale.hi, root.hi)};
}

// A float row of three- or four-element pixels through F (V3<V> from three V):
// blocks of 8 pixels on F8, one of 4 on F4, then single pixels, three elements
// of each destination pixel written.
template <int Ch, class F>
[[gnu::flatten]] inline void row32f_wide_ch(const float* src, float* dst, int width, F& f) {
    constexpr ptrdiff_t ch = Ch;
    ptrdiff_t x = 0;
    for (; x + 8 <= width; x += 8) {
        const V3<F4> a = load32x4(src + ch * x, ch), b = load32x4(src + ch * (x + 4), ch);
        const V3<F8> o = f(F8(a.a, b.a), F8(a.b, b.b), F8(a.c, b.c));
        store32x4(dst + ch * x, ch, {o.a.lo, o.b.lo, o.c.lo});
        store32x4(dst + ch * (x + 4), ch, {o.a.hi, o.b.hi, o.c.hi});
    }
    row32f_ch<Ch>(src + ch * x, dst + ch * x, int(width - x), f);
}
template <class F>
inline void row32f_wide(const float* src, float* dst, int width, int channels, F f) {
    if (channels == 4) row32f_wide_ch<4>(src, dst, width, f);
    else row32f_wide_ch<3>(src, dst, width, f);
}

}  // namespace kvr::models
