// BT.709 fixed-point coefficient sets, as the conversions define them.
//
// Every conversion has two arithmetics: an exact one in 32-bit integers (Q16 to
// Q18) for the scalar columns, and a block one in 16-bit lanes for the SIMD
// columns. The block weights are applied as high halves of 16-bit multiplies;
// the asserts keep every packed constant inside its lane type.
#pragma once

#include "frame/layout.h"

#include <cstdint>

namespace kvr::bt709 {

// Studio range (luma 16..235, chroma 16..240) from B, G, R.
struct CscFwd {
    // Exact: Y = (wr R + wg G + wb B + yOff) >> 16; chroma from 2x2 sums >> 18.
    static constexpr int32_t yR = 11993, yG = 40239, yB = 4063, yOff = 1081344;  // 16.5 << 16
    static constexpr int32_t cbB = 28770, cbG = 22151, cbR = 6619;               // Cb = cbB SB - cbG SG - cbR SR
    static constexpr int32_t crR = 28770, crG = 26149, crB = 2621;               // Cr = crR SR - crG SG - crB SB
    static constexpr int32_t cOff = 33587200;                                    // (128 << 18) + (1 << 15)
    // Block: luma floor(w x / 256) per channel, chroma floor(w S / 2048), then >> 7.
    static constexpr int32_t bR = 5997, bG = 20120, bB = 2032, bYOff = 2112;  // 16.5 << 7
    static constexpr int32_t bcbB = 28770, bcbR = 6619, bcbG = 22151;
    static constexpr int32_t bcrR = 28770, bcrG = 26149, bcrB = 2621;
    static constexpr int32_t bCOff = 16400;  // 128.125 << 7
    static constexpr int bYShift = 7, bCShift = 7;
};
static_assert(CscFwd::yOff == (33 << 15) && CscFwd::cOff == (128 << 18) + (1 << 15));
static_assert(CscFwd::bYOff == (33 << 6) && CscFwd::bCOff == (128 << 7) + 16);
static_assert(fits_u16(CscFwd::bR) && fits_u16(CscFwd::bG) && fits_u16(CscFwd::bB));
static_assert(fits_s16(CscFwd::bcbB) && fits_s16(CscFwd::bcbR) && fits_s16(CscFwd::bcbG) && fits_s16(CscFwd::bcrR) &&
              fits_s16(CscFwd::bcrG) && fits_s16(CscFwd::bcrB));
// Lane sums stay positive and inside 16 bits: luma of white, chroma of the extremes.
static_assert((CscFwd::bR + CscFwd::bG + CscFwd::bB) * 255 / 256 + CscFwd::bYOff <= 32767);
static_assert(CscFwd::bcbB * 1020 / 2048 + CscFwd::bCOff <= 32767);
static_assert(CscFwd::bCOff - (CscFwd::bcbR + CscFwd::bcbG) * 1020 / 2048 - 2 >= 0);
static_assert(CscFwd::bCOff - (CscFwd::bcrG + CscFwd::bcrB) * 1020 / 2048 - 2 >= 0);

// Studio range back to B, G, R: R = 1.164(Y-16) + 1.793 cr, G = 1.164(Y-16) - 0.213 cb - 0.534 cr,
// B = 1.164(Y-16) + 2.115 cb.
struct CscInv {
    static constexpr int32_t yOff = 16;
    // Exact, Q16.
    static constexpr int32_t eY = 76284, eRcr = 117506, eGcb = 13959, eGcr = 34996, eBcb = 138609;
    // Block, Q4: each term floor(v w / 512) of a centred sample v.
    static constexpr int32_t bY = 9535, bBcb = 17326, bRcr = 14688, bGcb = 1745, bGcr = 4375;
};
static_assert(fits_s16(CscInv::bY) && fits_s16(CscInv::bBcb) && fits_s16(CscInv::bRcr) && fits_s16(CscInv::bGcb) &&
              fits_s16(CscInv::bGcr) && fits_s16(-CscInv::bGcb) && fits_s16(-CscInv::bGcr));
// (Y - 16) << 7 and (C - 128) << 7 fit signed 16-bit lanes; the Q4 sums never wrap.
static_assert(fits_s16((255 - 16) << 7) && fits_s16(-16 << 7) && fits_s16(-128 << 7));
static_assert(239 * CscInv::bY / 512 + 127 * CscInv::bBcb / 512 + 8 <= 32767);

// Full-range luma (weighted sum, no offset) with chroma around 128, every output in 1..254.
struct HdtvFwd {
    static constexpr int32_t yB = 4719, yG = 46858, yR = 13959;  // Q16, sum 65536
    static constexpr int32_t cbB = 33489, cbG = 25821, cbR = 7668;
    static constexpr int32_t crR = 33489, crG = 30409, crB = 3080;
    static constexpr int32_t cbOff422 = 16842752, crOff422 = 16842750;  // 128.5 << 17, and 2 lower
    static constexpr int32_t cbOff1 = 8421376;                          // 128.5 << 16
    static constexpr int32_t cOff420 = 33587200;                        // (128 << 18) + (1 << 15)
    // Block: luma floor(w x / 256) >> 7, chroma floor(w S / d) >> 6 (d 1024 pairs, 2048 blocks).
    static constexpr int32_t bR = 6980, bG = 23429, bB = 2359, bYOff = 64;
    static constexpr int32_t bcbB = 16744, bcbR = 3834, bcbG = 12911;
    static constexpr int32_t bcrR = 16744, bcrG = 15204, bcrB = 1540;
    static constexpr int32_t bCOff = 8224;  // 128.5 << 6
    static constexpr int bYShift = 7, bCShift = 6;
};
static_assert(HdtvFwd::yB + HdtvFwd::yG + HdtvFwd::yR == 65536);
static_assert(HdtvFwd::cbOff422 == (257 << 16) && HdtvFwd::crOff422 == HdtvFwd::cbOff422 - 2);
static_assert(HdtvFwd::cbOff1 == (257 << 15) && HdtvFwd::cOff420 == (128 << 18) + (1 << 15));
static_assert(HdtvFwd::bCOff == (257 << 5));
static_assert(fits_u16(HdtvFwd::bR) && fits_u16(HdtvFwd::bG) && fits_u16(HdtvFwd::bB));
static_assert(fits_s16(HdtvFwd::bcbB) && fits_s16(-HdtvFwd::bcbR) && fits_s16(-HdtvFwd::bcbG) &&
              fits_s16(HdtvFwd::bcrR) && fits_s16(-HdtvFwd::bcrG) && fits_s16(-HdtvFwd::bcrB));
static_assert((HdtvFwd::bR + HdtvFwd::bG + HdtvFwd::bB) * 255 / 256 + HdtvFwd::bYOff <= 32767);
static_assert(HdtvFwd::bcbB * 1020 / 2048 + HdtvFwd::bCOff + 2 <= 32767);
static_assert(HdtvFwd::bCOff - (HdtvFwd::bcrG + HdtvFwd::bcrB) * 1020 / 2048 - 2 >= -32768);

// Full-range luma back to B, G, R: R = Y + 1.540 cr, G = Y - 0.459 cr - 0.183 cb, B = Y + 1.816 cb.
struct HdtvInv {
    // Exact, Q16 (luma weight 1).
    static constexpr int32_t eRcr = 100925, eGcb = 11993, eGcr = 30081, eBcb = 119013;
    // Block, Q4: luma 16 Y, each chroma term floor(v w / 512).
    static constexpr int32_t bBcb = 14877, bRcr = 12616, bGcb = 1499, bGcr = 3760;
};
static_assert(fits_s16(HdtvInv::bBcb) && fits_s16(HdtvInv::bRcr) && fits_s16(-HdtvInv::bGcb) &&
              fits_s16(-HdtvInv::bGcr));
static_assert(255 * 16 + 127 * HdtvInv::bBcb / 512 + 8 <= 32767);

// The 10-bit v210 inverse: luma unscaled, chroma centred on 512, single precision.
struct V210 {
    static constexpr float rCr = 1.54f, gCr = -0.459f, gCb = -0.183f, bCb = 1.816f;
    static constexpr int32_t cOff = 512;
};

}  // namespace kvr::bt709
