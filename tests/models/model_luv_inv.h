// Reference model of the LUV-to-RGB conversions, one pixel at a time, written
// from the documented block and single-pixel arithmetic. Block reciprocals come
// from the processor's four-lane estimate instruction, as in the blocks.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <smmintrin.h>

namespace mluv {

inline float rcp_four(float x) { return _mm_cvtss_f32(_mm_rcp_ps(_mm_set1_ps(x))); }

// One form of the conversion.
struct Form {
    float full;     // 1 (float), 255, 65535
    bool refine;    // block reciprocals refined by one Newton step
    int raise;      // block black rule: 0 L code + 9e-5 before scaling, 1 after, 2 float L <= 9e-5
    int blockConv;  // 0 float clamp, 1 nearest, 2 truncate
    float guard;    // single-pixel guard on |v'| (0: none)
};
inline constexpr Form kFloat{1.f, true, 2, 0, 1.1920929e-7f};
inline constexpr Form k8c3{255.f, false, 0, 1, 0.f};
inline constexpr Form k8c4{255.f, false, 1, 2, 0.f};
inline constexpr Form k16{65535.f, true, 0, 2, 1.1920929e-5f};

// Result: float values, or integer codes on the unsigned scale; raw holds the
// sums before the integer conversion (to see where they leave the 32-bit range).
struct Out {
    std::array<float, 3> f;
    std::array<int, 3> code;
    std::array<double, 3> raw;
};

inline int limit(double x, int top) {
    if (!(x >= 0)) return 0;
    if (x >= double(top) + 1) return top;
    return int(x);
}
inline float clamp01(float x) { return x < 0.f ? 0.f : (x > 1.f ? 1.f : x); }

// Three matrix rows, as (a X + b Y) + c Z.
inline float row(float a, float b, float c, float X, float Y, float Z) { return (a * X + b * Y) + c * Z; }

inline Out single(const Form& f, float l, float u, float v) {
    Out o{};
    const bool integer = f.full != 1.f;
    float L = l, U = u, V = v;
    if (integer) {
        if (l == 0.f) return o;  // black
        L = (l * 100.f) / f.full, U = (u * 354.f) / f.full - 134.f, V = (v * 262.f) / f.full - 140.f;
    } else if (L < 9e-5f) {
        return o;
    }
    float Y;
    if (L >= 7.9996247f) {
        const float t = (16.f + L) / 116.f;
        Y = (t * t) * t;
    } else {
        Y = L / 903.3f;
    }
    Y = Y * f.full;
    const float un = integer ? 0.19783941f : 0.197839f, vn = integer ? 0.4683422f : 0.468342f;
    const float up = U / (13.f * L) + un;
    float vp = V / (13.f * L) + vn;
    if (std::fabs(vp) < f.guard) vp += 9e-5f;
    const float q = Y / vp;
    const float X = (up * 2.25f) * q, Z = ((3.f * q) - (5.f * Y)) - X / 3.f;
    const float R = row(3.240479f, -1.53715f, -0.498535f, X, Y, Z);
    const float G = row(-0.969256f, 1.875991f, 0.041556f, X, Y, Z);
    if (!integer) {
        // below 0 gives 0, else at most 1; a NaN stays NaN
        o.f = {clamp01(R), clamp01(G), clamp01(row(0.055648f, -0.204043f, 1.057311f, X, Y, Z))};
        return o;
    }
    const double B = (double(0.055648f * X - 0.204043f * Y) + 0.5) + double(1.057311f * Z);
    o.raw = {R + 0.5f, G + 0.5f, B};
    const int top = int(f.full);
    o.code = {limit(R + 0.5f, top), limit(G + 0.5f, top), limit(B, top)};
    return o;
}

inline Out block(const Form& f, float l, float u, float v) {
    Out o{};
    float L, U = u, V = v;
    if (f.full == 1.f) {
        L = l <= 9e-5f ? l + 9e-5f : l;
    } else {
        const float kl = f.full == 255.f ? 0.39215687f : 0.0015259022f;
        const float ku = f.full == 255.f ? 1.3882353f : 0.0054016938f;
        const float kv = f.full == 255.f ? 1.027451f : 0.0039978637f;
        if (f.raise == 0) L = (l == 0.f ? l + 9e-5f : l) * kl;
        else L = l * kl + (l == 0.f ? 9e-5f : 0.f);
        U = u * ku - 134.f, V = v * kv - 140.f;
    }
    float Y;
    if (L <= 7.9996247f) {
        Y = L * 0.001107052f;
    } else {
        const float t = (L + 16.f) * 0.00862069f;
        Y = (t * t) * t;
    }
    Y = Y * f.full;
    auto rcp = [&](float x) {
        const float r = rcp_four(x);
        return f.refine ? (r + r) - (x * r) * r : r;
    };
    const float e = rcp(13.f * L);
    const float up = U * e + 0.197839f;
    float vp = V * e + 0.468342f;
    if (std::fabs(vp) <= 1.1920929e-5f) vp += 9e-5f;
    const float q = Y * rcp(vp);
    const float X = up * (2.25f * q), Z = ((3.f * q) - (5.f * Y)) - 0.33333334f * X;
    const std::array<float, 3> s = {row(3.240479f, -1.53715f, -0.498535f, X, Y, Z),
                                    row(-0.969256f, 1.875991f, 0.041556f, X, Y, Z),
                                    row(0.055648f, -0.204043f, 1.057311f, X, Y, Z)};
    for (int c = 0; c < 3; ++c) {
        o.raw[c] = s[c];
        if (f.blockConv == 0) {
            o.f[c] = clamp01(s[c]);
        } else if (std::isnan(s[c])) {
            o.code[c] = 0;
        } else {
            // saturated to 0..top; a value beyond the 32-bit range saturates too
            const int top = int(f.full);
            const float c01 = s[c] < 0.f ? 0.f : (s[c] > float(top) ? float(top) : s[c]);
            o.code[c] = f.blockConv == 1 ? _mm_cvtss_si32(_mm_set_ss(c01)) : int(c01);
        }
    }
    return o;
}

// The textbook inverse in double precision (linear RGB, unclamped).
inline std::array<double, 3> textbook(double L, double u, double v) {
    if (L <= 0) return {0, 0, 0};
    const double Y = L > 8 ? std::pow((L + 16) / 116, 3) : L / 903.3;
    const double up = u / (13 * L) + 0.197839, vp = v / (13 * L) + 0.468342;
    const double X = 9 * up * Y / (4 * vp), Z = (12 - 3 * up - 20 * vp) * Y / (4 * vp);
    return {3.240479 * X - 1.53715 * Y - 0.498535 * Z, -0.969256 * X + 1.875991 * Y + 0.041556 * Z,
            0.055648 * X - 0.204043 * Y + 1.057311 * Z};
}

}  // namespace mluv
