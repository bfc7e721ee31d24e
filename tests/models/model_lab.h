// Reference model of the Lab conversions, written from the documented formulas:
// single precision in the documented order on the 128-pair cube-root table
// (model_luv_fwd.h), and the double-precision forms with a long-double cube root.
#pragma once

#include "model_luv_fwd.h"

namespace mlab {

using mluv::F3;
using mluv::C3;

// Forward scales after the matrix.
struct Scales {
    float x, y, z;
    bool scaleY;
};
inline constexpr Scales kFloat = {1.0521265f, 1.f, 0.9184812f, false};
inline constexpr Scales k8u = {0.0041259914f, 0.003921569f, 0.0036018905f, true};
// Series to t^8 with the float kernels' last coefficients, the 8u16u ones, or to t^4.
inline constexpr float kCoef16[8] = {0.33333334f, 0.11111111f, 0.061728396f, 0.041152265f,
                                     0.030178327f, 0.023472032f, 0.0190012f, 0.0158343f};
enum class Root { T8, T8Lab16, T4 };

inline float root(float x, Root r) {
    switch (r) {
    case Root::T8: return mluv::table_root(x, 127.998046875f, true, 8);
    case Root::T8Lab16: return mluv::table_root(x, 127.998046875f, true, 8, kCoef16);
    default: return mluv::table_root(x, 127.998046875f, true, 4);
    }
}

// L, a, b of R, G, B; limit1 limits each normalised value to at most 1.
inline F3 lab(float r, float g, float b, const Scales& s, Root rt, bool limit1 = false) {
    float X = ((0.412453f * r + 0.35758f * g) + 0.180423f * b) * s.x;
    float Y = (0.212671f * r + 0.71516f * g) + 0.072169f * b;
    if (s.scaleY) Y = Y * s.y;
    float Z = ((0.019334f * r + 0.119193f * g) + 0.950227f * b) * s.z;
    if (limit1) {
        if (X > 1.f) X = 1.f;
        if (Y > 1.f) Y = 1.f;
        if (Z > 1.f) Z = 1.f;
    }
    auto f = [&](float w) { return w > 0.008856f ? root(w, rt) : 7.787f * w + 0.13793103f; };
    const float L = Y > 0.008856f ? 116.f * root(Y, rt) - 16.f : 903.3f * Y;
    const float fx = f(X), fy = f(Y), fz = f(Z);
    return {L, (fx - fy) * 500.f, (fy - fz) * 200.f};
}

inline int sat(int v, int hi) { return v < 0 ? 0 : v > hi ? hi : v; }
inline C3 lab8(int r, int g, int b) {
    const F3 o = lab(float(r), float(g), float(b), k8u, Root::T4);
    return {sat(mluv::nearest(o[0] * 2.55f), 255), sat(mluv::nearest(o[1] + 128.f), 255),
            sat(mluv::nearest(o[2] + 128.f), 255)};
}
inline C3 lab16(int r, int g, int b) {
    const F3 o = lab(float(r), float(g), float(b), k8u, Root::T8Lab16);
    return {sat(mluv::nearest(o[0] * 655.35f), 65535), sat(mluv::nearest((o[1] + 128.f) * 255.f), 65535),
            sat(mluv::nearest((o[2] + 128.f) * 255.f), 65535)};
}

// The inverse: always cubes.
inline F3 rgb(float L, float a, float b, float xs, float ys, float zs) {
    const float fy = (L + 16.f) * 0.00862069f;
    const float fx = a * 0.002f + fy;
    const float fz = fy - b * 0.005f;
    const float X = fx * fx * fx * xs, Y = fy * fy * fy * ys, Z = fz * fz * fz * zs;
    return {(3.240479f * X - 1.53715f * Y) - 0.498535f * Z, (-0.969256f * X + 1.875991f * Y) + 0.041556f * Z,
            (0.055648f * X - 0.204043f * Y) + 1.057311f * Z};
}
inline F3 rgb32(float L, float a, float b) { return rgb(L, a, b, 0.950456f, 1.f, 1.0887539f); }
inline C3 rgb8(float L, float a, float b) {
    const F3 o = rgb(L, a, b, 242.366f, 255.f, 277.632f);
    return {sat(mluv::nearest(o[0]), 255), sat(mluv::nearest(o[1]), 255), sat(mluv::nearest(o[2]), 255)};
}
inline C3 rgb8_of8(int l8, int a8, int b8) { return rgb8(float(l8) * 0.39215687f, float(a8 - 128), float(b8 - 128)); }
inline C3 rgb8_of16(int l16, int a16, int b16) {
    return rgb8(float(l16) * 0.0015259022f, float(a16) * 0.003921569f - 128.f, float(b16) * 0.003921569f - 128.f);
}

// ---- double precision, with the printed double constants
using D3 = std::array<double, 3>;
inline D3 rgb64(double L, double a, double b) {
    const double fy = (L + 16.0) * 0.008620689655172414;
    const double fx = a * 0.002 + fy;
    const double fz = fy - b * 0.005;
    const double X = fx * fx * fx * 0.9504560232162476, Y = fy * fy * fy, Z = fz * fz * fz * 1.0887539386749268;
    return {(3.240478992462158 * X - 1.5371500253677368 * Y) - 0.49853500723838806 * Z,
            (-0.9692559838294983 * X + 1.8759909868240356 * Y) + 0.04155600070953369 * Z,
            (0.05564799904823303 * X - 0.20404300093650818 * Y) + 1.0573110580444336 * Z};
}
// The forward with a long-double cube root: the kernel must come within its
// cube root's last bit of it.
inline D3 lab64(double r, double g, double b) {
    const double t0 = 0.008856000378727913;
    const double Y = (0.21267099678516388 * r + 0.7151600122451782 * g) + 0.0721689984202385 * b;
    const double X = ((0.4124529957771301 * r + 0.3575800061225891 * g) + 0.18042300641536713 * b) * 1.0521265327391165;
    const double Z = ((0.01933399960398674 * r + 0.11919300258159637 * g) + 0.9502270221710205 * b) * 0.9184811767477967;
    auto cr = [&](double w) { return double(cbrtl((long double)(w > t0 ? w : t0))); };
    auto f = [&](double w) { return w <= t0 ? 7.7870001792907715 * w + 0.13793103448275862 : cr(w); };
    const double L = Y <= t0 ? 903.2999877929688 * Y : 116.0 * cr(Y) - 16.0;
    return {L, (f(X) - f(Y)) * 500.0, (f(Y) - f(Z)) * 200.0};
}

}  // namespace mlab
