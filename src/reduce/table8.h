// Per-call tables for 8-bit sources. With an 8-bit source an element's result
// depends only on its value and its position in the 4x4 tile, so a call first
// tabulates the 256 results of each tile position with the scalar rule, then
// reduces the image from the tables.
//
// A table is a step function of the value. When every position has few steps,
// the blocks evaluate it in SIMD as c0 + sum of d_k over the steps b_k <= v
// (byte arithmetic, so any step sizes); otherwise each element is looked up.
#pragma once

#include "reduce/reduce_arith.h"
#include "frame/simd.h"

#include <emmintrin.h>

namespace kvr::reduce {

struct Tables8 {
    const uint8_t* at[4][4];  // [row phase][column phase]
};

namespace table8_detail {

constexpr int kMaxSteps = 8;

// The steps of one table: value b where the result changes, by d (mod 256).
struct Steps8 {
    int n = 0;
    uint8_t b[kMaxSteps], d[kMaxSteps];
    uint8_t c0 = 0;
};
inline bool find_steps(const uint8_t* t, Steps8& s) {
    s.c0 = t[0];
    for (int v = 1; v < 256; ++v)
        if (t[v] != t[v - 1]) {
            if (s.n == kMaxSteps) return false;
            s.b[s.n] = uint8_t(v), s.d[s.n] = uint8_t(t[v] - t[v - 1]), ++s.n;
        }
    return true;
}

// One 16-byte block whose lanes meet given tile positions.
struct Block {
    int n;
    __m128i c0, b[kMaxSteps], d[kMaxSteps];
    __m128i apply(__m128i v) const {
        __m128i acc = c0;
        for (int k = 0; k < n; ++k) {
            const __m128i ge = _mm_cmpeq_epi8(_mm_max_epu8(v, b[k]), v);
            acc = _mm_add_epi8(acc, _mm_and_si128(ge, d[k]));
        }
        return acc;
    }
};
// lanePos[j]: the column phase of lane j. Unused steps have d = 0.
inline void make_block(Block& blk, const Steps8* pos, const int* lanePos) {
    alignas(16) uint8_t c0[16], b[kMaxSteps][16], d[kMaxSteps][16];
    int n = 0;
    for (int j = 0; j < 16; ++j) n = pos[lanePos[j]].n > n ? pos[lanePos[j]].n : n;
    for (int j = 0; j < 16; ++j) {
        const Steps8& s = pos[lanePos[j]];
        c0[j] = s.c0;
        for (int k = 0; k < n; ++k) {
            b[k][j] = k < s.n ? s.b[k] : 255;
            d[k][j] = k < s.n ? s.d[k] : 0;
        }
    }
    blk.n = n;
    blk.c0 = _mm_load_si128(reinterpret_cast<const __m128i*>(c0));
    for (int k = 0; k < n; ++k) {
        blk.b[k] = _mm_load_si128(reinterpret_cast<const __m128i*>(b[k]));
        blk.d[k] = _mm_load_si128(reinterpret_cast<const __m128i*>(d[k]));
    }
}

}  // namespace table8_detail

// Reduces every reduced element of the region from the tables: SIMD blocks of
// 16 pixels (C1), 16 pixels in three blocks (C3) or 4 pixels (C4) where the
// tables have few steps, element lookups for the rest of a row and for AC4.
template <Lay Y>
inline void reduce_from_tables(const uint8_t* src, ptrdiff_t srcStep, uint8_t* dst, ptrdiff_t dstStep, ImageSize roi,
                               const Tables8& t) {
    using namespace table8_detail;
    constexpr int pix = kPix<Y>, red = kRed<Y>;
    constexpr int slots = Y == Lay::C3 ? 3 : 1;  // blocks per group of pixels
    constexpr int groupPix = Y == Lay::C4 ? 4 : 16;
    bool simd = Y != Lay::AC4;
    Block blk[4][slots];
    if (Y != Lay::AC4) {
        for (int r = 0; r < 4 && simd; ++r) {
            Steps8 pos[4];
            for (int c = 0; c < 4 && simd; ++c) simd = find_steps(t.at[r][c], pos[c]);
            for (int s = 0; s < slots && simd; ++s) {
                int lanePos[16];
                for (int j = 0; j < 16; ++j) lanePos[j] = ((16 * s + j) / pix) & 3;
                make_block(blk[r][s], pos, lanePos);
            }
        }
    }
    for (int y = 0; y < roi.height; ++y) {
        const uint8_t* s = row_at(src, srcStep, y);
        uint8_t* d = row_at(dst, dstStep, y);
        const uint8_t* const* tr = t.at[y & 3];
        int x = 0;
        if (simd) {
            for (; x + groupPix <= roi.width; x += groupPix)
                for (int k = 0; k < slots; ++k) {
                    const ptrdiff_t i = ptrdiff_t(x) * pix + 16 * k;
                    storeu(d + i, blk[y & 3][k].apply(loadu(s + i)));
                }
        }
        for (; x < roi.width; ++x) {
            const uint8_t* tx = tr[x & 3];
            const ptrdiff_t i = ptrdiff_t(x) * pix;
            for (int c = 0; c < red; ++c) d[i + c] = tx[s[i + c]];
        }
    }
}

}  // namespace kvr::reduce
