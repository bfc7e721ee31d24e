// Reference model of the v210 conversions: the word layout of a six-pixel group,
// the single-precision BT.709 inverse with luma unscaled, rounding to nearest with
// ties to even, and the 5-6-5 packing (each value limited to 0..1023 first).
#pragma once

#include <cmath>
#include <cstdint>

namespace mv210 {

// Field k (0: bits 0..9, 1: bits 10..19, 2: bits 20..29) of a word.
inline int field(uint32_t w, int k) { return int((w >> (10 * k)) & 0x3ff); }

struct Pixel {
    int y, cb, cr;
};

// Pixel i (0..5) of the group g[0..3].
inline Pixel pixel(const uint32_t* g, int i) {
    switch (i) {
    case 0: return {field(g[0], 1), field(g[0], 0), field(g[0], 2)};
    case 1: return {field(g[1], 0), field(g[0], 0), field(g[0], 2)};
    case 2: return {field(g[1], 2), field(g[1], 1), field(g[2], 0)};
    case 3: return {field(g[2], 1), field(g[1], 1), field(g[2], 0)};
    case 4: return {field(g[3], 0), field(g[2], 2), field(g[3], 1)};
    default: return {field(g[3], 2), field(g[2], 2), field(g[3], 1)};
    }
}

// Words of the group that a row's last n pixels (1..5) may read.
inline int tail_words(int n, bool gray) {
    static const int colour[6] = {0, 1, 2, 3, 3, 4}, grey[6] = {0, 1, 2, 2, 3, 4};
    return gray ? grey[n] : colour[n];
}

// Nearest integer, ties to even, independent of the rounding mode.
inline int round_even(float v) {
    const double f = std::floor(double(v)), d = double(v) - f;
    const int64_t i = int64_t(f);
    if (d > 0.5) return int(i + 1);
    if (d < 0.5) return int(i);
    return int(i % 2 == 0 ? i : i + 1);
}

// R, G, B on the 10-bit scale before packing (single precision, each product and
// sum rounded to float in the documented order).
struct Rgb {
    int r, g, b;
};
inline Rgb rgb(Pixel p) {
    const float y = float(p.y), cb = float(p.cb - 512), cr = float(p.cr - 512);
    const float rp = 1.54f * cr;
    const float r = rp + y;
    const float gp1 = -0.459f * cr;
    const float gs = gp1 + y;
    const float gp2 = -0.183f * cb;
    const float g = gs + gp2;
    const float bp = 1.816f * cb;
    const float b = y + bp;
    return {round_even(r), round_even(g), round_even(b)};
}

inline int clamp1023(int v) { return v < 0 ? 0 : v > 1023 ? 1023 : v; }

// The 5-6-5 word; rLow puts R in bits 0..4, else B.
inline uint16_t colour(Pixel p, bool rLow) {
    const Rgb c = rgb(p);
    const int r5 = clamp1023(c.r) >> 5, g6 = clamp1023(c.g) >> 4, b5 = clamp1023(c.b) >> 5;
    return uint16_t(rLow ? (r5 | g6 << 5 | b5 << 11) : (b5 | g6 << 5 | r5 << 11));
}

}  // namespace mv210
