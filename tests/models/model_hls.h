// Reference models of the HLS conversions, one pixel at a time, written from
// the documented steps. Where a path divides with the processor's reciprocal
// estimate the model calls the estimate instruction itself: the four-lane form
// for vector blocks, the one-lane form for single pixels.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <smmintrin.h>

namespace mhls {

using C3 = std::array<int, 3>;
using F3 = std::array<float, 3>;

inline float rcp_one(float x) { return _mm_cvtss_f32(_mm_rcp_ss(_mm_set_ss(x))); }
inline float rcp_four(float x) { return _mm_cvtss_f32(_mm_rcp_ps(_mm_set1_ps(x))); }
inline float newton(float x, float r) { return (r + r) - (x * r) * r; }
inline int nearest(float x) { return _mm_cvtss_si32(_mm_set_ss(x)); }
inline int trunc(float x) { return _mm_cvttss_si32(_mm_set_ss(x)); }
inline int sat(int v, int hi) { return v < 0 ? 0 : v > hi ? hi : v; }

// The two integer scales: 8-bit and 16-bit (16s is the 16u code minus 32768).
struct Scale {
    float half, base, full, toCode, toDeg, toUnit;
};
inline constexpr Scale s8{127.5f, 510.f, 255.f, 0.708333313f, 1.41176474f, 0.00392156886f};
inline constexpr Scale s16{32767.5f, 131070.f, 65535.f, 182.041672f, 0.00549324788f, 1.52590219e-05f};

// How one path of an RGB-to-HLS conversion evaluates.
struct FwdPath {
    bool refined;   // est1 instead of est
    bool vector;    // the four-lane estimate (blocks)
    bool round;     // round to nearest, else truncate
    int hueForm;    // 0: n (r 60) + o; 1: (n 60) r + o; 2: o + r (n 60)
    int sForm;      // 0: (r e) d full -> (r d) full; 1: (d r) full
    bool saturate;  // saturate to the type's range, else keep the low bits
};

// RGB to HLS: (R, G, B) codes to (H, L, S) codes on the unsigned scale.
inline C3 rgb_hls(C3 p, const Scale& k, const FwdPath& path) {
    const int full = int(k.full);
    auto est = [&](float x) {
        const float r = path.vector ? rcp_four(x) : rcp_one(x);
        return path.refined ? newton(x, r) : r;
    };
    auto conv = [&](float x) {
        const int v = path.round ? nearest(x) : trunc(x);
        return path.saturate ? sat(v, full) : (v & full);
    };
    const float R = float(p[0]), G = float(p[1]), B = float(p[2]);
    const float mx = std::max({R, G, B}), mn = std::min({R, G, B});
    const float d = mx - mn, s = mn + mx, lf = 0.5f * s;
    const int L = conv(lf);
    if (d == 0.f) return {0, L, 0};
    const float e = lf <= k.half ? s : k.base - s;
    const float S = path.sForm == 0 ? (est(e) * d) * k.full : (d * est(e)) * k.full;
    float n, o;
    if (p[0] == int(mx)) n = G - B, o = 0.f;
    else if (p[1] == int(mx)) n = B - R, o = 120.f;
    else n = R - G, o = 240.f;
    const float r = est(d);
    float h = path.hueForm == 0 ? n * (r * 60.f) + o : path.hueForm == 1 ? (n * 60.f) * r + o : o + r * (n * 60.f);
    if (h < 0.f) h += 360.f;
    return {conv(h * k.toCode), L, conv(S)};
}

// 8u through the model frame: blocks unrefined and rounded; single pixels
// refined, truncated with three channels and rounded with four.
inline C3 rgb_hls8(C3 p, bool block, int ch) {
    if (block) return rgb_hls(p, s8, {false, true, true, 0, 0, true});
    return rgb_hls(p, s8, {true, false, ch == 4, 1, 1, false});
}
// 16-bit: refined in both; blocks rounded and saturated, single pixels truncated.
inline C3 rgb_hls16(C3 p, bool block) {
    if (block) return rgb_hls(p, s16, {true, true, true, 0, 0, true});
    return rgb_hls(p, s16, {true, false, false, 1, 1, false});
}
// The BGR forms (planar, and four-channel interleaved): truncated in both paths;
// p is given as (R, G, B).
inline C3 bgr_hls8(C3 p, bool block) {
    if (block) return rgb_hls(p, s8, {false, true, false, 2, 0, true});
    return rgb_hls(p, s8, {true, false, false, 1, 1, false});
}

// HLS to RGB in one pixel from hue in degrees and L, S in 0..1.
// m2High: 0 L + (S - L S), 1 (L + S) - S L; m2Low: 0 L + L S, 1 (S + 1) L;
// ramp: 0 ((x dm) / 60 as a product), 1 ((x k) dm), 2 (dm x) / 60 exactly.
struct InvForm {
    int m2Low, m2High, ramp;
};
inline F3 hls_rgb_unit(float h, float L, float S, const InvForm& f) {
    const float m2 = L <= 0.5f ? (f.m2Low == 0 ? L + L * S : (S + 1.f) * L)
                               : (f.m2High == 0 ? L + (S - L * S) : (L + S) - S * L);
    const float m1 = (L + L) - m2, dm = m2 - m1;
    auto ramp = [&](float x) {
        if (f.ramp == 0) return ((x * dm) * 0.0166666675f) + m1;
        if (f.ramp == 1) return ((x * 0.0166666675f) * dm) + m1;
        return ((dm * x) / 60.f) + m1;
    };
    auto value = [&](float x) {
        if (x < 60.f) return ramp(x);
        if (x < 180.f) return m2;
        if (x < 240.f) return ramp(240.f - x);
        return m1;
    };
    float hr = h + 120.f, hb = h - 120.f;
    if (hr > 360.f) hr -= 360.f;
    if (hb < 0.f) hb += 360.f;
    return {value(hr), value(h), value(hb)};
}

// 8u through the model frame: blocks scale by constants and round; single
// pixels divide exactly and truncate (S = 0 gives L).
inline C3 hls_rgb8(C3 p, bool block) {
    if (block) {
        const F3 v = hls_rgb_unit(p[0] * s8.toDeg, p[1] * s8.toUnit, p[2] * s8.toUnit, {0, 0, 0});
        return {sat(nearest(v[0] * 255.f), 255), sat(nearest(v[1] * 255.f), 255), sat(nearest(v[2] * 255.f), 255)};
    }
    if (p[2] == 0) return {p[1], p[1], p[1]};
    const F3 v = hls_rgb_unit((float(p[0]) * 360.f) / 255.f, float(p[1]) / 255.f, float(p[2]) / 255.f, {1, 1, 2});
    return {sat(trunc(v[0] * 255.f), 255), sat(trunc(v[1] * 255.f), 255), sat(trunc(v[2] * 255.f), 255)};
}
// 16-bit: both round; single pixels with (L + S) - L S and ((x k) dm), S = 0 gives L.
inline C3 hls_rgb16(C3 p, bool block) {
    if (!block && p[2] == 0) return {p[1], p[1], p[1]};
    const F3 v = hls_rgb_unit(p[0] * s16.toDeg, p[1] * s16.toUnit, p[2] * s16.toUnit, block ? InvForm{0, 0, 0} : InvForm{0, 1, 1});
    return {sat(nearest(v[0] * 65535.f), 65535), sat(nearest(v[1] * 65535.f), 65535), sat(nearest(v[2] * 65535.f), 65535)};
}
// The BGR forms: one arithmetic, truncated; result as (R, G, B).
inline C3 hls_bgr8(C3 p) {
    if (p[2] == 0) return {p[1], p[1], p[1]};
    const F3 v = hls_rgb_unit(p[0] * 1.4117647f, p[1] * 0.003921569f, p[2] * 0.003921569f, {0, 1, 1});
    return {sat(trunc(v[0] * 255.f), 255), sat(trunc(v[1] * 255.f), 255), sat(trunc(v[2] * 255.f), 255)};
}

// ---- float
inline F3 rgb_hls32(F3 p) {
    const float R = p[0], G = p[1], B = p[2];
    // max(a, b) = a > b ? a : b, min(a, b) = a < b ? a : b (these decide where a NaN goes)
    auto mx2 = [](float a, float b) { return a > b ? a : b; };
    auto mn2 = [](float a, float b) { return a < b ? a : b; };
    const float mx = mx2(mx2(R, G), B), mn = mn2(mn2(G, R), B);
    const float d = mx - mn, s = mn + mx, L = 0.5f * s;
    if (d <= 1.1920929e-7f) return {0.f, L, 0.f};
    const float S = L <= 0.5f ? d / s : d / (2.f - s);
    float hue;
    if (R == mx) hue = ((G - B) * 60.f) / d;
    else if (G == mx) hue = 120.f + ((B - R) * 60.f) / d;
    else hue = ((R - G) * 60.f) / d + 240.f;
    if (hue < 0.f) hue += 360.f;
    return {hue / 360.f, L, S};
}
inline F3 hls_rgb32(F3 p, bool block) {
    if (p[2] == 0.f) return {p[1], p[1], p[1]};
    return hls_rgb_unit(p[0] * 360.f, p[1], p[2], block ? InvForm{0, 1, 1} : InvForm{1, 1, 2});
}

// The textbook model in double precision (hue in turns).
inline std::array<double, 3> rgb_hls_textbook(double R, double G, double B) {
    const double mx = std::max({R, G, B}), mn = std::min({R, G, B}), d = mx - mn, L = (mx + mn) / 2;
    if (d == 0) return {0, L, 0};
    const double S = L <= 0.5 ? d / (mx + mn) : d / (2 - mx - mn);
    double h = R == mx ? (G - B) / d : G == mx ? 2 + (B - R) / d : 4 + (R - G) / d;
    h *= 60;
    if (h < 0) h += 360;
    return {h / 360, L, S};
}

}  // namespace mhls
