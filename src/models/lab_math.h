// CIE L*a*b* (D65) from and to linear RGB in single precision, over scalar floats
// and four float lanes alike, so a pixel's result does not depend on its place
// in a row. The forward cube roots come from the 128-pair table and a series; the
// inverse always cubes (no linear segment).
#pragma once

#include "models/cbrt_lanes8.h"

namespace kvr::models::lab {

constexpr float kThreshold = 0.008856f;          // at or below: the linear segments
constexpr float kBucketScale = 127.998046875f;   // 65535 / 512

// Scales of X, Y, Z after the matrix: the float form (1/Xn, none, 1/Zn) and the
// 8-bit input forms (the same with 1/255 folded in).
struct FwdScales {
    float x, y, z;
    bool scaleY;
};
inline constexpr FwdScales kFloatScales = {1.0521265f, 1.f, 0.9184812f, false};
inline constexpr FwdScales k8uScales = {0.0041259914f, 0.003921569f, 0.0036018905f, true};

// Limit1: each normalised value above 1 becomes 1 (the planar float form).
template <const FwdScales& K, bool Limit1, class V>
inline V3<V> normalised(V r, V g, V b) {
    const V3<V> m = luv_lab_xyz(r, g, b);
    V x = m.a * V(K.x), y = m.b, z = m.c * V(K.z);
    if constexpr (K.scaleY) y = y * V(K.y);
    if constexpr (Limit1) {
        x = min_of(V(1.f), x);
        y = min_of(V(1.f), y);
        z = min_of(V(1.f), z);
    }
    return {x, y, z};
}

// L, a, b from the normalised values and their cube roots.
template <class V>
inline V3<V> from_roots(const V3<V>& w, const V3<V>& root) {
    auto f = [](V v, V c) { return pick(le(v, V(kThreshold)), V(7.787f) * v + V(0.13793103f), c); };
    const V fx = f(w.a, root.a), fy = f(w.b, root.b), fz = f(w.c, root.c);
    const V L = pick(le(w.b, V(kThreshold)), V(903.3f) * w.b, V(116.f) * root.b - V(16.f));
    return {L, (fx - fy) * V(500.f), (fy - fz) * V(200.f)};
}

// ExactAbove: values above the table's range take an exact cube root.
template <const Series& S, const FwdScales& K, bool Limit1, bool ExactAbove, class V>
inline V3<V> from_rgb(V r, V g, V b) {
    const V3<V> w = normalised<K, Limit1>(r, g, b);
    auto root = [](V v) {
        V c = cbrt_table<S>(POW_LUV_128, v, kBucketScale);
        if constexpr (ExactAbove) c = cbrt_exact_above<128>(v, V(kBucketScale), c);
        return c;
    };
    return from_roots(w, V3<V>{root(w.a), root(w.b), root(w.c)});
}

// from_rgb on `blocks` blocks of lanes V (F4 or F8: Load(i) gives block i's R,
// G, B, Store(i, L a b) writes it), in chunks of 64 pixels taken in three passes:
// the normalised values with their buckets and reduced arguments, then every
// series, then the results. Each value meets the operations of from_rgb in their
// order, so the bits are those of the blocks; the series, free of table reads and
// of one another, overlap across a chunk. Returns the number of blocks converted
// (whole chunks only).
template <class V, const Series& S, const FwdScales& K, bool Limit1, bool ExactAbove, class Load, class Store>
inline ptrdiff_t from_rgb_chunks(ptrdiff_t blocks, Load load, Store store) {
    constexpr int kBlocks = 64 / int(sizeof(V) / sizeof(float));
    V w[kBlocks][3], c[kBlocks][3], t[kBlocks][3];
    ptrdiff_t i0 = 0;
    for (; i0 + kBlocks <= blocks; i0 += kBlocks) {
        __m128 above = _mm_setzero_ps();
        for (int i = 0; i < kBlocks; ++i) {
            const V3<V> in = load(i0 + i);
            const V3<V> n = normalised<K, Limit1>(in.a, in.b, in.c);
            w[i][0] = n.a;
            w[i][1] = n.b;
            w[i][2] = n.c;
#pragma GCC unroll 3
            for (int k = 0; k < 3; ++k) {
                const V ys = w[i][k] * V(kBucketScale);
                if constexpr (ExactAbove) above = _mm_or_ps(above, mask_at_least(ys, 128.f));
                cbrt_reduce(POW_LUV_128, w[i][k], ys, c[i][k], t[i][k]);
            }
        }
        for (int i = 0; i < kBlocks; ++i)
#pragma GCC unroll 3
            for (int k = 0; k < 3; ++k) t[i][k] = cbrt_series<S>(c[i][k], t[i][k]);
        const bool exact = ExactAbove && _mm_movemask_ps(above) != 0;
        for (int i = 0; i < kBlocks; ++i) {
            V3<V> root{t[i][0], t[i][1], t[i][2]};
            if (__builtin_expect(exact, 0)) {
                const V s(kBucketScale);
                root = {cbrt_exact_above<128>(w[i][0], s, root.a), cbrt_exact_above<128>(w[i][1], s, root.b),
                        cbrt_exact_above<128>(w[i][2], s, root.c)};
            }
            store(i0 + i, from_roots(V3<V>{w[i][0], w[i][1], w[i][2]}, root));
        }
    }
    return i0;
}

// White-point scales of the inverse: float (Xn, 1, Zn) and 8-bit output (x 255).
struct InvScales {
    float x, y, z;
};
inline constexpr InvScales kFloatInv = {0.950456f, 1.f, 1.0887539f};
inline constexpr InvScales k8uInv = {242.366f, 255.f, 277.632f};

template <const InvScales& K, class V>
inline V3<V> to_rgb(V L, V a, V b) {
    const V fy = (L + V(16.f)) * V(0.00862069f);
    const V fx = a * V(0.002f) + fy;
    const V fz = fy - b * V(0.005f);
    const V X = ((fx * fx) * fx) * V(K.x), Y = ((fy * fy) * fy) * V(K.y), Z = ((fz * fz) * fz) * V(K.z);
    return {(V(3.240479f) * X - V(1.53715f) * Y) - V(0.498535f) * Z,
            (V(-0.969256f) * X + V(1.875991f) * Y) + V(0.041556f) * Z,
            (V(0.055648f) * X - V(0.204043f) * Y) + V(1.057311f) * Z};
}

}  // namespace kvr::models::lab
