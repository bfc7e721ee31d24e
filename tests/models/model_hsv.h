// Reference models of the HSV conversions, written from the documented steps.
// The 8-bit forward conversion divides with the processor's reciprocal
// estimate: the model calls the estimate instructions themselves (the
// four-lane form for blocks, the one-lane form for single pixels).
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <smmintrin.h>

namespace mdlh {

using C3 = std::array<int, 3>;

inline float rcp_one(float x) { return _mm_cvtss_f32(_mm_rcp_ss(_mm_set_ss(x))); }
inline float rcp_four(float x) { return _mm_cvtss_f32(_mm_rcp_ps(_mm_set1_ps(x))); }
inline int nearest(float x) { return _mm_cvtss_si32(_mm_set_ss(x)); }
inline int trunc(float x) { return _mm_cvttss_si32(_mm_set_ss(x)); }

// RGB to HSV, 8u. block: the four-lane estimate and the block tie rule.
inline C3 rgb_hsv8(C3 p, bool block) {
    const int V = std::max(p[0], std::max(p[1], p[2])), mn = std::min(p[0], std::min(p[1], p[2]));
    if (V == 0 || V == mn) return {0, 0, V};
    const float R = float(p[0]), G = float(p[1]), B = float(p[2]), v = float(V), d = float(V - mn);
    const auto rcp = block ? rcp_four : rcp_one;
    const int S = nearest(rcp(v) * d * 255.f);
    const float r = rcp(d);
    const float aR = (v - R) * r, aG = (v - G) * r, aB = (v - B) * r;
    const float hR = aB - aG, hG = aR - aB + 2.f, hB = aG - aR + 4.f;
    float h;
    if (block) h = (p[0] == V && p[2] < V) ? hR : (p[1] == V && p[0] < V) ? hG : hB;
    else h = p[2] == V ? hB : p[1] == V ? hG : hR;
    float x = h * 42.5f;
    if (x < 0.f) x += 255.f;
    const int H = nearest(x);
    if (block) return {std::clamp(H, 0, 255), std::clamp(S, 0, 255), V};
    return {H & 255, S & 255, V};
}

// HSV to RGB on a scale whose full turn is `full`: 8u (255) or 16u (65535).
inline C3 hsv_rgb(C3 p, int full) {
    const int Hc = p[0], Sc = p[1], Vc = p[2];
    if (Sc == 0) return {Vc, Vc, Vc};
    const int H = Hc == full ? 0 : Hc;
    const float h = (float(H) * 0.016666668f) * (full == 255 ? 1.4117647f : 0.005493248f);
    const int i = trunc(h);
    const float f = h - float(i);
    const float s = float(Sc) * (full == 255 ? 0.003921569f : 1.5259022e-5f);
    const float V = float(Vc), vs = V * s, pf = V - vs, q = V - f * vs, t = pf + f * vs;
    const int P = nearest(pf), Q = nearest(q), T = nearest(t);
    switch (i) {
    case 0: return {Vc, T, P};
    case 1: return {Q, Vc, P};
    case 2: return {P, Vc, T};
    case 3: return {P, Q, Vc};
    case 4: return {T, P, Vc};
    case 5: return {Vc, P, Q};
    }
    return {-1, -1, -1};
}

// RGB to HSV, 16u: one form for every pixel, true divisions.
inline C3 rgb_hsv16(C3 p) {
    const int R = p[0], G = p[1], B = p[2];
    const int V = std::max(R, std::max(G, B)), mn = std::min(R, std::min(G, B)), d = V - mn;
    if (V == 0 || d == 0) return {0, 0, V};
    const float q = 1.0f / float(d);
    const int S = trunc((float(d) / float(V)) * 65535.f + 0.5f);
    const float a = float(V - R) * q, b = float(V - G) * q, c = float(V - B) * q;
    float h;
    if (B == V) h = (4.f - a) + b;
    else if (G == V) h = (a + 2.f) - c;
    else h = c - b;
    if (h + 1.1920929e-07f < 0.f) h = 6.f + h;
    return {trunc((h * 65535.f) / 6.f + 0.5f), S, V};
}

}  // namespace mdlh
