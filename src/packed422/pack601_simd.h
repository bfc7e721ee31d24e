// Shared pieces of the BT.601 4:2:2 packers and the CbYCr unpacker: coefficient
// sets, the scalar exact forms and the row skeleton, over the frame's sources
// (interleaved or planar RGB) and destinations (packed 4:2:2 in three byte
// orders, or planar Y, Cb, Cr).
//
// Every packer splits a row the same way: the first width & ~7 pixels go through
// 16-bit vector blocks (16 pixels a step, then one 8-pixel step), the rest through
// the scalar form of the function, one pair at a time, then an odd last pixel.
// Readers and writers touch exactly the bytes of the pixels they are given.
#pragma once

#include "frame/layout.h"
#include "frame/pixel_io.h"
#include "frame/simd.h"

#include <algorithm>

namespace kvr::p601 {

// ---------------------------------------------------------------------------
// Coefficient sets, as documented.

// Block luma of the plain and filtered packers: Q14 weights on samples scaled by
// 128, each product rounded (0.257, 0.504, 0.098), plus 16.5 * 64.
struct LumaQ14 {
    static constexpr int16_t r = 4211, g = 8258, b = 1606, offset = 1056;
};
static_assert(LumaQ14::offset == 33 * 32);

// Block chroma of the plain packers: Q14 weights on pair sums scaled by 64
// (0.439, 0.291, 0.148 and 0.439, 0.368, 0.071), plus 128.5 * 64.
struct ChromaQ14 {
    static constexpr int16_t cbB = 7193, cbG = 4768, cbR = 2425;
    static constexpr int16_t crR = 7193, crG = 6029, crB = 1163;
    static constexpr int16_t offset = 8224;
};
static_assert(ChromaQ14::cbB - ChromaQ14::cbG - ChromaQ14::cbR == 0);
static_assert(ChromaQ14::crR - ChromaQ14::crG - ChromaQ14::crB == 1);  // one unit over, as documented
static_assert(ChromaQ14::offset == 257 * 32);

// Block form of the CbYCr packer from four-byte BGR: Q15 luma on samples in the
// high byte of an unsigned lane, Q16 chroma on pair sums scaled by 64, products
// truncated to their high halves, offsets 16.5 * 128 and 128.5 * 128.
struct CbYCrBlockQ16 {
    static constexpr uint16_t yR = 8422, yG = 16515, yB = 3212, yOffset = 2112;
    static constexpr int16_t cbR = -9699, cbG = -19071, cbB = 28770;
    static constexpr int16_t crR = 28770, crG = -24117, crB = -4653;
    static constexpr int16_t cOffset = 16448;
};
static_assert(CbYCrBlockQ16::yOffset == 33 * 64 && CbYCrBlockQ16::cOffset == 257 * 64);

// Exact luma and chroma weights, Q16 (32-bit scalar forms).
struct ExactQ16 {
    static constexpr s32 yR = 16843, yG = 33030, yB = 6423, yOffset = 1081344;  // 16.5 * 65536
    static constexpr s32 cbR = -9699, cbG = -19071, cbB = 28770;
    static constexpr s32 crR = 28770, crG = -24117, crB = -4653;
};
static_assert(ExactQ16::yOffset == 33 * 32768);
static_assert(ExactQ16::cbR + ExactQ16::cbG + ExactQ16::cbB == 0);
static_assert(ExactQ16::crR + ExactQ16::crG + ExactQ16::crB == 0);

// Filtered chroma, block form: weights of the half (first pixel of a pair) and
// quarter (its second pixel, and the carry) terms, rounded products on samples
// scaled by 128; offset 128.5 * 128.
struct FilterQ15 {
    static constexpr int16_t cbR1 = 2425, cbG1 = 4768, cbB1 = 7193;
    static constexpr int16_t cbR2 = 1212, cbG2 = 2384, cbB2 = 3596;
    static constexpr int16_t crR1 = 7193, crG1 = 6029, crB1 = 1163;
    static constexpr int16_t crR2 = 3596, crG2 = 3015, crB2 = 582;
    static constexpr int16_t offset = 16448;
};
static_assert(FilterQ15::cbB1 - FilterQ15::cbG1 - FilterQ15::cbR1 == 0);
static_assert(FilterQ15::cbB2 - FilterQ15::cbG2 - FilterQ15::cbR2 == 0);
static_assert(FilterQ15::crR2 - FilterQ15::crG2 - FilterQ15::crB2 == -1);
// Three terms of at most 255 * 7193 / 256 and the offset stay within a signed lane.
static_assert(7165 + 3582 + 3582 + FilterQ15::offset <= 32767);

// Exact filtered chroma: the pair's offset 128 * 65536 plus a rounding term one
// below a half; the lone last pixel rounds with a full half.
inline constexpr s32 kFilterPairRound = 8388608 + 32767;
inline constexpr s32 kLoneRound = 8388608 + 32768;

// The products of every 16-bit lane form stay within a signed lane.
static_assert(128 * 255 <= 32767 && 64 * 510 <= 32767 && 256 * 255 <= 65535);

// ---------------------------------------------------------------------------
// Scalar exact forms.

inline int luma_exact(int r, int g, int b) {
    return (ExactQ16::yR * r + ExactQ16::yG * g + ExactQ16::yB * b + ExactQ16::yOffset) >> 16;
}
// Chroma difference sums (also of pair sums): zero for gray.
inline int sum_cb(int r, int g, int b) { return ExactQ16::cbR * r + ExactQ16::cbG * g + ExactQ16::cbB * b; }
inline int sum_cr(int r, int g, int b) { return ExactQ16::crR * r + ExactQ16::crG * g + ExactQ16::crB * b; }
// Cb of a lone last pixel: its own colour, rounded by a half.
inline int lone_cb(int r, int g, int b) { return (sum_cb(r, g, b) + kLoneRound) >> 16; }

// ---------------------------------------------------------------------------
// Vector helpers.

using Px = RgbBytes;

// Channel orders: the frame's; four-byte sources do not read their fourth byte.
using BGRX4 = BGRA4;

// Sources: the frame's interleaved rows (A: every 16-byte load is aligned) and
// colour planes.
template <class O, bool A = false>
using Interleaved = RgbSource<O, A>;
using Planar3 = RgbPlanes;

// Destinations: the frame's packed 4:2:2 row of byte order K (A: every 16-byte
// store is aligned) and planar Y, Cb, Cr rows.
template <C2Order K, bool A = false>
using Packed = Ycc422Sink<K, A>;
using Planar3Dst = Ycc422PlaneSink;

// Channel bytes of 8 pixels as 16-bit lanes: lo = pixels 0..7, hi = 8..15.
using px::hi16;
using px::lo16;

// Block luma with rounded Q14 products of samples scaled by 128: 16 luma bytes.
// The samples are taken even and odd pixels apart, each scaled by 64 with one
// multiply-add (by 64 and 0, or 0 and 64), against doubled weights: the same
// products as of samples scaled by 128.
inline __m128i luma_q14(const Px& p) {
    static_assert(2 * LumaQ14::g <= 32767);
    const __m128i wr = _mm_set1_epi16(2 * LumaQ14::r), wg = _mm_set1_epi16(2 * LumaQ14::g);
    const __m128i wb = _mm_set1_epi16(2 * LumaQ14::b), off = _mm_set1_epi16(LumaQ14::offset);
    auto half = [&](__m128i k) {
        __m128i s = _mm_add_epi16(_mm_mulhrs_epi16(_mm_maddubs_epi16(p.r, k), wr),
                                  _mm_mulhrs_epi16(_mm_maddubs_epi16(p.g, k), wg));
        s = _mm_add_epi16(s, _mm_mulhrs_epi16(_mm_maddubs_epi16(p.b, k), wb));
        return _mm_srai_epi16(_mm_add_epi16(s, off), 6);
    };
    const __m128i eo = _mm_packus_epi16(half(_mm_set1_epi16(0x0040)), half(_mm_set1_epi16(0x4000)));
    return _mm_shuffle_epi8(eo, _mm_setr_epi8(0, 8, 1, 9, 2, 10, 3, 11, 4, 12, 5, 13, 6, 14, 7, 15));
}

// Sums of the two bytes of each pixel pair times 64, as 16-bit lanes (8 pairs);
// 64 * 510 still fits a signed lane.
inline __m128i pair_sums64(__m128i v) { return _mm_maddubs_epi16(v, _mm_set1_epi8(64)); }

// Luma bytes and chroma bytes (8 Cb, then 8 Cr) of one vector block.
struct Block {
    __m128i y, c;
};

// The vector part of a row: pixels 0 .. (width & ~7) - 1, 16 a step and then one
// step of 8 (half = true; the upper lanes are then unused). Returns the first
// pixel left for the scalar forms.
template <class Src, class Dst, class F>
inline int block_part(const Src& s, const Dst& d, int width, F&& f) {
    const int end = width & ~7;
    int x = 0;
    for (; x + 16 <= end; x += 16) {
        const Block b = f(s.bytes16(x), false);
        d.store16(x, b.y, b.c);
    }
    if (x < end) {
        const Block b = f(s.bytes8(x), true);
        d.store8(x, b.y, b.c);
        x += 8;
    }
    return x;
}

// The scalar pairs from pixel x on: f(first pixel, second pixel) gives the
// pair's luma and chroma.
template <class Src, class Dst, class F>
inline void exact_pairs(const Src& s, const Dst& d, int x, int width, F&& f) {
    for (int k = x / 2; k < width / 2; ++k) {
        int r0, g0, b0, r1, g1, b1;
        s.pixel(2 * k, r0, g0, b0);
        s.pixel(2 * k + 1, r1, g1, b1);
        int cb, cr;
        f(r0, g0, b0, r1, g1, b1, cb, cr);
        d.pair(k, luma_exact(r0, g0, b0), luma_exact(r1, g1, b1), cb, cr);
    }
}

// The lone last pixel of an odd row: its own Cb, and its luma.
template <class Src, class Dst>
inline void lone_pixel(const Src& s, const Dst& d, int width) {
    if (width & 1) {
        int r, g, b;
        s.pixel(width - 1, r, g, b);
        d.lone(width - 1, lone_cb(r, g, b), luma_exact(r, g, b));
    }
}

}  // namespace kvr::p601
