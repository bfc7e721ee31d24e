// Independent reference model of the full-range YUV conversions: every
// arithmetic form restated with its integers in plain 64-bit scalar code, and
// each function composed from the forms by its column split. Images are tight
// byte vectors (rows concatenated); destinations come in holding their previous
// content, so bytes a function must not write stay as they were.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace myf {

using Bytes = std::vector<uint8_t>;
using i64 = int64_t;
using std::size_t;

inline i64 fdiv(i64 a, i64 d) {  // floor(a / d), d > 0
    i64 q = a / d;
    if ((a % d) != 0 && a < 0) --q;
    return q;
}
inline uint8_t sat(i64 v) { return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v); }

struct Px {
    int r, g, b;
};
struct Yuv1 {
    int y[4];
    int u, v;
};

// ---------------------------------------------------------------------------
// Forward forms. A group is 1 pixel, a pair, or a 2x2 block (top row first).

// Q16 difference form: weights 19595, 38470, 7471; U 32244, V 57475.
inline Yuv1 f_q16diff(const Px* p, int n, i64 ry, i64 rc) {
    const int s = n == 1 ? 16 : n == 2 ? 17 : 18;
    Yuv1 o{};
    i64 sy = 0, sr = 0, sb = 0;
    for (int i = 0; i < n; ++i) {
        const i64 yp = 19595LL * p[i].r + 38470LL * p[i].g + 7471LL * p[i].b;
        o.y[i] = int(fdiv(yp + ry, 65536));
        sy += yp;
        sr += p[i].r;
        sb += p[i].b;
    }
    const i64 db = fdiv(sb * 65536 - sy + rc, 65536), dr = fdiv(sr * 65536 - sy + rc, 65536);
    o.u = int(uint8_t(fdiv(db * 32244, i64(1) << s) + 128));
    o.v = sat(fdiv(dr * 57475, i64(1) << s) + 128);
    return o;
}

// Q14 difference form on a block: weights 4899, 9617, 1868; U 8061, V 14369.
inline Yuv1 f_q14diff(const Px* p, i64 ry) {
    Yuv1 o{};
    i64 sy = 0, sr = 0, sb = 0;
    for (int i = 0; i < 4; ++i) {
        const i64 yp = 4899LL * p[i].r + 9617LL * p[i].g + 1868LL * p[i].b;
        o.y[i] = int(fdiv(yp + ry, 16384));
        sy += yp;
        sr += p[i].r;
        sb += p[i].b;
    }
    const i64 db = fdiv(sb * 16384 - sy, 16384), dr = fdiv(sr * 16384 - sy, 16384);
    o.u = int(uint8_t(fdiv(db * 8061, 65536) + 128));
    o.v = sat(fdiv(dr * 14369, 65536) + 128);
    return o;
}

// Q15 odd-pixel form: weights 9798, 19235, 3736; U 16121, V 28737.
inline Yuv1 f_q15odd(Px p, i64 ru, i64 rv) {
    Yuv1 o{};
    const i64 yp = 9798LL * p.r + 19235LL * p.g + 3736LL * p.b;
    o.y[0] = int(fdiv(yp, 32768));
    const i64 db = fdiv(i64(p.b) * 32768 - yp + ru, 32768), dr = fdiv(i64(p.r) * 32768 - yp + rv, 32768);
    o.u = int(uint8_t(fdiv(db * 16121, 32768) + 128));
    o.v = sat(fdiv(dr * 28737, 32768) + 128);
    return o;
}

// Q6 term-rounded form on a pair (n = 2) or a block (n = 4).
inline Yuv1 f_q6(const Px* p, int n) {
    Yuv1 o{};
    i64 y6[4], sr = 0, sb = 0, sy6 = 0;
    for (int i = 0; i < n; ++i) {
        y6[i] = fdiv(4899LL * p[i].r + 128, 256) + fdiv(9617LL * p[i].g + 128, 256) + fdiv(1868LL * p[i].b + 128, 256);
        o.y[i] = sat(fdiv(y6[i], 64));
        sy6 += y6[i];
        sr += p[i].r;
        sb += p[i].b;
    }
    i64 dbv, drv;
    if (n == 2) {
        dbv = sb * 64 - sy6;
        drv = sr * 64 - sy6;
    } else {
        const i64 half = (sy6 & 0xFFFF) / 2;  // unsigned 16-bit sum, logical halving
        dbv = sb * 32 - half;
        drv = sr * 32 - half;
    }
    o.u = sat(fdiv(dbv * 8061 + 16384, i64(1) << 21) + 128);
    o.v = sat(fdiv(drv * 14369 + 16384, i64(1) << 21) + 128);
    return o;
}

// Q15 split form on a pair, rounded or truncated.
inline Yuv1 f_q15split(const Px* p, bool rounded) {
    Yuv1 o{};
    i64 y2[2];
    for (int i = 0; i < 2; ++i) {
        y2[i] = fdiv(9798LL * p[i].r + 19235LL * p[i].g, 16384) + fdiv(3736LL * p[i].b, 16384);
        o.y[i] = int(rounded ? fdiv(y2[i] + 1, 2) : fdiv(y2[i], 2));
    }
    const i64 s = rounded ? fdiv(y2[0] + y2[1] + 2, 2) : fdiv(y2[0] + y2[1], 2);
    const i64 db = p[0].b + p[1].b - s, dr = p[0].r + p[1].r - s;
    o.u = sat(fdiv(db * 16121, 65536) + 128);
    o.v = sat(fdiv(dr * 28737, 65536) + 128);
    return o;
}

// Q2 widened form. Luma from the widened samples X'; the single-pixel and block
// differences take the raw samples (2X, the block sum), the pair difference the
// widened ones.
enum class Widen { Times4, By257 };
inline i64 widen(int x, Widen w) { return w == Widen::Times4 ? 4 * x : fdiv(257LL * x, 64); }
inline i64 q2_y2(Px p, Widen w) {
    return fdiv(9798 * widen(p.r, w), 65536) + fdiv(19235 * widen(p.g, w), 65536) + fdiv(3736 * widen(p.b, w), 65536);
}
inline Yuv1 f_q2_single(Px p) {
    Yuv1 o{};
    const i64 y2 = q2_y2(p, Widen::Times4);
    o.y[0] = int(fdiv(y2 + 1, 2));
    o.u = sat(fdiv((2 * i64(p.b) - (y2 + 1)) * 16121, 65536) + 128);
    o.v = sat(fdiv((2 * i64(p.r) - (y2 + 1)) * 28737, 65536) + 128);
    return o;
}
inline Yuv1 f_q2_pair(const Px* p) {
    Yuv1 o{};
    const i64 a = q2_y2(p[0], Widen::By257), b = q2_y2(p[1], Widen::By257);
    o.y[0] = int(fdiv(a, 2));
    o.y[1] = int(fdiv(b, 2));
    const i64 db = fdiv(widen(p[0].b, Widen::By257) + widen(p[1].b, Widen::By257), 2) - (a + b);
    const i64 dr = fdiv(widen(p[0].r, Widen::By257) + widen(p[1].r, Widen::By257), 2) - (a + b);
    o.u = sat(fdiv(db * 16121, 131072) + 128);
    o.v = sat(fdiv(dr * 28737, 131072) + 128);
    return o;
}
inline Yuv1 f_q2_block(const Px* p) {
    Yuv1 o{};
    i64 sy = 0, sr = 0, sb = 0;
    for (int i = 0; i < 4; ++i) {
        const i64 y2 = q2_y2(p[i], Widen::Times4);
        o.y[i] = int(fdiv(y2, 2));
        sy += y2;
        sr += p[i].r;
        sb += p[i].b;
    }
    o.u = sat(fdiv((fdiv(sb, 2) - fdiv(sy, 4)) * 16121, 65536) + 128);
    o.v = sat(fdiv((fdiv(sr, 2) - fdiv(sy, 4)) * 28737, 65536) + 128);
    return o;
}

// Q15 direct form: luma 19595, 38469, 7471; U row -4816, -9469, 14286; V row 20152, -16875, -3276.
inline Yuv1 f_direct_simd(Px p) {
    Yuv1 o{};
    o.y[0] = int(fdiv(fdiv(19595LL * p.r, 256) + fdiv(38469LL * p.g, 256) + fdiv(7471LL * p.b, 256), 256));
    o.u = sat(fdiv(fdiv(-4816LL * p.r, 512) + fdiv(-9469LL * p.g, 512) + fdiv(14286LL * p.b, 512), 64) + 128);
    o.v = sat(fdiv(fdiv(20152LL * p.r, 512) + fdiv(-16875LL * p.g, 512) + fdiv(-3276LL * p.b, 512), 64) + 128);
    return o;
}
inline Yuv1 f_direct_scalar(Px p) {
    Yuv1 o{};
    o.y[0] = int(fdiv(19595LL * p.r + 38469LL * p.g + 7471LL * p.b, 65536));
    o.u = int(uint8_t(fdiv(-4816LL * p.r - 9469LL * p.g + 14286LL * p.b, 32768) + 128));
    o.v = sat(fdiv(20152LL * p.r - 16875LL * p.g - 3276LL * p.b, 32768) + 128);
    return o;
}

// ---------------------------------------------------------------------------
// Inverse forms: (Y, U, V) -> R, G, B.

struct Rgb {
    uint8_t r, g, b;
};
struct Coef {
    i64 vr, ug, vg, ub;
};
inline constexpr Coef cQ16{74711, 25821, 38076, 133169};
inline constexpr Coef cQ16B{74710, 25820, 38075, 133168};
inline constexpr Coef cQ13A{9338, 3227, 4759, 16645};
inline constexpr Coef cQ13B{9339, 3228, 4760, 16646};

inline Rgb i_exact(const Coef& k, int y, int u, int v, bool rr, bool rg, bool rb) {
    const i64 du = u - 128, dv = v - 128, Y = 65536LL * y;
    return {sat(fdiv(Y + k.vr * dv + (rr ? 32768 : 0), 65536)),
            sat(fdiv(Y - k.ug * du - k.vg * dv + (rg ? 32768 : 0), 65536)),
            sat(fdiv(Y + k.ub * du + (rb ? 32768 : 0), 65536))};
}
inline Rgb i_half(const Coef& k, int y, int u, int v) {
    const i64 du = u - 128, dv = v - 128;
    return {sat(fdiv(2 * y + fdiv(k.vr * dv, 4096), 2)),
            sat(fdiv(2 * y + fdiv(-k.ug * du, 4096) + fdiv(-k.vg * dv, 4096), 2)),
            sat(fdiv(2 * y + fdiv(k.ub * du, 4096), 2))};
}
inline Rgb i_sixteenth(int y, int u, int v) {
    const i64 du = u - 128, dv = v - 128;
    return {sat(fdiv(16 * y + fdiv(9338 * dv, 512) + 8, 16)),
            sat(fdiv(16 * y - (fdiv(3227 * du, 512) + fdiv(4759 * dv, 512)) + 8, 16)),
            sat(fdiv(16 * y + fdiv(16646 * du, 512) + 8, 16))};
}
inline Rgb i_eighth(int y, int u, int v) {
    const i64 du = u - 128, dv = v - 128;
    return {sat(fdiv(8 * y + fdiv(4669 * dv, 512) + 4, 8)),
            sat(fdiv(8 * y - fdiv(2380 * dv, 512) - fdiv(1614 * du, 512) + 4, 8)),
            sat(fdiv(8 * y + fdiv(8323 * du, 512) + 4, 8))};
}
inline Rgb i_unit(int y, int u, int v) {
    const i64 du = u - 128, dv = v - 128;
    return {sat(y + fdiv(9339 * dv, 8192)), sat(y + fdiv(-3228 * du, 8192) + fdiv(-4760 * dv, 8192)),
            sat(y + fdiv(16646 * du, 8192))};
}
inline Rgb i_q13(int y, int u, int v) {
    const i64 du = u - 128, dv = v - 128;
    return {sat(fdiv(8192LL * y + 9338 * dv, 8192)), sat(fdiv(8192LL * y - 3227 * du - 4759 * dv, 8192)),
            sat(fdiv(8192LL * y + 16645 * du, 8192))};
}

// ---------------------------------------------------------------------------
// Image access helpers.

struct View {  // a tight image of w pixels of `bpp` bytes per row
    const Bytes* b;
    int w, bpp;
    int at(int x, int y, int c) const { return (*b)[size_t(y) * w * bpp + size_t(x) * bpp + c]; }
};
struct Out {
    Bytes* b;
    int rowBytes;
    uint8_t& at(int x, int y) const { return (*b)[size_t(y) * rowBytes + size_t(x)]; }
};

// An RGB source read as pixels: interleaved (with channel byte offsets) or planar.
struct RgbSrc {
    const Bytes* planes[3];
    int w, bpp, ro, go, bo;  // bpp 0: planar
    Px px(int x, int y) const {
        if (bpp == 0)
            return {(*planes[0])[size_t(y) * w + x], (*planes[1])[size_t(y) * w + x], (*planes[2])[size_t(y) * w + x]};
        const Bytes& b = *planes[0];
        const size_t o = size_t(y) * w * bpp + size_t(x) * bpp;
        return {b[o + ro], b[o + go], b[o + bo]};
    }
};
inline RgbSrc interleaved(const Bytes& b, int w, int bpp, bool bgr = false) {
    return {{&b, nullptr, nullptr}, w, bpp, bgr ? 2 : 0, 1, bgr ? 0 : 2};
}
inline RgbSrc planar(const Bytes& r, const Bytes& g, const Bytes& b, int w) { return {{&r, &g, &b}, w, 0, 0, 1, 2}; }

}  // namespace myf
