// Subsampled RGB -> BT.601 YCbCr row kernels: 4:2:0 row pairs (planar or
// interleaved chroma) and 4:1:1 rows.
//
// Chroma of a block is computed from the sums of its four pixels. Blocks inside
// vector steps take the kernel's vector form for luma and chroma; every other
// whole block takes the 32-bit Q16 block-sum form.
#pragma once

#include "frame/drivers.h"
#include "yuv/ycbcr601_fwd_simd.h"

namespace kvr::ycf {

// Where the chroma of a row pair goes: two planes, or one plane of Cb,Cr pairs.
struct PlanarChroma {
    u8* cb;
    u8* cr;
    template <int Blocks>
    void store(int block, __m128i cb16, __m128i cr16) const {
        if constexpr (Blocks == 8) {
            const __m128i both = _mm_packus_epi16(cb16, cr16);
            storel(cb + block, both);
            storeh(cr + block, both);
        } else {
            store_bytes<Blocks>(cb + block, _mm_packus_epi16(cb16, cb16));
            store_bytes<Blocks>(cr + block, _mm_packus_epi16(cr16, cr16));
        }
    }
    void put(int block, u8 u, u8 v) const { cb[block] = u, cr[block] = v; }
};
struct InterleavedChroma {
    u8* cbcr;
    template <int Blocks>
    void store(int block, __m128i cb16, __m128i cr16) const {
        // Cb bytes then Cr bytes, interleaved by one shuffle.
        const __m128i zip = _mm_setr_epi8(0, 8, 1, 9, 2, 10, 3, 11, 4, 12, 5, 13, 6, 14, 7, 15);
        store_bytes<2 * Blocks>(cbcr + 2 * block, _mm_shuffle_epi8(_mm_packus_epi16(cb16, cr16), zip));
    }
    void put(int block, u8 u, u8 v) const { cbcr[2 * block] = u, cbcr[2 * block + 1] = v; }
};

// Forms with a luma of 16 pixels straight from channel bytes.
template <class Form>
inline constexpr bool kByteLuma = requires(__m128i v) {
    Form::luma_bytes(v, v, v);
};

// Forms whose luma lanes are packed 16 below and offset as bytes.
template <class Form>
inline constexpr bool kLumaBelow16 = requires(__m128i v) {
    Form::luma_below16(v, v, v);
};

// Luma bytes of the pixels of two groups of eight lanes (samples times 256).
template <class Form>
inline __m128i luma_bytes(__m128i rl, __m128i gl, __m128i bl, __m128i rh, __m128i gh, __m128i bh) {
    if constexpr (kLumaBelow16<Form>)
        return Form::luma_pack(Form::luma_below16(rl, gl, bl), Form::luma_below16(rh, gh, bh));
    else
        return _mm_packus_epi16(Form::luma(rl, gl, bl), Form::luma(rh, gh, bh));
}

// Luma of P pixels (P <= 16) from channel bytes, stored to y.
template <class Form, int P>
inline void store_luma(u8* y, __m128i r, __m128i g, __m128i b) {
    if constexpr (kByteLuma<Form>) {
        store_bytes<P>(y, Form::luma_bytes(r, g, b));
    } else if constexpr (P > 8) {
        store_bytes<P>(y, luma_bytes<Form>(lo8(r), lo8(g), lo8(b), hi8(r), hi8(g), hi8(b)));
    } else {
        const __m128i rl = lo8(r), gl = lo8(g), bl = lo8(b);
        store_bytes<P>(y, luma_bytes<Form>(rl, gl, bl, rl, gl, bl));
    }
}

// One whole 2x2 block in the Q16 block-sum form.
template <class Ord, class Chroma>
inline void block_420_scalar(const u8* s0, const u8* s1, u8* y0, u8* y1, const Chroma& out, int i) {
    const u8* p[4] = {s0 + ptrdiff_t(2 * i) * Ord::bpp, s0 + ptrdiff_t(2 * i + 1) * Ord::bpp,
                      s1 + ptrdiff_t(2 * i) * Ord::bpp, s1 + ptrdiff_t(2 * i + 1) * Ord::bpp};
    u8* y[4] = {y0 + 2 * i, y0 + 2 * i + 1, y1 + 2 * i, y1 + 2 * i + 1};
    int sr = 0, sg = 0, sb = 0;
    for (int k = 0; k < 4; ++k) {
        const int r = p[k][Ord::r], g = p[k][Ord::g], b = p[k][Ord::b];
        *y[k] = luma_q16(r, g, b);
        sr += r, sg += g, sb += b;
    }
    out.put(i, cb_sum_q16(sr, sg, sb), cr_sum_q16(sr, sg, sb));
}

// Luma of P pixels of one row from its channel bytes.
template <class Ord, class Form, int P>
inline void gather_luma(const u8* s, u8* y, __m128i& r, __m128i& g, __m128i& b) {
    gather<Ord, P>(s, r, g, b);
    store_luma<Form, P>(y, r, g, b);
}

// 16 four-byte pixels in the split arrangement of gather16_split, their luma
// stored to y: the unpacked halves of red and green are already luma lanes.
template <class Ord, class Form>
inline void split_luma16(const u8* s, u8* y, __m128i& rg0, __m128i& rg1, __m128i& b) {
    gather16_split<Ord>(s, rg0, rg1, b);
    storeu(y, luma_bytes<Form>(lo8(rg0), hi8(rg0), lo8(b), lo8(rg1), hi8(rg1), hi8(b)));
}

// One vector step of P pixels (P / 2 blocks) of a row pair starting at block i.
// The chroma forms take the block sums times 32, which is what the row pair
// sums give when each is weighted by 32 (the total stays below 2^15).
template <class Ord, class Form, int P, class Chroma>
[[gnu::always_inline]] inline void step_420(const u8* s0, const u8* s1, u8* y0, u8* y1, const Chroma& out, int i) {
    const ptrdiff_t px = 2 * ptrdiff_t(i);
    if constexpr (Ord::bpp == 4 && P == 16 && !kByteLuma<Form>) {
        // Red and green stay in half vectors: their unpacked halves are already
        // the luma lanes, and their pair sums are regrouped once per row pair.
        __m128i a0, c0, b0, a1, c1, b1;
        split_luma16<Ord, Form>(s0 + px * 4, y0 + px, a0, c0, b0);
        split_luma16<Ord, Form>(s1 + px * 4, y1 + px, a1, c1, b1);
        const __m128i lo = _mm_add_epi16(pair_sums32(a0), pair_sums32(a1));  // red, green of blocks 0..3
        const __m128i hi = _mm_add_epi16(pair_sums32(c0), pair_sums32(c1));  // blocks 4..7
        __m128i cb, cr;
        Form::chroma_sums32(_mm_unpacklo_epi64(lo, hi), _mm_unpackhi_epi64(lo, hi),
                            _mm_add_epi16(pair_sums32(b0), pair_sums32(b1)), cb, cr);
        out.template store<P / 2>(i, cb, cr);
        return;
    }
    __m128i r0, g0, b0, r1, g1, b1;
    gather_luma<Ord, Form, P>(s0 + px * Ord::bpp, y0 + px, r0, g0, b0);
    gather_luma<Ord, Form, P>(s1 + px * Ord::bpp, y1 + px, r1, g1, b1);
    __m128i cb, cr;
    Form::chroma_sums32(_mm_add_epi16(pair_sums32(r0), pair_sums32(r1)),
                        _mm_add_epi16(pair_sums32(g0), pair_sums32(g1)),
                        _mm_add_epi16(pair_sums32(b0), pair_sums32(b1)), cb, cr);
    out.template store<P / 2>(i, cb, cr);
}

// A 4:2:0 row pair of n whole blocks: vector steps of 8 blocks, one of 4 blocks,
// (with TwoBlockStep) one of 2 blocks, then the remaining blocks one at a time.
template <class Ord, class Form, bool TwoBlockStep, class Chroma>
inline void row_pair_420(const u8* s0, const u8* s1, u8* y0, u8* y1, const Chroma& chroma, int n) {
    const Chroma out = chroma;  // a local copy: the stores cannot change its pointers
    int i = 0;
    for (; i + 8 <= n; i += 8) step_420<Ord, Form, 16>(s0, s1, y0, y1, out, i);
    if (n - i >= 4) step_420<Ord, Form, 8>(s0, s1, y0, y1, out, i), i += 4;
    if constexpr (TwoBlockStep)
        if (n - i >= 2) step_420<Ord, Form, 4>(s0, s1, y0, y1, out, i), i += 2;
    for (; i < n; ++i) block_420_scalar<Ord>(s0, s1, y0, y1, out, i);
}

// 32 times the sums of four adjacent samples of channel bytes a (columns 0..15) and b (16..31):
// the pair sums added in 32 bits by a multiply-add and packed back (at most 32640).
inline __m128i quad_sums32(__m128i a, __m128i b) {
    const __m128i one = c16(1);
    return _mm_packs_epi32(_mm_madd_epi16(pair_sums32(a), one), _mm_madd_epi16(pair_sums32(b), one));
}

// A 4:1:1 row: vector steps of 32 columns, one of 16, then the remaining whole
// blocks in the Q16 block-sum form; with LeftoverLuma the columns after the last
// whole block get their Q16 luma (and no chroma).
template <class Ord, class Form, bool LeftoverLuma>
inline void row_411(const u8* s, u8* y, u8* cb, u8* cr, int width) {
    const PlanarChroma out{cb, cr};
    const int n = width / 4;
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const ptrdiff_t px = 4 * ptrdiff_t(i);
        if constexpr (Ord::bpp == 4 && !kByteLuma<Form>) {
            // Red and green in half vectors (as in the 4:2:0 step): their quad sums
            // come out as blocks 0,1 | 0,1 | 2,3 | 2,3 (and 4..7), one dword per
            // pair of blocks, regrouped by two dword shuffles.
            __m128i a0, a1, ab, c0, c1, cb_;
            split_luma16<Ord, Form>(s + px * 4, y + px, a0, a1, ab);
            split_luma16<Ord, Form>(s + (px + 16) * 4, y + px + 16, c0, c1, cb_);
            const __m128 lo = _mm_castsi128_ps(quad_sums32(a0, a1)), hi = _mm_castsi128_ps(quad_sums32(c0, c1));
            __m128i u, v;
            Form::chroma_sums32(_mm_castps_si128(_mm_shuffle_ps(lo, hi, 0x88)), _mm_castps_si128(_mm_shuffle_ps(lo, hi, 0xDD)),
                                quad_sums32(ab, cb_), u, v);
            out.store<8>(i, u, v);
            continue;
        }
        __m128i r0, g0, b0, r1, g1, b1;
        gather<Ord, 16>(s + px * Ord::bpp, r0, g0, b0);
        gather<Ord, 16>(s + (px + 16) * Ord::bpp, r1, g1, b1);
        store_luma<Form, 16>(y + px, r0, g0, b0);
        store_luma<Form, 16>(y + px + 16, r1, g1, b1);
        __m128i u, v;
        Form::chroma_sums32(quad_sums32(r0, r1), quad_sums32(g0, g1), quad_sums32(b0, b1), u, v);
        out.store<8>(i, u, v);
    }
    if (n - i >= 4) {
        const ptrdiff_t px = 4 * ptrdiff_t(i);
        __m128i r0, g0, b0;
        gather<Ord, 16>(s + px * Ord::bpp, r0, g0, b0);
        store_luma<Form, 16>(y + px, r0, g0, b0);
        __m128i u, v;
        Form::chroma_sums32(quad_sums32(r0, r0), quad_sums32(g0, g0), quad_sums32(b0, b0), u, v);
        out.store<4>(i, u, v);
        i += 4;
    }
    for (; i < n; ++i) {
        int sr = 0, sg = 0, sb = 0;
        for (int k = 4 * i; k < 4 * i + 4; ++k) {
            const u8* p = s + ptrdiff_t(k) * Ord::bpp;
            y[k] = luma_q16(p[Ord::r], p[Ord::g], p[Ord::b]);
            sr += p[Ord::r], sg += p[Ord::g], sb += p[Ord::b];
        }
        out.put(i, cb_sum_q16(sr, sg, sb), cr_sum_q16(sr, sg, sb));
    }
    if constexpr (LeftoverLuma)
        for (int k = 4 * n; k < width; ++k) {
            const u8* p = s + ptrdiff_t(k) * Ord::bpp;
            y[k] = luma_q16(p[Ord::r], p[Ord::g], p[Ord::b]);
        }
}

// Walks the row pairs of a 4:2:0 region; make_chroma(k) gives chroma row k's target.
template <class Ord, class Form, bool TwoBlockStep, class MakeChroma>
inline void drive_420(const u8* src, int srcStep, u8* y, int yStep, MakeChroma make_chroma, ImageSize roi) {
    drive(roi.height / 2, row_pair_420<Ord, Form, TwoBlockStep, decltype(make_chroma(0))>, roi.width / 2,
          pairs(src, srcStep), pairs(y, yStep), each(make_chroma));
}

}  // namespace kvr::ycf
