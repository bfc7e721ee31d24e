// Reference model of the RGB-to-LUV conversions and of the single-precision
// cube root by table and series, written from the documented formulas: single
// precision in the documented order, the table pairs as listed.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <xmmintrin.h>

namespace mluv {

using F3 = std::array<float, 3>;
using C3 = std::array<int, 3>;

// The listed pairs 0..127 of the 129-pair table (pairs 124..127 on the nodes
// (j + 1) / 128 + 0.0001); pairs 0..123 are those of the 128-pair table too.
inline constexpr float kListedC[128] = {
    0.199269f, 0.250533f, 0.286586f, 0.315317f, 0.339593f, 0.36082f, 0.379807f, 0.397064f,
    0.412939f, 0.427678f, 0.441467f, 0.454444f, 0.466719f, 0.478381f, 0.4895f, 0.500136f,
    0.510337f, 0.520147f, 0.529599f, 0.538726f, 0.547554f, 0.556106f, 0.564402f, 0.572462f,
    0.580301f, 0.587933f, 0.595372f, 0.60263f, 0.609718f, 0.616644f, 0.623418f, 0.630048f,
    0.636541f, 0.642904f, 0.649144f, 0.655266f, 0.661276f, 0.667179f, 0.672979f, 0.67868f,
    0.684288f, 0.689805f, 0.695235f, 0.700581f, 0.705848f, 0.711036f, 0.71615f, 0.721193f,
    0.726165f, 0.731071f, 0.735911f, 0.740689f, 0.745405f, 0.750063f, 0.754664f, 0.759209f,
    0.7637f, 0.76814f, 0.772528f, 0.776867f, 0.781159f, 0.785403f, 0.789602f, 0.793757f,
    0.797869f, 0.801939f, 0.805969f, 0.809958f, 0.813908f, 0.817821f, 0.821696f, 0.825535f,
    0.829339f, 0.833108f, 0.836843f, 0.840545f, 0.844215f, 0.847854f, 0.851461f, 0.855038f,
    0.858585f, 0.862104f, 0.865593f, 0.869055f, 0.87249f, 0.875897f, 0.879279f, 0.882634f,
    0.885965f, 0.88927f, 0.892551f, 0.895808f, 0.899042f, 0.902252f, 0.90544f, 0.908605f,
    0.911749f, 0.914871f, 0.917972f, 0.921052f, 0.924111f, 0.927151f, 0.930171f, 0.933171f,
    0.936152f, 0.939114f, 0.942058f, 0.944983f, 0.94789f, 0.95078f, 0.953652f, 0.956507f,
    0.959345f, 0.962166f, 0.964971f, 0.96776f, 0.970532f, 0.973289f, 0.976031f, 0.978757f,
    0.981468f, 0.984164f, 0.986845f, 0.989512f, 0.99216f, 0.994798f, 0.997423f, 1.000033f,
};
inline constexpr float kListedR[128] = {
    126.3804f, 63.59204f, 42.48475f, 31.897442f, 25.534243f, 21.287596f, 18.25206f, 15.974197f,
    14.201807f, 12.783442f, 11.622662f, 10.655139f, 9.836319f, 9.134366f, 8.525928f, 7.993483f,
    7.523632f, 7.105949f, 6.732204f, 6.395809f, 6.091432f, 5.81471f, 5.562037f, 5.330409f,
    5.117302f, 4.920579f, 4.738422f, 4.56927f, 4.411778f, 4.264782f, 4.127265f, 3.99834f,
    3.877225f, 3.763232f, 3.65575f, 3.554238f, 3.45821f, 3.367235f, 3.280924f, 3.198928f,
    3.120929f, 3.046644f, 2.975813f, 2.908201f, 2.843592f, 2.781792f, 2.722621f, 2.665915f,
    2.611523f, 2.559306f, 2.509136f, 2.460895f, 2.414474f, 2.369772f, 2.326696f, 2.285157f,
    2.245076f, 2.206376f, 2.168988f, 2.132846f, 2.097888f, 2.064059f, 2.031302f, 1.99957f,
    1.968813f, 1.938988f, 1.910054f, 1.88197f, 1.8547f, 1.828209f, 1.802464f, 1.777435f,
    1.753091f, 1.729404f, 1.706349f, 1.683901f, 1.662036f, 1.640731f, 1.619966f, 1.59972f,
    1.579973f, 1.560708f, 1.541907f, 1.523554f, 1.505633f, 1.488128f, 1.471025f, 1.454312f,
    1.437973f, 1.421998f, 1.406374f, 1.39109f, 1.376134f, 1.361496f, 1.347166f, 1.333135f,
    1.319393f, 1.305932f, 1.292742f, 1.279817f, 1.267147f, 1.254725f, 1.242545f, 1.230599f,
    1.21888f, 1.207383f, 1.1961f, 1.185027f, 1.174156f, 1.163483f, 1.153003f, 1.142709f,
    1.132598f, 1.122664f, 1.112903f, 1.10331f, 1.093881f, 1.084612f, 1.075498f, 1.066537f,
    1.057723f, 1.049054f, 1.040526f, 1.032136f, 1.023895f, 1.01577f, 1.007772f, 0.9999f,
};// Pairs 124..127 of the 128-pair table from its node rule 512 (j + 1) / 65535 + 0.0001
// (cube root to six decimals, reciprocal to seven digits; pair 127 as listed).
inline constexpr float kTop128C[4] = {0.992165f, 0.994803f, 0.997428f, 1.000038f};
inline constexpr float kTop128R[4] = {1.023880f, 1.015754f, 1.007757f, 0.999885f};

struct Pair {
    float c, r;
};
inline Pair pair128(int j) { return j < 124 ? Pair{kListedC[j], kListedR[j]} : Pair{kTop128C[j - 124], kTop128R[j - 124]}; }
inline Pair pair129(int j) { return j == 128 ? Pair{1.f, 1.f} : Pair{kListedC[j], kListedR[j]}; }

// Series coefficients of (1 + t)^(1/3), signs alternating from + t/3.
inline constexpr float kCoef[8] = {0.333333343f, 0.111111112f, 0.0617283955f, 0.0411522649f,
                                   0.0301783271f, 0.0234720316f, 0.0190011691f, 0.0158343073f};

// 1 + t/3 - t^2/9 + ... through t^n, powers by repeated multiplication, terms
// added left to right.
inline float series(float t, int n, const float* k = kCoef) {
    float s = k[0] * t + 1.f;
    float p = t;
    for (int i = 2; i <= n; ++i) {
        p = p * t;
        const float term = k[i - 1] * p;
        s = (i % 2 == 0) ? s - term : s + term;
    }
    return s;
}

// Cube root of y on table `n128 ? 128-pair : 129-pair`, bucket trunc(y * scale).
// Buckets below 0 take pair 0; at or above the table's end the root is computed
// exactly (rounded from double).
inline float table_root(float y, float scale, bool n128, int terms, const float* k = kCoef) {
    const int n = n128 ? 128 : 129;
    const float p = y * scale;
    if (p >= float(n)) return float(std::cbrt(double(y)));
    const int j = (p >= 0.f) ? int(p) : 0;
    const Pair pr = n128 ? pair128(j) : pair129(j);
    const float t = pr.r * (y - pr.c * pr.c * pr.c);
    return pr.c * series(t, terms, k);
}

inline float est1(float d) {
    const float e = _mm_cvtss_f32(_mm_rcp_ss(_mm_set_ss(d)));
    return (e + e) - (d * e) * e;
}
inline int nearest(float x) { return int(std::lrintf(x)); }  // current rounding mode

inline F3 xyz(float r, float g, float b) {
    const float x = (0.412453f * r + 0.35758f * g) + 0.180423f * b;
    const float y = (0.212671f * r + 0.71516f * g) + 0.072169f * b;
    const float z = (0.019334f * r + 0.119193f * g) + 0.950227f * b;
    return {x, y, z};
}

// u, v from X, Y, Z and L; a zero d gives u' = v' = 0.
inline F3 chroma(F3 m, float L) {
    const float d = (3.f * m[2] + 15.f * m[1]) + m[0];
    float up = 0.f, vp = 0.f;
    if (d != 0.f) {
        const float q = est1(d);
        up = (4.f * m[0]) * q;
        vp = (9.f * m[1]) * q;
    }
    const float l13 = 13.f * L;
    return {L, (up - 0.197839f) * l13, (vp - 0.468342f) * l13};
}

// Float LUV (unit scale): the 129-pair table, series to t^8.
inline F3 luv32f(float r, float g, float b, bool four) {
    const F3 m = xyz(r, g, b);
    const float y = m[1];
    const float L = y <= 0.008856f ? 903.3f * y : table_root(y, four ? 128.f : 127.998047f, false, 8) * 116.f - 16.f;
    return chroma(m, L);
}

// 8-bit LUV: codes x 0.003921569, the 128-pair table, series to t^4. Blocks
// saturate each code to 0..255; single pixels keep its low byte.
inline C3 luv8u(int r, int g, int b, bool block) {
    const float k = 0.003921569f;
    const F3 m = xyz(float(r) * k, float(g) * k, float(b) * k);
    const float y = m[1];
    const float L = y <= 0.008856f ? 903.3f * y : table_root(y, 127.998047f, true, 4) * 116.f - 16.f;
    const F3 o = chroma(m, L);
    const int c[3] = {nearest(o[0] * 2.55f), nearest((o[1] + 134.f) * 0.720339f), nearest((o[2] + 140.f) * 0.97328246f)};
    C3 out;
    for (int i = 0; i < 3; ++i) out[i] = block ? (c[i] < 0 ? 0 : c[i] > 255 ? 255 : c[i]) : (c[i] & 0xFF);
    return out;
}

// 16-bit LUV on unsigned codes. Path: the block, or a single pixel that rounds
// (three-channel 16u, all 16s) or truncates (four-channel 16u).
enum class Path16 { Block, SingleNearest, SingleTrunc };
inline int sat16(int v) { return v < 0 ? 0 : v > 65535 ? 65535 : v; }
inline int trunc_sat16(float x) { return x <= 0.f ? 0 : x >= 65535.f ? 65535 : int(x); }
inline int nearest_sat16(float x) { return x <= 0.f ? 0 : x >= 65535.f ? 65535 : nearest(x); }
inline C3 luv16(int r, int g, int b, Path16 path) {
    const F3 m = xyz(float(r), float(g), float(b));
    const float Y = m[1], yn = Y * 1.52590219e-05f;
    float L;
    if (Y <= 580.378f) {
        L = 903.3f * yn;
    } else {
        const int yi = path == Path16::SingleNearest ? nearest(Y) : int(Y);
        const Pair p = pair129(yi >> 9);
        const float t = p.r * (yn - (p.c * p.c) * p.c);
        L = ((p.c * series(t, 6)) * 116.f) - 16.f;
    }
    const F3 o = chroma(m, L);
    const float l16 = o[0] * 655.35f, u16 = (o[1] + 134.f) * 185.127121f, v16 = (o[2] + 140.f) * 250.133591f + 0.5f;
    switch (path) {
    case Path16::Block: return {trunc_sat16(l16), nearest_sat16(u16), nearest_sat16(v16)};
    case Path16::SingleNearest: return {nearest_sat16(l16), nearest_sat16(u16), nearest_sat16(v16)};
    default: return {trunc_sat16(l16), trunc_sat16(u16), trunc_sat16(v16)};
    }
}

}  // namespace mluv
