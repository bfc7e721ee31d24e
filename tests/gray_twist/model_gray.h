// Reference model of colour to gray and gray to colour, written from the
// documented formulas (integers restated here, nothing taken from src/).
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace mgray {

// Default weights as single-precision constants.
inline const float kW[3] = {0.299f, 0.587f, 0.114f};

// Q15 weight: truncation of coeff * 32768 + 0.5 (in double). Outside the
// documented domain the library saturates weights to +-2^20 and NaN to 0.
inline int64_t q15(float c) {
    double d = double(c) * 32768.0 + 0.5;
    if (std::isnan(d)) return 0;
    if (d > 1048576.0) d = 1048576.0;
    if (d < -1048576.0) d = -1048576.0;
    return int64_t(std::trunc(d));
}

inline int64_t floordiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
inline uint8_t sat8(int64_t v) { return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v); }

// Vector form: (floor(c0*w0/256) + floor(c1*w1/256) + floor(c2*w2/256) + 64) >> 7.
inline uint8_t gray8_vector(const uint8_t* c, const int64_t* w) {
    const int64_t s = floordiv(c[0] * w[0], 256) + floordiv(c[1] * w[1], 256) + floordiv(c[2] * w[2], 256) + 64;
    return sat8(floordiv(s, 128));
}
// Exact form: (c0*w0 + c1*w1 + c2*w2 + 16384) >> 15.
inline uint8_t gray8_exact(const uint8_t* c, const int64_t* w) {
    return sat8(floordiv(c[0] * w[0] + c[1] * w[1] + c[2] * w[2] + 16384, 32768));
}
// Which form pixel x of a row of `width` pixels takes.
inline bool gray8_is_vector(int channels, int x, int width) {
    return x < (channels == 3 ? (width & ~3) : (width & ~7));
}

inline std::vector<uint8_t> gray8_row(const uint8_t* src, int width, int channels, const float* coeffs) {
    int64_t w[3];
    for (int i = 0; i < 3; ++i) w[i] = coeffs ? q15(coeffs[i]) : std::vector<int64_t>{9798, 19235, 3736}[i];
    std::vector<uint8_t> out(width);
    for (int x = 0; x < width; ++x) {
        const uint8_t* p = src + x * channels;
        out[x] = gray8_is_vector(channels, x, width) ? gray8_vector(p, w) : gray8_exact(p, w);
    }
    return out;
}

// 16-bit gray: t = (c0*w0 + c1*w1) + c2*w2 in float, rounded in the current
// rounding mode, saturated to 0..65535 (NaN counts as 0); the signed form
// biases by 32768 before and removes it after.
inline uint16_t round_sat16(float t) {
    if (std::isnan(t)) return 0;
    const double r = std::nearbyint(double(t));  // t is a float: exact in double
    return uint16_t(r < 0 ? 0 : r > 65535 ? 65535 : r);
}
inline float weighted(const float* c, const float* w) {
    const float a = c[0] * w[0];
    const float b = c[1] * w[1];
    const float s = a + b;
    const float d = c[2] * w[2];
    return s + d;
}
inline uint16_t gray16u(const uint16_t* p, const float* w) {
    const float c[3] = {float(p[0]), float(p[1]), float(p[2])};
    return round_sat16(weighted(c, w));
}
inline int16_t gray16s(const int16_t* p, const float* w) {
    const float c[3] = {float(p[0] + 32768), float(p[1] + 32768), float(p[2] + 32768)};
    return int16_t(int32_t(round_sat16(weighted(c, w))) - 32768);
}
inline float gray32f(const float* p, const float* w) { return weighted(p, w); }

// Double gray: (c0*w0 + c1*w1) + c2*w2, except the second pixel of each pair in
// the three-channel form's blocks of 4 and 8, which is (c1*w1 + c2*w2) + c0*w0.
// The blocks start after one pixel peeled when the destination row address is
// 8 or more modulo 16.
inline std::vector<double> gray64_row(const double* src, int width, int channels, const double* w,
                                      uintptr_t dstAddr) {
    const int peel = (dstAddr % 16) >= 8 ? 1 : 0;
    const int n = width - peel;
    const int blockEnd = channels == 3 ? peel + (n / 4) * 4 : 0;
    std::vector<double> out(width);
    for (int x = 0; x < width; ++x) {
        const double* c = src + x * channels;
        const bool second = x >= peel && x < blockEnd && (x - peel) % 2 == 1;
        if (second) {
            const double a = c[1] * w[1], b = c[2] * w[2], s = a + b, d = c[0] * w[0];
            out[x] = s + d;
        } else {
            const double a = c[0] * w[0], b = c[1] * w[1], s = a + b, d = c[2] * w[2];
            out[x] = s + d;
        }
    }
    return out;
}

}  // namespace mgray
