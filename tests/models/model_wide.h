// Reference models of the 16-bit and float XYZ and YCC conversions, written from
// the documented formulas: single precision in the given order, codes on the
// unsigned 16-bit scale (16s elements plus 32768).
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <xmmintrin.h>

namespace mdlw {

using F3 = std::array<float, 3>;
using C3 = std::array<int, 3>;

inline int trunc_sat(float x) {
    if (!(x > -1.f)) return 0;  // negative (and NaN) results give 0
    if (x >= 65535.f) return 65535;
    return int(x);
}
inline int nearest_sat(float x) {  // in the current rounding mode
    const int v = _mm_cvtss_si32(_mm_set_ss(x));
    return v < 0 ? 0 : v > 65535 ? 65535 : v;
}

// X, Y, Z (and R, G, B of the inverse) in single precision, left to right.
inline F3 xyz(float r, float g, float b) {
    const float x1 = 0.412453f * r, x2 = 0.35758f * g, x3 = 0.180423f * b;
    const float y1 = 0.212671f * r, y2 = 0.71516f * g, y3 = 0.072169f * b;
    const float z1 = 0.019334f * r, z2 = 0.119193f * g, z3 = 0.950227f * b;
    return {(x1 + x2) + x3, (y1 + y2) + y3, (z1 + z2) + z3};
}
inline F3 rgb(float x, float y, float z) {
    return {(3.240479f * x - 1.53715f * y) - 0.498535f * z, (-0.969256f * x + 1.875991f * y) + 0.041556f * z,
            (0.055648f * x - 0.204043f * y) + 1.057311f * z};
}

inline C3 trunc3(F3 v) { return {trunc_sat(v[0]), trunc_sat(v[1]), trunc_sat(v[2])}; }
inline C3 nearest3(F3 v) { return {nearest_sat(v[0]), nearest_sat(v[1]), nearest_sat(v[2])}; }

// 16-bit XYZ, both directions, both paths: truncated and saturated.
inline C3 xyz16(C3 p) { return trunc3(xyz(float(p[0]), float(p[1]), float(p[2]))); }
inline C3 rgb16(C3 p) { return trunc3(rgb(float(p[0]), float(p[1]), float(p[2]))); }

// Float XYZ: Z limited to 0..1, a NaN Z giving 0.
inline F3 xyz32(F3 p) {
    F3 o = xyz(p[0], p[1], p[2]);
    if (!(o[2] > 0.f)) o[2] = 0.f;
    if (!(o[2] < 1.f)) o[2] = 1.f;
    return o;
}
// Float inverses: 0 below 0, else the smaller of 1 and x (NaN stays NaN, -0 stays -0).
inline float lim(float x) {
    if (x < 0.f) return 0.f;
    return 1.f < x ? 1.f : x;
}
inline F3 rgb32(F3 p) {
    const F3 o = rgb(p[0], p[1], p[2]);
    return {lim(o[0]), lim(o[1]), lim(o[2])};
}

// ---- YCC
inline F3 ycc32(F3 p) {
    const float r = p[0], g = p[1], b = p[2];
    const float yp = (0.299f * r + 0.587f * g) + 0.114f * b;
    return {0.7132668f * yp, (b - yp) * 0.4368627f + 0.6117647f, (r - yp) * 0.53192f + 0.5372549f};
}
inline F3 ycc32_rgb(F3 p) {
    const float c1 = (p[1] - 0.6117647f) * 2.2179f, c2 = (p[2] - 0.5372549f) * 1.8215f, yl = 1.3584f * p[0];
    return {lim(yl + c2), lim((yl - 0.194f * c1) - 0.509f * c2), lim(yl + c1)};
}

// 16-bit forward, blocks (16u and 16s alike): the factored form, rounded.
inline C3 ycc16_block(C3 p) {
    const float r = float(p[0]), g = float(p[1]), b = float(p[2]);
    const float yp = (0.299f * r + 0.587f * g) + 0.114f * b;
    return nearest3({0.7132668f * yp, (b - yp) * 0.4368627f + 40092.f, (r - yp) * 0.5319216f + 35209.f});
}
// 16u forward, single pixels: expanded coefficients with half-up offsets, truncated.
inline C3 ycc16u_pixel(C3 p) {
    const float r = float(p[0]), g = float(p[1]), b = float(p[2]);
    return trunc3({((0.213267f * r + 0.49999f) + 0.418688f * g) + 0.0813124f * b,
                   ((-0.130621f * r + 40092.5f) - 0.256437f * g) + 0.387058f * b,
                   ((0.372876f * r + 35209.5f) - 0.312237f * g) - 0.0606389f * b});
}
// 16s forward, single pixels: the factored form with half-up offsets, truncated.
inline C3 ycc16s_pixel(C3 p) {
    const float r = float(p[0]), g = float(p[1]), b = float(p[2]);
    const float yp = (0.299f * r + 0.587f * g) + 0.114f * b;
    return trunc3({0.7132668f * yp + 0.49999f, (b - yp) * 0.4368627f + 40092.5f, (r - yp) * 0.5319216f + 35209.5f});
}
// 16-bit inverse, the factored form (16u blocks rounded; 16s both paths truncated).
inline F3 ycc16_rgb_f(C3 p) {
    const float yl = 1.3584f * float(p[0]), c1 = (float(p[1]) - 40092.f) * 2.2179f,
                c2 = (float(p[2]) - 35209.f) * 1.8215f;
    return {yl + c2, (yl - 0.194f * c1) - 0.509f * c2, yl + c1};
}
inline C3 ycc16u_rgb_block(C3 p) { return nearest3(ycc16_rgb_f(p)); }
inline C3 ycc16s_rgb(C3 p) { return trunc3(ycc16_rgb_f(p)); }
// 16u inverse, single pixels: 0.49999 added, chroma products folded, truncated.
inline C3 ycc16u_rgb_pixel(C3 p) {
    const float yh = 1.3584f * float(p[0]) + 0.49999f, c1 = float(p[1] - 40092), c2 = float(p[2] - 35209);
    return trunc3({1.8215f * c2 + yh, (yh - 0.4302726f * c1) - 0.9271435f * c2, yh + 2.2179f * c1});
}

}  // namespace mdlw
