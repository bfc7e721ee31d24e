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

// from_rgb on `blocks` blocks of lanes V (F4 or F8; Load(i) gives block i's R, G,
// B, Store(i, L a b) writes it) through cbrt_chunks: whole chunks only, returns
// the number of blocks converted.
struct NoContext {};
template <class V, const Series& S, const FwdScales& K, bool Limit1, bool ExactAbove, class Load, class Store>
inline ptrdiff_t from_rgb_chunks(ptrdiff_t blocks, Load load, Store store) {
    return cbrt_chunks<V, 3, S, 128, ExactAbove>(
        POW_LUV_128, kBucketScale, blocks,
        [&](ptrdiff_t i, V (&w)[3]) {
            const V3<V> in = load(i);
            const V3<V> n = normalised<K, Limit1>(in.a, in.b, in.c);
            w[0] = n.a;
            w[1] = n.b;
            w[2] = n.c;
            return NoContext{};
        },
        [&](ptrdiff_t i, NoContext, const V (&w)[3], const V (&root)[3]) {
            store(i, from_roots(V3<V>{w[0], w[1], w[2]}, V3<V>{root[0], root[1], root[2]}));
        });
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
