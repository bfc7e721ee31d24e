// BT.601 studio-range YCbCr to RGB: the integer sets and the scalar evaluation
// of every fixed-point form of the inverse matrix
//   R = 1.164 (Y-16) + 1.596 (Cr-128)
//   G = 1.164 (Y-16) - 0.392 (Cb-128) - 0.813 (Cr-128)
//   B = 1.164 (Y-16) + 2.017 (Cb-128)
//
// Two kinds of form:
//  * Q16 forms (32-bit scalar): (kY (Y-yo) + k (C-co) + offset) >> shift.
//  * Block forms (the 16-bit lane arithmetic of the vector bodies): every product
//    is m(x, k) = floor(x k / 512), the high half of (x << 7) * k, and the sum of
//    the products and an offset is shifted right by 3 or 4.
// Both are evaluated here in plain integers; the vector kernels compute the block
// forms lane for lane and give the same bytes. Look-alike sets differ in single
// units on purpose: each stays its own table.
#pragma once

#include "frame/base.h"
#include "frame/layout.h"

namespace kvr::ycc {

struct Rgb {
    u8 r, g, b;
};

// ---------------------------------------------------------------------------
// Q16 weight sets: kY, kRCr, kGCb, kGCr, kBCb.
struct Q16Set {
    s32 kY, kRCr, kGCb, kGCr, kBCb;
};

// Set A: the 4:4:4 and 4:2:2 tails.
inline constexpr Q16Set CONST_YCbCrToRGB_A{76282, 104593, 25689, 53279, 132184};
// Set B: one unit above set A in each weight.
inline constexpr Q16Set CONST_YCbCrToRGB_B{76284, 104595, 25690, 53281, 132186};
// Set C: the 4:1:1 leftover pixels (larger luma, smaller Cb-to-green weight).
inline constexpr Q16Set CONST_YCbCrToRGB_C{76294, 104595, 25625, 53281, 132186};

static_assert(16 * CONST_YCbCrToRGB_A.kY == 1220512 && 16 * CONST_YCbCrToRGB_B.kY == 1220544);
static_assert(16 * CONST_YCbCrToRGB_A.kY - 32768 == 1187744 && 16 * CONST_YCbCrToRGB_B.kY - 32768 == 1187776);

// A Q16 form: a set, the luma and chroma offsets subtracted from the samples,
// the constants added to each channel's sum, and the shift.
struct ScalarForm {
    Q16Set k;
    s32 yOff, cOff;
    s32 oR, oG, oB;
    int shift;
};

// (set, offsets 16 and 128, + 32768) >> 16
constexpr ScalarForm rounded(const Q16Set& k) { return {k, 16, 128, 32768, 32768, 32768, 16}; }
// (set, offsets 16 and 128) >> 16
constexpr ScalarForm truncating(const Q16Set& k) { return {k, 16, 128, 0, 0, 0, 16}; }

inline constexpr ScalarForm kRoundedA = rounded(CONST_YCbCrToRGB_A);
inline constexpr ScalarForm kRoundedB = rounded(CONST_YCbCrToRGB_B);
inline constexpr ScalarForm kRoundedC = rounded(CONST_YCbCrToRGB_C);
inline constexpr ScalarForm kTruncatingB = truncating(CONST_YCbCrToRGB_B);
// Set B on the raw samples with fixed offsets (no separate rounding term).
inline constexpr ScalarForm kRawOffsetB{CONST_YCbCrToRGB_B, 0, 0, -14608761, 8887730, -18140365, 16};
// Q12 weights in 32-bit arithmetic, truncating.
inline constexpr ScalarForm kScalar12{{4769, 6537, 1605, 3330, 8263}, 16, 128, 0, 0, 0, 12};

// Every Q16 form's shifted value stays inside the saturation table's -370..629.
constexpr bool scalar_in_table(const ScalarForm& f) {
    const s32 y0 = f.k.kY * (0 - f.yOff), y1 = f.k.kY * (255 - f.yOff);
    const s32 c0 = 0 - f.cOff, c1 = 255 - f.cOff;
    const s64 rmin = s64(y0) + s64(f.k.kRCr) * c0 + f.oR, rmax = s64(y1) + s64(f.k.kRCr) * c1 + f.oR;
    const s64 bmin = s64(y0) + s64(f.k.kBCb) * c0 + f.oB, bmax = s64(y1) + s64(f.k.kBCb) * c1 + f.oB;
    const s64 gmin = s64(y0) - s64(f.k.kGCb) * c1 - s64(f.k.kGCr) * c1 + f.oG;
    const s64 gmax = s64(y1) - s64(f.k.kGCb) * c0 - s64(f.k.kGCr) * c0 + f.oG;
    const s64 lim = s64(1) << 31;
    for (s64 v : {rmin, rmax, bmin, bmax, gmin, gmax})
        if (v <= -lim || v >= lim || (v >> f.shift) < -370 || (v >> f.shift) > 629) return false;
    return true;
}
static_assert(scalar_in_table(kRoundedA) && scalar_in_table(kRoundedB) && scalar_in_table(kRoundedC));
static_assert(scalar_in_table(kTruncatingB) && scalar_in_table(kRawOffsetB) && scalar_in_table(kScalar12));

inline Rgb eval(const ScalarForm& f, int Y, int Cb, int Cr) {
    const s32 y = f.k.kY * (Y - f.yOff);
    const s32 cb = Cb - f.cOff, cr = Cr - f.cOff;
    const s32 r = (y + f.k.kRCr * cr + f.oR) >> f.shift;
    const s32 g = (y - f.k.kGCb * cb - f.k.kGCr * cr + f.oG) >> f.shift;
    const s32 b = (y + f.k.kBCb * cb + f.oB) >> f.shift;
    return {CHOP_ARRAY[r], CHOP_ARRAY[g], CHOP_ARRAY[b]};
}

// ---------------------------------------------------------------------------
// Block forms. Green is y + gCb + gCr + oG where, with subtractGreen, the terms
// are -m(dCb, kGCb) and -m(dCr, kGCr) (floored positive products subtracted),
// and otherwise m(dCb, kGCb) and m(dCr, kGCr) with negative weights.
struct BlockForm {
    s16 yOff, cOff;  // subtracted from the samples before the multiply
    s16 kY, kRCr, kGCb, kGCr, kBCb;
    bool subtractGreen;
    s16 oR, oG, oB;  // added before the shift (rounding, or folded offsets)
    int shift;
};

// floor(x k / 512) as the vector multiply-high computes it.
constexpr s32 m512(s32 x, s32 k) { return (x * 128 * k) >> 16; }

// 13-bit, rounded.
inline constexpr BlockForm kRounded13{16, 128, 9535, 13074, 3211, 6660, 16523, true, 8, 8, 8, 4};
// 13-bit, truncating: negative green weights, and 3203 (not 3211) for Cb.
inline constexpr BlockForm kTruncating13{16, 128, 9536, 13074, -3203, -6660, 16523, false, 0, 0, 0, 4};
// 12-bit, rounded.
inline constexpr BlockForm kRounded12{16, 128, 4769, 6537, 1605, 3330, 8263, true, 4, 4, 4, 3};
// 12-bit, truncating (the weights of the rounded form).
inline constexpr BlockForm kTruncating12{16, 128, 4769, 6537, 1605, 3330, 8263, true, 0, 0, 0, 3};
// 12-bit, truncating, luma 4767 and Cb-to-blue 8261 (packed 4:2:2 to BGRA).
inline constexpr BlockForm kTruncating12_4767{16, 128, 4767, 6537, 1605, 3330, 8261, true, 0, 0, 0, 3};
// 12-bit folded: raw samples, the offsets 16 and 128 and the rounding folded
// into one constant per channel (planar 4:2:0, and semi-planar Cb,Cr 4:2:0).
inline constexpr BlockForm kFolded12{0, 0, 4769, 6537, 1605, 3330, 8263, true, -1779, 1089, -2211, 3};
// 12-bit folded with luma 4768 and its own offsets (packed 4:2:2 to RGBA and YCrCb
// 4:2:2); not the semi-planar Cr,Cb set, which differs in the offsets.
inline constexpr BlockForm kFolded12_4768{0, 0, 4768, 6537, 1606, 3330, 8262, true, -1783, 1085, -2214, 3};

// Every multiplier fits the signed 16-bit lanes, every shifted sample too.
constexpr bool block_fits(const BlockForm& f) {
    for (s32 k : {f.kY, f.kRCr, f.kGCb, f.kGCr, f.kBCb})
        if (k < -32768 || k > 32767) return false;
    for (s32 v : {0 - f.yOff, 255 - f.yOff, 0 - f.cOff, 255 - f.cOff})
        if (v * 128 < -32768 || v * 128 > 32767) return false;
    // Extreme sums before the shift stay in 16 bits, so lane additions never saturate.
    const s32 ylo = m512(0 - f.yOff, f.kY), yhi = m512(255 - f.yOff, f.kY);
    const s32 clo = 0 - f.cOff, chi = 255 - f.cOff;
    auto span = [&](s32 k, s32& lo, s32& hi) {
        const s32 a = m512(clo, k), b = m512(chi, k);
        lo = a < b ? a : b;
        hi = a < b ? b : a;
    };
    s32 rl, rh, bl, bh, g1l, g1h, g2l, g2h;
    span(f.kRCr, rl, rh);
    span(f.kBCb, bl, bh);
    span(f.kGCb, g1l, g1h);
    span(f.kGCr, g2l, g2h);
    if (f.subtractGreen) {
        const s32 t1 = -g1h, t2 = -g2h, u1 = -g1l, u2 = -g2l;
        g1l = t1;
        g1h = u1;
        g2l = t2;
        g2h = u2;
    }
    for (s32 v :
         {ylo + rl + f.oR, yhi + rh + f.oR, ylo + bl + f.oB, yhi + bh + f.oB, ylo + g1l + g2l + f.oG,
          yhi + g1h + g2h + f.oG, rl + f.oR, rh + f.oR, bl + f.oB, bh + f.oB, g1l + g2l + f.oG, g1h + g2h + f.oG})
        if (v < -32768 || v > 32767) return false;
    return true;
}
static_assert(block_fits(kRounded13) && block_fits(kTruncating13) && block_fits(kRounded12));
static_assert(block_fits(kTruncating12) && block_fits(kTruncating12_4767));
static_assert(block_fits(kFolded12) && block_fits(kFolded12_4768));

// The chroma part of a block form for one chroma pair (offsets included): what the
// vector kernels compute once per sample and add to the luma term of every pixel
// the sample serves.
struct ChromaTerms {
    s32 r, g, b;
};
inline ChromaTerms chroma_terms(const BlockForm& f, int Cb, int Cr) {
    const s32 cb = Cb - f.cOff, cr = Cr - f.cOff;
    const s32 gb = m512(cb, f.kGCb), gr = m512(cr, f.kGCr);
    return {m512(cr, f.kRCr) + f.oR, (f.subtractGreen ? -gb - gr : gb + gr) + f.oG, m512(cb, f.kBCb) + f.oB};
}
inline s32 luma_term(const BlockForm& f, int Y) { return m512(Y - f.yOff, f.kY); }

inline Rgb eval(const BlockForm& f, s32 y, const ChromaTerms& c) {
    return {sat_u8((y + c.r) >> f.shift), sat_u8((y + c.g) >> f.shift), sat_u8((y + c.b) >> f.shift)};
}
inline Rgb eval(const BlockForm& f, int Y, int Cb, int Cr) { return eval(f, luma_term(f, Y), chroma_terms(f, Cb, Cr)); }

}  // namespace kvr::ycc
