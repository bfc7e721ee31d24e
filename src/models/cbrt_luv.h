// Single-precision cube root by table and series, shared by the LUV and Lab
// conversions: y is reduced to t = r (y - c^3) on the pair (c, r) of its bucket
// (c the cube root and r the reciprocal of a node just above the bucket, so t lies
// in -1..0), and cbrt(y) = c (1 + t)^(1/3) with the binomial series summed from
// 1 + t/3 in rising powers.
//
// Two forms of the table:
//   128 pairs, nodes 512 (j + 1) / 65535 + 0.0001: 8-bit LUV and every Lab form;
//   129 pairs, pairs 124..127 on the nodes (j + 1) / 128 + 0.0001 and pair 128 =
//   (1, 1): float and 16-bit LUV.
// Bucket indices are clamped into the table, so no input (negative, NaN, huge)
// reads outside it; where a caller's input can lie above the table's range, the
// rows that may meet it take an exact cube root there instead (cbrt_exact_above).
#pragma once

#include "models/cbrt_tables.h"
#include "models/lanes_wide.h"

#include <cmath>
#include <utility>

namespace kvr::models {

struct CbrtPair {
    float c, r;
};
template <int N>
struct PowLuv {
    static constexpr int size = N;
    CbrtPair p[N];
};

namespace cbrt_detail {
constexpr PowLuv<128> make128() {
    PowLuv<128> t{};
    for (int j = 0; j < 124; ++j) t.p[j] = {cbrt_data::kShared[j][0], cbrt_data::kShared[j][1]};
    for (int j = 0; j < 4; ++j) t.p[124 + j] = {cbrt_data::kTop128[j][0], cbrt_data::kTop128[j][1]};
    return t;
}
constexpr PowLuv<129> make129() {
    PowLuv<129> t{};
    for (int j = 0; j < 124; ++j) t.p[j] = {cbrt_data::kShared[j][0], cbrt_data::kShared[j][1]};
    for (int j = 0; j < 4; ++j) t.p[124 + j] = {cbrt_data::kTop129[j][0], cbrt_data::kTop129[j][1]};
    t.p[128] = {1.f, 1.f};
    return t;
}
}  // namespace cbrt_detail

inline constexpr PowLuv<128> POW_LUV_128 = cbrt_detail::make128();
inline constexpr PowLuv<129> POW_LUV_129 = cbrt_detail::make129();

// Series coefficients of (1 + t)^(1/3): 1/3, 1/9, 5/81, 10/243, 22/729, 154/6561,
// 374/19683, 935/59049, signs alternating from +t/3.
struct Series {
    int terms;
    float k[8];
};
inline constexpr Series kSeries4 = {4, {0.33333334f, 0.11111111f, 0.061728396f, 0.041152265f}};
inline constexpr Series kSeries6 = {6, {0.33333334f, 0.11111111f, 0.061728396f, 0.041152265f, 0.030178327f, 0.023472032f}};
inline constexpr Series kSeries8 = {8,
                                    {0.33333334f, 0.11111111f, 0.061728396f, 0.041152265f, 0.030178327f, 0.023472032f,
                                     0.01900117f, 0.015834307f}};
// The mixed 8-bit to 16-bit Lab form rounds its last two coefficients apart.
inline constexpr Series kSeries8Lab16 = {8,
                                         {0.33333334f, 0.11111111f, 0.061728396f, 0.041152265f, 0.030178327f,
                                          0.023472032f, 0.0190012f, 0.0158343f}};

// ---- bucket indices, clamped into a table of N pairs
inline int clamp_bucket(int j, int n) { return j < 0 ? 0 : (j > n - 1 ? n - 1 : j); }
inline __m128i clamp_bucket(__m128i j, int n) {
    return _mm_min_epi32(_mm_max_epi32(j, _mm_setzero_si128()), _mm_set1_epi32(n - 1));
}

// The pair of bucket j (scalar) or of four buckets (one lane each).
template <int N>
inline void pair_of(const PowLuv<N>& t, int j, float& c, float& r) {
    c = t.p[j].c;
    r = t.p[j].r;
}
template <int N>
inline void pair_of(const PowLuv<N>& t, __m128i j, F4& c, F4& r) {
    // the four indices through two 64-bit moves to general registers
    const uint64_t k01 = uint64_t(_mm_cvtsi128_si64(j)), k23 = uint64_t(_mm_extract_epi64(j, 1));
    auto ld4 = [&](uint64_t k) {  // pairs k and k >> 32 in the low and the high half
        const __m128 lo = _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(&t.p[uint32_t(k)])));
        return _mm_loadh_pi(lo, reinterpret_cast<const __m64*>(&t.p[uint32_t(k >> 32)]));
    };
    const __m128 p01 = ld4(k01), p23 = ld4(k23);
    c = _mm_shuffle_ps(p01, p23, _MM_SHUFFLE(2, 0, 2, 0));
    r = _mm_shuffle_ps(p01, p23, _MM_SHUFFLE(3, 1, 3, 1));
}

// c (1 + t)^(1/3) with t = r (y - c c c), the series to s.terms powers.
template <const Series& S, class V, int... I>
inline V series_terms(V t, std::integer_sequence<int, I...>) {
    V sum = V(S.k[0]) * t + V(1.f);
    V p = t;
    // power I + 2, subtracted at even powers
    ((p = p * t, sum = ((I & 1) == 0) ? sum - V(S.k[I + 1]) * p : sum + V(S.k[I + 1]) * p), ...);
    return sum;
}
template <const Series& S, class V>
inline V cbrt_series(V c, V t) {
    return c * series_terms<S>(t, std::make_integer_sequence<int, S.terms - 1>{});
}
template <const Series& S, class V>
inline V series_root(V y, V c, V r) {
    return cbrt_series<S>(c, r * (y - (c * c) * c));
}

// The pair (c, r) of y's bucket trunc(ys), ys = y * scale, clamped into table T,
// and the reduced argument t = r (y - c c c); the root is then cbrt_series(c, t).
template <int N, class V>
inline void cbrt_reduce(const PowLuv<N>& tab, V y, V ys, V& c, V& t) {
    V r;
    pair_of(tab, clamp_bucket(trunc_i(ys), N), c, r);
    t = r * (y - (c * c) * c);
}

// Cube root of y on the bucket trunc(y * scale) of table T (clamped).
template <const Series& S, int N, class V>
inline V cbrt_table(const PowLuv<N>& tab, V y, float scale) {
    V c, t;
    cbrt_reduce(tab, y, y * V(scale), c, t);
    return cbrt_series<S>(c, t);
}

// Above the table (y * scale at N or more): the cube root rounded from double
// precision. The comparison is false for NaN, whose bucket is clamped to 0.
inline float exact_cbrt(float y) { return float(std::cbrt(double(y))); }
template <int N>
inline float cbrt_exact_above(float y, float scale, float root) {
    return y * scale >= float(N) ? exact_cbrt(y) : root;
}
// Lane by lane the larger of y and m, or m where y is NaN (one register).
inline __m128 max_lanes(F4 y, __m128 m) { return _mm_max_ps(y.v, m); }
template <int N>
inline F4 cbrt_exact_above(F4 y, F4 scale, F4 root) {
    const int m = _mm_movemask_ps(_mm_cmpge_ps((y * scale).v, _mm_set1_ps(float(N))));
    if (__builtin_expect(m == 0, 1)) return root;
    alignas(16) float ys[4], rs[4];
    _mm_store_ps(ys, y.v);
    _mm_store_ps(rs, root.v);
    for (int i = 0; i < 4; ++i)
        if (m & (1 << i)) rs[i] = exact_cbrt(ys[i]);
    return _mm_load_ps(rs);
}

// ---- many roots at once
// Cube roots of M values per block of lanes V (F4 or F8) over `blocks` blocks, in
// chunks of 64 pixels taken in three passes: Pre(i, w) puts block i's values in w
// and returns what Post needs besides them; then every value's bucket and reduced
// argument, then every series; then Post(i, context, w, roots) per block. Each
// value meets the operations of cbrt_table (and, with ExactAbove, of
// cbrt_exact_above) in their order, so its bits are those of a single block; the
// series, free of table reads and of one another, overlap across the chunk.
// Returns the number of blocks converted (whole chunks only).
template <class V, int M, const Series& S, int N, bool ExactAbove, class Pre, class Post>
inline ptrdiff_t cbrt_chunks(const PowLuv<N>& tab, float scale, ptrdiff_t blocks, Pre pre, Post post) {
    constexpr int kBlocks = 64 / int(sizeof(V) / sizeof(float));
    using Context = decltype(pre(ptrdiff_t(0), std::declval<V (&)[M]>()));
    Context ctx[kBlocks];
    V w[kBlocks][M], c[kBlocks][M], t[kBlocks][M];
    ptrdiff_t i0 = 0;
    for (; i0 + kBlocks <= blocks; i0 += kBlocks) {
        __m128 top = _mm_setzero_ps();  // the largest scaled value (NaN lanes left out)
        for (int i = 0; i < kBlocks; ++i) {
            ctx[i] = pre(i0 + i, w[i]);
#pragma GCC unroll 3
            for (int k = 0; k < M; ++k) {
                const V ys = w[i][k] * V(scale);
                if constexpr (ExactAbove) top = max_lanes(ys, top);
                cbrt_reduce(tab, w[i][k], ys, c[i][k], t[i][k]);
            }
        }
        for (int i = 0; i < kBlocks; ++i)
#pragma GCC unroll 3
            for (int k = 0; k < M; ++k) t[i][k] = cbrt_series<S>(c[i][k], t[i][k]);
        const bool exact = ExactAbove && _mm_movemask_ps(_mm_cmpge_ps(top, _mm_set1_ps(float(N)))) != 0;
        for (int i = 0; i < kBlocks; ++i) {
            if (__builtin_expect(exact, 0))
                for (int k = 0; k < M; ++k) t[i][k] = cbrt_exact_above<N>(w[i][k], V(scale), t[i][k]);
            post(i0 + i, ctx[i], w[i], t[i]);
        }
    }
    return i0;
}

// ---- lane helpers shared by the LUV and Lab forms (scalar float and F4 alike)
inline bool le(float a, float b) { return a <= b; }
inline __m128 le(F4 a, F4 b) { return _mm_cmple_ps(a.v, b.v); }
inline float pick(bool m, float a, float b) { return m ? a : b; }
inline F4 pick(__m128 m, F4 a, F4 b) { return _mm_blendv_ps(b.v, a.v, m); }

// d + 3 where d is 0 (a black pixel), so its reciprocal stays finite.
inline float plus3_if_zero(float d) { return d == 0.f ? d + 3.f : d; }
inline F4 plus3_if_zero(F4 d) {
    return _mm_add_ps(d.v, _mm_and_ps(_mm_cmpeq_ps(d.v, _mm_setzero_ps()), _mm_set1_ps(3.f)));
}

// Linear RGB to XYZ (D65), each row summed left to right.
template <class V>
inline V3<V> luv_lab_xyz(V r, V g, V b) {
    return {(V(0.412453f) * r + V(0.35758f) * g) + V(0.180423f) * b,
            (V(0.212671f) * r + V(0.71516f) * g) + V(0.072169f) * b,
            (V(0.019334f) * r + V(0.119193f) * g) + V(0.950227f) * b};
}

}  // namespace kvr::models
