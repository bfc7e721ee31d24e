// Planar Lab in single and double precision, and the exports with 64-bit sizes
// and steps that walk their rows (the short forms widen their arguments and run
// those).
#include "models/cbrt53.h"
#include "models/cbrt_lanes8.h"
#include "models/kernels_lab.h"
#include "models/lab_math.h"

using namespace kvr;
using namespace kvr::models;

namespace {

// ---- double lanes
inline bool le(double a, double b) { return a <= b; }
// Yields a mask per lane, all ones where true. A NaN compares false, as in the scalar form.
inline __m128d le(D2 a, D2 b) { return _mm_cmple_pd(a.v, b.v); }
inline double pick(bool m, double a, double b) { return m ? a : b; }
// The blend takes its second operand where the mask is set, so b goes first to give the same
// meaning as m ? a : b.
inline D2 pick(__m128d m, D2 a, D2 b) { return _mm_blendv_pd(b.v, a.v, m); }
inline double at_least(double w, double t) { return w > t ? w : t; }
// Operand order matters: the maximum returns its second operand when either is NaN, so a NaN w
// gives t, just as the scalar comparison does.
inline D2 at_least(D2 w, D2 t) { return _mm_max_pd(w.v, t.v); }
inline double cube_root(double x) { return cbrt53(x); }
inline D2 cube_root(D2 x) { return q4__my_cbrt53_pd(x.v); }

// The single-precision constants widened to double, except the exact ones.
constexpr double kT0 = double(0.008856f);

template <class V>
inline V3<V> lab_from_rgb64(V r, V g, V b) {
    // Y needs no white-point factor because its weights sum to 1, while X and Z are divided by
    // 0.950456 and 1.0887539 through the trailing constants.
    const V y = (V(double(0.212671f)) * r + V(double(0.71516f)) * g) + V(double(0.072169f)) * b;
    const V x = ((V(double(0.412453f)) * r + V(double(0.35758f)) * g) + V(double(0.180423f)) * b) * V(1.0521265327391165);
    const V z = ((V(double(0.019334f)) * r + V(double(0.119193f)) * g) + V(double(0.950227f)) * b) * V(0.9184811767477967);
    // All three roots are computed whatever the branch, since lanes cannot skip work. Raising the
    // argument to the threshold keeps zero and negative values out of cube_root; pick then drops
    // the roots of values at or below it.
    const V cx = cube_root(at_least(x, V(kT0))), cy = cube_root(at_least(y, V(kT0))), cz = cube_root(at_least(z, V(kT0)));
    auto f = [](V w, V c) { return pick(le(w, V(kT0)), V(double(7.787f)) * w + V(0.13793103448275862), c); };
    const V fx = f(x, cx), fy = f(y, cy), fz = f(z, cz);
    // White has y = 1 and gives 116 - 16 = 100; black takes the linear branch and gives 0. Nothing
    // limits y, so y = 8 gives 116 * 2 - 16 = 216.
    const V L = pick(le(y, V(kT0)), V(double(903.3f)) * y, V(116.0) * cy - V(16.0));
    return {L, (fx - fy) * V(500.0), (fy - fz) * V(200.0)};
}

template <class V>
inline V3<V> lab_to_rgb64(V L, V a, V b) {
    // The factor is 1/116, so L = 100 gives fy = 1. The cubes below apply at every L, as in the
    // single-precision inverse.
    const V fy = (L + V(16.0)) * V(0.008620689655172414);
    const V fx = a * V(0.002) + fy;
    const V fz = fy - b * V(0.005);
    const V X = ((fx * fx) * fx) * V(double(0.950456f)), Y = (fy * fy) * fy, Z = ((fz * fz) * fz) * V(double(1.0887539f));
    return {(V(double(3.240479f)) * X - V(double(1.53715f)) * Y) - V(double(0.498535f)) * Z,
            (V(double(-0.969256f)) * X + V(double(1.875991f)) * Y) + V(double(0.041556f)) * Z,
            (V(double(0.055648f)) * X - V(double(0.204043f)) * Y) + V(double(1.057311f)) * Z};
}

// ---- planar rows: blocks of four floats or two doubles per plane (unaligned),
// then single pixels through the same template.
inline F4 ldv(const float* p) { return _mm_loadu_ps(p); }
inline D2 ldv(const double* p) { return _mm_loadu_pd(p); }
inline void stv(float* p, F4 v) { _mm_storeu_ps(p, v.v); }
inline void stv(double* p, D2 v) { _mm_storeu_pd(p, v.v); }

// f is called with lanes and with plain T, so it must be generic. Each step loads all three planes
// before it stores, so a destination plane may coincide exactly with a source plane. Width is
// 64-bit because a collapsed image arrives as one row of width * height pixels.
template <class T, class F>
[[gnu::flatten]] inline void planar_row(const T* const src[3], T* const dst[3], int64_t width, F f) {
    constexpr int64_t n = 16 / sizeof(T);
    const T *s0 = src[0], *s1 = src[1], *s2 = src[2];
    T *d0 = dst[0], *d1 = dst[1], *d2 = dst[2];
    int64_t x = 0;
    if constexpr (sizeof(T) == 4) {  // eight floats a step: two four-lane halves side by side
        auto ld8 = [](const float* p) { return F8(ldv(p), ldv(p + 4)); };
        auto st8 = [](float* p, const F8& v) {
            stv(p, v.lo);
            stv(p + 4, v.hi);
        };
        for (; x + 8 <= width; x += 8) {
            const V3<F8> o = f(ld8(s0 + x), ld8(s1 + x), ld8(s2 + x));
            st8(d0 + x, o.a);
            st8(d1 + x, o.b);
            st8(d2 + x, o.c);
        }
    }
    // For floats this runs at most once, after the eight-wide loop: width 15 splits into 8, 4 and
    // 3 single pixels. Doubles start here, two at a time.
    for (; x + n <= width; x += n) {
        const auto o = f(ldv(s0 + x), ldv(s1 + x), ldv(s2 + x));
        stv(d0 + x, o.a);
        stv(d1 + x, o.b);
        stv(d2 + x, o.c);
    }
    for (; x < width; ++x) {
        const V3<T> o = f(ld(s0 + x), ld(s1 + x), ld(s2 + x));
        st(d0 + x, o.a);
        st(d1 + x, o.b);
        st(d2 + x, o.c);
    }
}

}  // namespace

KVR_IMPL void q4_innerRGBToLab_32f_P3R(const float* const src[3], float* const dst[3], int64_t width) {
    const float *s0 = src[0], *s1 = src[1], *s2 = src[2];
    float *d0 = dst[0], *d1 = dst[1], *d2 = dst[2];
    // Limit1 caps the normalised values at 1, which is why the exact root for larger values is
    // left off; L therefore stays at or below 100.
    const ptrdiff_t done = 4 * lab::from_rgb_chunks<F4, kSeries8, lab::kFloatScales, true, false>(
                                   width / 4,
                                   [=](ptrdiff_t i) { return V3<F4>{ldv(s0 + 4 * i), ldv(s1 + 4 * i), ldv(s2 + 4 * i)}; },
                                   [=](ptrdiff_t i, const V3<F4>& o) {
                                       stv(d0 + 4 * i, o.a);
                                       stv(d1 + 4 * i, o.b);
                                       stv(d2 + 4 * i, o.c);
                                   });
    // planar_row indexes from zero, so it gets fresh plane pointers moved past the converted
    // pixels. The caller's arrays stay as they were.
    const float* const rs[3] = {s0 + done, s1 + done, s2 + done};
    float* const rd[3] = {d0 + done, d1 + done, d2 + done};
    // Must use the same template arguments as the chunk call, so that the remainder computes
    // alike.
    planar_row(rs, rd, width - done, [](auto r, auto g, auto b) {
        return lab::from_rgb<kSeries8, lab::kFloatScales, true, false>(r, g, b);
    });
}
KVR_IMPL void q4_innerLabToRGB_32f_P3R(const float* const src[3], float* const dst[3], int64_t width) {
    // The results are not clamped: Lab values outside the RGB gamut can give components below 0 or
    // above 1.
    planar_row(src, dst, width, [](auto l, auto a, auto b) { return lab::to_rgb<lab::kFloatInv>(l, a, b); });
}
KVR_IMPL void q4_innerRGBToLab_64f_P3R(const double* const src[3], double* const dst[3], int64_t width) {
    // Unlike the single-precision form, this one does not cap the normalised values at 1.
    planar_row(src, dst, width, [](auto r, auto g, auto b) { return lab_from_rgb64(r, g, b); });
}
KVR_IMPL void q4_innerLabToRGB_64f_P3R(const double* const src[3], double* const dst[3], int64_t width) {
    planar_row(src, dst, width, [](auto l, auto a, auto b) { return lab_to_rgb64(l, a, b); });
}

