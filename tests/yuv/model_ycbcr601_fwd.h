// Reference models of the BT.601 studio-range conversions between RGB and YCbCr
// (4:4:4, 4:2:0, 4:1:1, semi-planar 4:2:0 both ways), written from the documented
// formulas in plain integer arithmetic. They share no code with the library.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace mycf {

// Floor division by a power of two for any sign (>> on negative values floors).
constexpr int fl(long long v, int shift) { return int(v >> shift); }

struct Ycc {
    int y, cb, cr;
    bool operator==(const Ycc&) const = default;
};

// ---------------------------------------------------------------------------
// 4:4:4, one pixel.

// Exact Q16 reference arithmetic.
inline Ycc ref444(int r, int g, int b) {
    return {(16843 * r + 33030 * g + 6423 * b + 1081344) >> 16, (-9699 * r - 19071 * g + 28770 * b + 8421376) >> 16,
            (28770 * r - 24117 * g - 4653 * b + 8421376) >> 16};
}

// High products: luma floor(w x / 256) summed, + 128, / 256, + 16; chroma
// floor(w x / 512) summed, + 64, / 128 (floored), + 128.
inline Ycc highProduct444(int r, int g, int b) {
    const int y = fl(fl(16843 * r, 8) + fl(33030 * g, 8) + fl(6423 * b, 8) + 128, 8) + 16;
    const int cb = fl(fl(-9699 * r, 9) + fl(-19071 * g, 9) + fl(28770 * b, 9) + 64, 7) + 128;
    const int cr = fl(fl(28770 * r, 9) + fl(-24117 * g, 9) + fl(-4653 * b, 9) + 64, 7) + 128;
    return {y, cb, cr};
}

// Rounded terms at 1/64 unit: rt(w, x) = (w x + 128) >> 8; luma offset 1056, chroma 8194.
inline int rt(int w, int x) { return (w * x + 128) >> 8; }
inline Ycc roundedTerm444(int r, int g, int b) {
    return {(rt(4211, r) + rt(8258, g) + rt(1606, b) + 1056) >> 6,
            fl(rt(7193, b) - rt(4768, g) - rt(2425, r) + 8194, 6),
            fl(rt(7193, r) - rt(6029, g) - rt(1163, b) + 8194, 6)};
}

// ---------------------------------------------------------------------------
// Subsampled forward forms: luma of one pixel, chroma of a block from the sums
// SR, SG, SB of its four pixels.

enum class Form { BlockSum, Rounded1026, Rounded1056, LateOffset, FloorTerm };

inline int t(int x, int c) { return (128 * x * c + 16384) >> 15; }
inline int u(int s, int c) { return (32 * s * c + 16384) >> 15; }
inline int v(int x, int c) { return (256 * x * c) >> 16; }
inline int w(int s, int c) { return (32 * s * c) >> 16; }

inline int luma(Form f, int r, int g, int b) {
    switch (f) {
    case Form::BlockSum: return (16843 * r + 33030 * g + 6423 * b + 1081344) >> 16;
    case Form::Rounded1026: return (t(r, 4211) + t(g, 8258) + t(b, 1606) + 1026) >> 6;
    case Form::Rounded1056: return (t(r, 4211) + t(g, 8258) + t(b, 1606) + 1056) >> 6;
    case Form::LateOffset: return ((t(r, 4211) + t(g, 8258) + t(b, 1606)) >> 6) + 16;
    case Form::FloorTerm: return (v(r, 8422) + v(g, 16515) + v(b, 3212) + 2112) >> 7;
    }
    return -1;
}
// A colour difference: the weight of its own channel and of the two subtracted,
// on the 8-bit scale in Q16 and at 1/64 unit in Q15 (the rounded-term forms).
struct DiffWeights {
    int own, sub1, sub2;
    int own64, sub1_64, sub2_64;
};
constexpr DiffWeights kCbWeights{28770, 9699, 19071, 7193, 2425, 4768};  // B less R, G
constexpr DiffWeights kCrWeights{28770, 24117, 4653, 7193, 6029, 1163};  // R less G, B

// The difference of block sums: `so` of its own channel, `s1`, `s2` subtracted.
inline int diff(Form f, const DiffWeights& k, int so, int s1, int s2) {
    switch (f) {
    case Form::BlockSum: return fl(1LL * k.own * so - 1LL * k.sub1 * s1 - 1LL * k.sub2 * s2 + 33587200, 18);
    case Form::Rounded1026:
    case Form::Rounded1056: return fl(u(so, k.own64) - u(s1, k.sub1_64) - u(s2, k.sub2_64) + 8194, 6);
    case Form::LateOffset: return fl(u(so, k.own64) - u(s1, k.sub1_64) - u(s2, k.sub2_64), 6) + 128;
    case Form::FloorTerm: return fl(w(so, k.own) - w(s1, k.sub1) - w(s2, k.sub2) + 16400, 7);
    }
    return -1;
}
inline int cb(Form f, int sr, int sg, int sb) { return diff(f, kCbWeights, sb, sr, sg); }
inline int cr(Form f, int sr, int sg, int sb) { return diff(f, kCrWeights, sr, sg, sb); }
// A uniform block of one colour.
inline Ycc uniform(Form f, int r, int g, int b) {
    return {luma(f, r, g, b), cb(f, 4 * r, 4 * g, 4 * b), cr(f, 4 * r, 4 * g, 4 * b)};
}

// ---------------------------------------------------------------------------
// Semi-planar inverse: the 12-bit folded form, m(x, k) = floor(x k / 512).

struct InvSet {
    int ky, kRCr, oR, kGCb, kGCr, oG, kBCb, oB;
};
inline constexpr InvSet kCbCrPairs = {4769, 6537, -1779, 1605, 3330, 1089, 8263, -2211};
inline constexpr InvSet kCrCbPairs = {4768, 6537, -1779, 1606, 3330, 1084, 8262, -2210};

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};
inline int m(int x, int k) { return (x * k) >> 9; }
inline int clamp255(int x) { return std::clamp(x, 0, 255); }
inline Rgb folded(const InvSet& s, int Y, int Cb, int Cr) {
    const int y = m(Y, s.ky);
    return {clamp255(fl(y + m(Cr, s.kRCr) + s.oR, 3)), clamp255(fl(y - m(Cb, s.kGCb) - m(Cr, s.kGCr) + s.oG, 3)),
            clamp255(fl(y + m(Cb, s.kBCb) + s.oB, 3))};
}

// ---------------------------------------------------------------------------
// Images: tight rows of pixels (bytes per pixel bpp) or samples.

struct Image {
    int w = 0, h = 0, bpp = 1;
    std::vector<uint8_t> d;
    uint8_t* at(int x, int y) { return d.data() + (size_t(y) * w + x) * bpp; }
    const uint8_t* at(int x, int y) const { return d.data() + (size_t(y) * w + x) * bpp; }
};

// Byte positions of R, G, B in a source pixel.
struct Channels {
    int r, g, b;
};
inline constexpr Channels kRGB = {0, 1, 2};
inline constexpr Channels kBGR = {2, 1, 0};

// 4:2:0: blocks [0, vectorBlocks) of every row pair in form `vec`, the other whole
// blocks in the block-sum form; chroma goes to cb/cr (planar) or to cbcr pairs
// when cbcr is given. Odd last row and column untouched.
inline void model420(const Image& src, Channels ch, Form vec, int vectorBlocks, Image& y, Image* cbp, Image* crp,
                     Image* cbcr) {
    const int n = src.w / 2;
    for (int k = 0; k < src.h / 2; ++k)
        for (int i = 0; i < n; ++i) {
            const Form f = i < vectorBlocks ? vec : Form::BlockSum;
            int sr = 0, sg = 0, sb = 0;
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    const uint8_t* p = src.at(2 * i + dx, 2 * k + dy);
                    *y.at(2 * i + dx, 2 * k + dy) = uint8_t(luma(f, p[ch.r], p[ch.g], p[ch.b]));
                    sr += p[ch.r], sg += p[ch.g], sb += p[ch.b];
                }
            const int u_ = cb(f, sr, sg, sb), v_ = cr(f, sr, sg, sb);
            if (cbcr) {
                cbcr->at(2 * i, k)[0] = uint8_t(u_);
                cbcr->at(2 * i + 1, k)[0] = uint8_t(v_);
            } else {
                *cbp->at(i, k) = uint8_t(u_);
                *crp->at(i, k) = uint8_t(v_);
            }
        }
}

// 4:1:1: blocks [0, vectorBlocks) of every row in `vec`, the other whole blocks in
// the block-sum form; with leftoverLuma the columns after the last whole block get
// block-sum luma.
inline void model411(const Image& src, Channels ch, Form vec, int vectorBlocks, bool leftoverLuma, Image& y, Image& cbp,
                     Image& crp) {
    const int n = src.w / 4;
    for (int row = 0; row < src.h; ++row) {
        for (int i = 0; i < n; ++i) {
            const Form f = i < vectorBlocks ? vec : Form::BlockSum;
            int sr = 0, sg = 0, sb = 0;
            for (int dx = 0; dx < 4; ++dx) {
                const uint8_t* p = src.at(4 * i + dx, row);
                *y.at(4 * i + dx, row) = uint8_t(luma(f, p[ch.r], p[ch.g], p[ch.b]));
                sr += p[ch.r], sg += p[ch.g], sb += p[ch.b];
            }
            *cbp.at(i, row) = uint8_t(cb(f, sr, sg, sb));
            *crp.at(i, row) = uint8_t(cr(f, sr, sg, sb));
        }
        if (leftoverLuma)
            for (int x = 4 * n; x < src.w; ++x) {
                const uint8_t* p = src.at(x, row);
                *y.at(x, row) = uint8_t(luma(Form::BlockSum, p[ch.r], p[ch.g], p[ch.b]));
            }
    }
}

}  // namespace mycf
