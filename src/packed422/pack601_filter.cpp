// RGB to Cb,Y0,Cr,Y1 with the chroma of each pair filtered 1/4, 1/2, 1/4 around
// its first pixel: the plain packer (vector blocks, then an exact form for the
// last pairs) and the gamma-corrected one (one arithmetic for every pair).
//
// The quarter term of a pair's second pixel is carried into the next pair of the
// row. Each row starts with a zero carry, so its first pair is filtered as if its
// left neighbour were gray.
#include "packed422/pack601.h"
#include "packed422/pack601_simd.h"

#include "frame/checks.h"
#include "gamma/gamma_curve.h"
#include "frame/drivers.h"

// 255 * V(v / 255) with the BT.709 transfer function, from the one generator of
// the library's gamma tables.
extern "C" {
constexpr std::array<int32_t, 256> tableFwd8u = kvr::gamma::curve_table<int32_t, 255>(kvr::gamma::Curve::Forward);
}

namespace kvr::p601 {
namespace {

// ---------------------------------------------------------------------------
// Plain filtered packer.

// Two 16-bit weights, one for the even (first) and one for the odd (second)
// pixel of each pair.
inline __m128i alternate(int16_t first, int16_t second) {
    return _mm_set1_epi32(int32_t(uint16_t(first)) | (int32_t(uint16_t(second)) << 16));
}

// Weighted chroma terms of 8 pixels (samples scaled by 128): plus, minus, minus.
inline __m128i terms(__m128i plus, __m128i minus1, __m128i minus2, __m128i wp, __m128i wm1, __m128i wm2) {
    return _mm_sub_epi16(_mm_sub_epi16(_mm_mulhrs_epi16(plus, wp), _mm_mulhrs_epi16(minus1, wm1)),
                         _mm_mulhrs_epi16(minus2, wm2));
}

// One filtered chroma channel of 8 pairs from the terms of 16 pixels: the pair
// sums plus the carried quarter term, offset and shifted. `carry` holds in its
// lane 7 the quarter term of the pixel before the first pair and receives the
// quarter terms of these pairs.
inline __m128i filtered(__m128i tlo, __m128i thi, __m128i& carry) {
    const __m128i ones = _mm_set1_epi16(1);
    const __m128i sums = _mm_packs_epi32(_mm_madd_epi16(tlo, ones), _mm_madd_epi16(thi, ones));
    const __m128i second = _mm_packs_epi32(_mm_srai_epi32(tlo, 16), _mm_srai_epi32(thi, 16));
    const __m128i prev = _mm_alignr_epi8(second, carry, 14);
    carry = second;
    return _mm_srai_epi16(_mm_add_epi16(_mm_add_epi16(sums, prev), _mm_set1_epi16(FilterQ15::offset)), 7);
}

struct FilterCarry {
    __m128i cb = _mm_setzero_si128(), cr = _mm_setzero_si128();
};

inline __m128i chroma_filtered(const Px& p, FilterCarry& c) {
    using F = FilterQ15;
    const __m128i wcbR = alternate(F::cbR1, F::cbR2), wcbG = alternate(F::cbG1, F::cbG2),
                  wcbB = alternate(F::cbB1, F::cbB2);
    const __m128i wcrR = alternate(F::crR1, F::crR2), wcrG = alternate(F::crG1, F::crG2),
                  wcrB = alternate(F::crB1, F::crB2);
    const __m128i rl = _mm_slli_epi16(lo16(p.r), 7), gl = _mm_slli_epi16(lo16(p.g), 7),
                  bl = _mm_slli_epi16(lo16(p.b), 7);
    const __m128i rh = _mm_slli_epi16(hi16(p.r), 7), gh = _mm_slli_epi16(hi16(p.g), 7),
                  bh = _mm_slli_epi16(hi16(p.b), 7);
    const __m128i cb = filtered(terms(bl, gl, rl, wcbB, wcbG, wcbR), terms(bh, gh, rh, wcbB, wcbG, wcbR), c.cb);
    const __m128i cr = filtered(terms(rl, gl, bl, wcrR, wcrG, wcrB), terms(rh, gh, bh, wcrR, wcrG, wcrB), c.cr);
    return _mm_packus_epi16(cb, cr);
}

void row_filter(const u8* src, u8* dst, int width) {
    const Interleaved<RGB3> s{src};
    const Packed<kCbYCr422> d{dst};
    FilterCarry c;
    const int x = block_part(s, d, width, [&c](const Px& p, bool half) {
        const Block b{luma_q14(p), chroma_filtered(p, c)};
        if (half) {  // the carry of pair 3 into lane 7
            c.cb = _mm_slli_si128(c.cb, 8);
            c.cr = _mm_slli_si128(c.cr, 8);
        }
        return b;
    });
    // The exact form takes over the block carry at its scale (Q16 for Q7).
    int carryCb = int(int16_t(_mm_extract_epi16(c.cb, 7))) * 512;
    int carryCr = int(int16_t(_mm_extract_epi16(c.cr, 7))) * 512;
    exact_pairs(s, d, x, width, [&](int r0, int g0, int b0, int r1, int g1, int b1, int& cb, int& cr) {
        const int cb1 = sum_cb(r1, g1, b1) >> 2, cr1 = sum_cr(r1, g1, b1) >> 2;
        cb = ((sum_cb(r0, g0, b0) >> 1) + carryCb + cb1 + kFilterPairRound) >> 16;
        cr = ((sum_cr(r0, g0, b0) >> 1) + carryCr + cr1 + kFilterPairRound) >> 16;
        carryCb = cb1;
        carryCr = cr1;
    });
    lone_pixel(s, d, width);
}

// ---------------------------------------------------------------------------
// Gamma-corrected filtered packer: Q15 sums of table values, exact in 32 bits.

struct GammaQ15 {
    static constexpr int16_t yR = 8422, yG = 16515, yB = 3212;
    static constexpr s32 yOffset = 540672;  // 16.5 * 32768
    static constexpr int16_t cbR1 = -2426, cbG1 = -4769, cbB1 = 7193, cbR2 = -1213, cbG2 = -2385, cbB2 = 3596;
    static constexpr int16_t crR1 = 7193, crG1 = -6030, crB1 = -1164, crR2 = 3596, crG2 = -3015, crB2 = -582;
    static constexpr s32 cOffset = 4210687;  // 128.5 * 32768 - 1
};
static_assert(GammaQ15::yOffset == 33 * 16384 && GammaQ15::cOffset == 257 * 16384 - 1);
// Gray contributes -2 (Cb) and -1 (Cr) per table unit, absorbed by the offset.
static_assert(GammaQ15::cbR1 + GammaQ15::cbG1 + GammaQ15::cbB1 == -2 &&
              GammaQ15::cbR2 + GammaQ15::cbG2 + GammaQ15::cbB2 == -2);
static_assert(GammaQ15::crR1 + GammaQ15::crG1 + GammaQ15::crB1 == -1 &&
              GammaQ15::crR2 + GammaQ15::crG2 + GammaQ15::crB2 == -1);

inline int gamma_luma(int r, int g, int b) {
    return (GammaQ15::yR * r + GammaQ15::yG * g + GammaQ15::yB * b + GammaQ15::yOffset) >> 15;
}

// Terms of four pixels in 32-bit lanes from (R, G) lane pairs and (B, 0) pairs;
// the weights alternate between the first and the second pixel of a pair.
inline __m128i weights(int16_t a1, int16_t b1, int16_t a2, int16_t b2) {
    return _mm_setr_epi16(a1, b1, a2, b2, a1, b1, a2, b2);
}
inline __m128i madd2(__m128i rg, __m128i b0, __m128i wrg, __m128i wb) {
    return _mm_add_epi32(_mm_madd_epi16(rg, wrg), _mm_madd_epi16(b0, wb));
}

// One chroma channel of four pairs from the terms of pixels 0..3 and 4..7.
inline __m128i gamma_chroma(__m128i t0, __m128i t1, __m128i& carry) {
    const __m128i sums = _mm_hadd_epi32(t0, t1);
    const __m128i second =
        _mm_castps_si128(_mm_shuffle_ps(_mm_castsi128_ps(t0), _mm_castsi128_ps(t1), _MM_SHUFFLE(3, 1, 3, 1)));
    const __m128i prev = _mm_alignr_epi8(second, carry, 12);
    carry = second;
    return _mm_srai_epi32(_mm_add_epi32(_mm_add_epi32(sums, prev), _mm_set1_epi32(GammaQ15::cOffset)), 15);
}

struct GammaCarry {
    __m128i cb = _mm_setzero_si128(), cr = _mm_setzero_si128();  // lane 3: the carry
};

// Results of eight pixels: 8 luma values in 16-bit lanes, the Cb and Cr of
// pairs 0..3 in 32-bit lanes.
struct Gamma8 {
    __m128i y, cb, cr;
};
// rg: (R', G') lane pairs of pixels 0..3 and 4..7; b: (B', 0) pairs of the same.
inline Gamma8 gamma8(__m128i rg0, __m128i rg1, __m128i b0, __m128i b1, GammaCarry& c) {
    using G = GammaQ15;
    const __m128i yo = _mm_set1_epi32(G::yOffset);
    const __m128i wyrg = weights(G::yR, G::yG, G::yR, G::yG), wyb = weights(G::yB, 0, G::yB, 0);
    const __m128i y0 = _mm_srai_epi32(_mm_add_epi32(madd2(rg0, b0, wyrg, wyb), yo), 15);
    const __m128i y1 = _mm_srai_epi32(_mm_add_epi32(madd2(rg1, b1, wyrg, wyb), yo), 15);
    const __m128i wcbrg = weights(G::cbR1, G::cbG1, G::cbR2, G::cbG2), wcbb = weights(G::cbB1, 0, G::cbB2, 0);
    const __m128i wcrrg = weights(G::crR1, G::crG1, G::crR2, G::crG2), wcrb = weights(G::crB1, 0, G::crB2, 0);
    const __m128i cb = gamma_chroma(madd2(rg0, b0, wcbrg, wcbb), madd2(rg1, b1, wcbrg, wcbb), c.cb);
    const __m128i cr = gamma_chroma(madd2(rg0, b0, wcrrg, wcrb), madd2(rg1, b1, wcrrg, wcrb), c.cr);
    return {_mm_packs_epi32(y0, y1), cb, cr};
}

// Table values of four pixels p[0..11], fetched one by one into 16-bit lanes:
// (R', G') pairs, and B' in the low lane of each 32-bit lane.
inline void gather4(const int32_t* t, const u8* p, __m128i& rg, __m128i& b) {
    rg = _mm_cvtsi32_si128(t[p[0]]);
    rg = _mm_insert_epi16(rg, t[p[1]], 1);
    rg = _mm_insert_epi16(rg, t[p[3]], 2);
    rg = _mm_insert_epi16(rg, t[p[4]], 3);
    rg = _mm_insert_epi16(rg, t[p[6]], 4);
    rg = _mm_insert_epi16(rg, t[p[7]], 5);
    rg = _mm_insert_epi16(rg, t[p[9]], 6);
    rg = _mm_insert_epi16(rg, t[p[10]], 7);
    b = _mm_cvtsi32_si128(t[p[2]]);
    b = _mm_insert_epi16(b, t[p[5]], 2);
    b = _mm_insert_epi16(b, t[p[8]], 4);
    b = _mm_insert_epi16(b, t[p[11]], 6);
}

// Eight pixels from p: table lookups and the pair arithmetic.
inline Gamma8 gamma_block8(const int32_t* t, const u8* p, GammaCarry& c) {
    __m128i rg0, rg1, b0, b1;
    gather4(t, p, rg0, b0);
    gather4(t, p + 12, rg1, b1);
    return gamma8(rg0, rg1, b0, b1, c);
}

// RGB pixels read through the transfer table.
struct GammaPixels {
    const u8* s;
    void pixel(int x, int& r, int& g, int& b) const {
        const u8* p = s + 3 * ptrdiff_t(x);
        r = tableFwd8u[p[0]];
        g = tableFwd8u[p[1]];
        b = tableFwd8u[p[2]];
    }
};

void row_gamma(const u8* src, u8* dst, int width) {
    const int32_t* t = tableFwd8u.data();
    const Packed<kCbYCr422> d{dst};
    const int pairs = width / 2;
    const int block = width & ~7;
    GammaCarry c;
    int x = 0;
    for (; x + 16 <= block; x += 16) {
        const u8* p = src + 3 * ptrdiff_t(x);
        const Gamma8 a = gamma_block8(t, p, c);
        const Gamma8 b = gamma_block8(t, p + 24, c);
        d.store16(x, _mm_packus_epi16(a.y, b.y),
                  _mm_packus_epi16(_mm_packs_epi32(a.cb, b.cb), _mm_packs_epi32(a.cr, b.cr)));
    }
    if (x < block) {
        const Gamma8 a = gamma_block8(t, src + 3 * ptrdiff_t(x), c);
        const __m128i z = _mm_setzero_si128();
        d.store8(x, _mm_packus_epi16(a.y, z), _mm_packus_epi16(_mm_packs_epi32(a.cb, z), _mm_packs_epi32(a.cr, z)));
        x += 8;
    }
    int carryCb = _mm_extract_epi32(c.cb, 3), carryCr = _mm_extract_epi32(c.cr, 3);
    const GammaPixels s{src};
    for (int k = x / 2; k < pairs; ++k) {
        int r0, g0, b0, r1, g1, b1;
        s.pixel(2 * k, r0, g0, b0);
        s.pixel(2 * k + 1, r1, g1, b1);
        using G = GammaQ15;
        const int cb2 = G::cbR2 * r1 + G::cbG2 * g1 + G::cbB2 * b1;
        const int cr2 = G::crR2 * r1 + G::crG2 * g1 + G::crB2 * b1;
        const int cb = (G::cbR1 * r0 + G::cbG1 * g0 + G::cbB1 * b0 + cb2 + carryCb + G::cOffset) >> 15;
        const int cr = (G::crR1 * r0 + G::crG1 * g0 + G::crB1 * b0 + cr2 + carryCr + G::cOffset) >> 15;
        d.pair(k, gamma_luma(r0, g0, b0), gamma_luma(r1, g1, b1), cb, cr);
        carryCb = cb2;
        carryCr = cr2;
    }
    // The lone pixel in the 16-bit exact forms, on table values.
    lone_pixel(s, d, width);
}

}  // namespace
}  // namespace kvr::p601

using namespace kvr;

KVR_IMPL Status q4_kvriRGBToCbYCr422_8u_C3C2R(const uint8_t* pSrc, int srcStep, uint8_t* pDst, int dstStep,
                                              ImageSize roiSize) {
    if (const Status st = check_ptrs_size(roiSize, 1, 1, pSrc, pDst)) return st;
    drive(roiSize.height, p601::row_filter, roiSize.width, rows(pSrc, srcStep), rows(pDst, dstStep));
    return StatusOk;
}

KVR_IMPL void q4_myRGBToCbYCr422Gamma_8u_C3C2R(const uint8_t* pSrc, uint8_t* pDst, int width, int height, int srcStep,
                                               int dstStep) {
    drive(height, p601::row_gamma, width, rows(pSrc, srcStep), rows(pDst, dstStep));
}

KVR_IMPL Status q4_kvriRGBToCbYCr422Gamma_8u_C3C2R(const uint8_t* pSrc, int srcStep, uint8_t* pDst, int dstStep,
                                                   ImageSize roiSize) {
    if (const Status st = check_ptrs_size(roiSize, 1, 1, pSrc, pDst)) return st;
    q4_myRGBToCbYCr422Gamma_8u_C3C2R(pSrc, pDst, roiSize.width, roiSize.height, srcStep, dstStep);
    return StatusOk;
}
