// Row kernels of the byte-moving chroma conversions. Every output byte is one
// input byte, so the vector blocks and the scalar remainder write the same
// values; the remainder exists so that no load or store runs past the row.
//
// Packed rows are 4:2:2 pixel pairs in one of the C2Order byte orders. "Planar"
// chroma is two rows (Cb, Cr); "semi" chroma is one row of interleaved pairs.
// Loads never read beyond the bytes the row holds for the region.
#pragma once

#include "chroma/chroma_frame.h"
#include "frame/bytemove.h"

#include <tmmintrin.h>

namespace kvr::cc {

// ---------------------------------------------------------------------------
// Small vector helpers

inline __m128i lo_bytes(__m128i v) { return _mm_and_si128(v, _mm_set1_epi16(0x00FF)); }
inline __m128i hi_bytes(__m128i v) { return _mm_srli_epi16(v, 8); }
// Even bytes of a and b, a's first (32 bytes -> 16).
inline __m128i even_bytes(__m128i a, __m128i b) { return _mm_packus_epi16(lo_bytes(a), lo_bytes(b)); }
inline __m128i odd_bytes(__m128i a, __m128i b) { return _mm_packus_epi16(hi_bytes(a), hi_bytes(b)); }
// The two bytes of every 16-bit unit exchanged.
inline __m128i swap_bytes16(__m128i v) { return _mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8)); }
// Even 16-bit units of v in the low 8 bytes, odd units in the high 8 bytes.
inline __m128i split_units16(__m128i v) {
    return _mm_shuffle_epi8(v, _mm_setr_epi8(0, 1, 4, 5, 8, 9, 12, 13, 2, 3, 6, 7, 10, 11, 14, 15));
}

// ---------------------------------------------------------------------------
// Packed 4:2:2 row -> luma row and chroma

enum class COut { None, Planar, Semi };

// The shuffle that gathers, from 16 bytes (4 pixel pairs) of order O, the 8 luma
// bytes in bytes 0..7, the 4 Cb bytes in 8..11 and the 4 Cr bytes in 12..15.
template <C2Order O>
inline constexpr Mask kSplit = make_mask([](int i) {
    return i < 8 ? 4 * (i / 2) + (i & 1 ? O.y1 : O.y0) : i < 12 ? 4 * (i - 8) + O.cb : 4 * (i - 12) + O.cr;
});
template <C2Order O>
inline __m128i split_mask() {
    return kSplit<O>.v();
}

// For 4:1:1: from 16 bytes of order O, the 8 luma bytes in bytes 0..7 and the Cb
// and Cr of pixel pairs 0 and 2 in bytes 8, 9 and 10, 11.
template <C2Order O>
inline constexpr Mask kSplitEven = make_mask([](int i) {
    return i < 8 ? 4 * (i / 2) + (i & 1 ? O.y1 : O.y0) : i < 10 ? 8 * (i - 8) + O.cb : i < 12 ? 8 * (i - 10) + O.cr : -1;
});

// 32 pixels (64 bytes) of a packed row: 32 luma bytes, 16 Cb and 16 Cr samples.
struct Split32 {
    __m128i y0, y1, cb, cr;
};
template <C2Order O, bool A = false>
inline Split32 split32(const u8* s, __m128i mask) {
    const __m128i v0 = _mm_shuffle_epi8(load16<A>(s), mask);
    const __m128i v1 = _mm_shuffle_epi8(load16<A>(s + 16), mask);
    const __m128i v2 = _mm_shuffle_epi8(load16<A>(s + 32), mask);
    const __m128i v3 = _mm_shuffle_epi8(load16<A>(s + 48), mask);
    const __m128i t01 = _mm_unpackhi_epi32(v0, v1);
    const __m128i t23 = _mm_unpackhi_epi32(v2, v3);
    return {_mm_unpacklo_epi64(v0, v1), _mm_unpacklo_epi64(v2, v3), _mm_unpacklo_epi64(t01, t23),
            _mm_unpackhi_epi64(t01, t23)};
}
// Cb, Cr pairs of every second sample of a block (4:1:1): 8 pairs.
inline __m128i pairs_of_even(const Split32& b) {
    return _mm_unpacklo_epi8(_mm_packus_epi16(lo_bytes(b.cb), lo_bytes(b.cb)),
                             _mm_packus_epi16(lo_bytes(b.cr), lo_bytes(b.cr)));
}

// One packed row of W pixels (W even, or any W with COut::None) to luma row y and
// the chroma of C: Planar writes Cb to c0 and Cr to c1, Semi writes Cb, Cr pairs to
// c0. With Dec == 2 only the chroma of every second pixel pair is kept (4:1:1; W a
// multiple of 4). NT: 16-byte stores of the vector blocks are non-temporal (the
// caller guarantees 16-byte-aligned destination rows). A: aligned source rows.
template <C2Order O, COut C, int Dec, bool NT = false, bool A = false>
inline void split_row(const u8* src, u8* y, u8* c0, u8* c1, int W) {
    static_assert(Dec == 1 || Dec == 2);
    const __m128i mask = split_mask<O>();
    int x = 0;
    if constexpr (NT && C == COut::Semi && Dec == 2) {
        // Streaming stores go out in whole 64-byte lines: 128 pixels give two lines
        // of luma and one of chroma pairs.
        for (; x + 128 <= W; x += 128) {
            __m128i pairs[4];
            unrolled<4>([&](int k) {
                const Split32 b = split32<O>(src + 2 * x + 64 * k, mask);
                store_a<NT>(y + x + 32 * k, b.y0);
                store_a<NT>(y + x + 32 * k + 16, b.y1);
                pairs[k] = pairs_of_even(b);
            });
            unrolled<4>([&](int k) { store_a<NT>(c0 + x / 2 + 16 * k, pairs[k]); });
        }
    }
    if constexpr (C == COut::Planar && Dec == 2) {
        // 32 pixels: 32 luma bytes, the 8 Cb and 8 Cr samples of every second pair.
        const __m128i even = kSplitEven<O>.v();
        for (; x + 32 <= W; x += 32) {
            const u8* s = src + 2 * x;
            const __m128i v0 = _mm_shuffle_epi8(load16<A>(s), even), v1 = _mm_shuffle_epi8(load16<A>(s + 16), even);
            const __m128i v2 = _mm_shuffle_epi8(load16<A>(s + 32), even), v3 = _mm_shuffle_epi8(load16<A>(s + 48), even);
            storeu(y + x, _mm_unpacklo_epi64(v0, v1));
            storeu(y + x + 16, _mm_unpacklo_epi64(v2, v3));
            // Cb 0..3, Cr 0..3 and Cb 4..7, Cr 4..7, then Cb 0..7 and Cr 0..7.
            const __m128i c = _mm_unpacklo_epi32(_mm_unpackhi_epi16(v0, v1), _mm_unpackhi_epi16(v2, v3));
            storel(c0 + x / 4, c);
            storel(c1 + x / 4, _mm_unpackhi_epi64(c, c));
        }
    }
    for (; x + 32 <= W; x += 32) {
        const Split32 b = split32<O, A>(src + 2 * x, mask);
        store_a<NT>(y + x, b.y0);
        store_a<NT>(y + x + 16, b.y1);
        if constexpr (C != COut::None) {
            if constexpr (Dec == 1) {
                const int j = x / 2;
                if constexpr (C == COut::Planar) {
                    storeu(c0 + j, b.cb);
                    storeu(c1 + j, b.cr);
                } else {
                    store_a<NT>(c0 + 2 * j, _mm_unpacklo_epi8(b.cb, b.cr));
                    store_a<NT>(c0 + 2 * j + 16, _mm_unpackhi_epi8(b.cb, b.cr));
                }
            } else if constexpr (C == COut::Semi) {  // planar 4:1:1 rows took the loop above
                store_a<NT>(c0 + 2 * (x / 4), pairs_of_even(b));
            }
        }
    }
    if constexpr (C != COut::None && Dec == 1) {
        // One block of 16 pixels: 16 luma bytes, 8 Cb and 8 Cr samples.
        if (x + 16 <= W) {
            const __m128i v0 = _mm_shuffle_epi8(load16<A>(src + 2 * x), mask);
            const __m128i v1 = _mm_shuffle_epi8(load16<A>(src + 2 * x + 16), mask);
            const __m128i t = _mm_unpackhi_epi32(v0, v1);  // 8 Cb, 8 Cr
            storeu(y + x, _mm_unpacklo_epi64(v0, v1));
            if constexpr (C == COut::Planar) {
                storel(c0 + x / 2, t);
                storel(c1 + x / 2, _mm_srli_si128(t, 8));
            } else {
                storeu(c0 + x, _mm_unpacklo_epi8(t, _mm_srli_si128(t, 8)));
            }
            x += 16;
        }
    }
    constexpr int step = C == COut::None ? 1 : 2 * Dec;  // pixels per remainder step
    for (; x + step <= W; x += step) {
        const u8* s = src + 2 * x;
        for (int p = 0; p < step; p += 2) {
            y[x + p] = s[2 * p + O.y0];
            if (step > 1) y[x + p + 1] = s[2 * p + O.y1];
        }
        if constexpr (C == COut::Planar) {
            c0[x / (2 * Dec)] = s[O.cb];
            c1[x / (2 * Dec)] = s[O.cr];
        } else if constexpr (C == COut::Semi) {
            c0[2 * (x / (2 * Dec))] = s[O.cb];
            c0[2 * (x / (2 * Dec)) + 1] = s[O.cr];
        }
    }
}

// Luma of a packed row: W pixels, any W.
template <C2Order O>
inline void luma_row(const u8* src, u8* y, int W) {
    split_row<O, COut::None, 1>(src, y, nullptr, nullptr, W);
}

// ---------------------------------------------------------------------------
// Luma row and chroma -> packed 4:2:2 row

enum class CIn { Planar, Semi };

// A packed row of order O from luma row y and chroma: Planar reads Cb from c0 and
// Cr from c1, Semi reads Cb, Cr pairs from c0. With Dup == 2 every chroma sample
// serves two pixel pairs (4:1:1; W a multiple of 4). W even.
template <C2Order O, CIn C, int Dup, bool NT = false>
inline void merge_row(const u8* y, const u8* c0, const u8* c1, u8* dst, int W) {
    static_assert(Dup == 1 || Dup == 2);
    int x = 0;
    for (; x + 32 <= W; x += 32) {
        const __m128i y0 = loadu(y + x), y1 = loadu(y + x + 16);
        __m128i cc0, cc1;  // the chroma pairs of the 16 pixel pairs, first byte first
        if constexpr (Dup == 1) {
            const int j = x / 2;
            if constexpr (C == CIn::Planar) {
                // The first chroma byte of a pair from the plane that the order
                // puts first.
                const __m128i a = loadu(c0 + j), b = loadu(c1 + j);
                cc0 = O.cb_first() ? _mm_unpacklo_epi8(a, b) : _mm_unpacklo_epi8(b, a);
                cc1 = O.cb_first() ? _mm_unpackhi_epi8(a, b) : _mm_unpackhi_epi8(b, a);
            } else {
                cc0 = loadu(c0 + 2 * j);
                cc1 = loadu(c0 + 2 * j + 16);
            }
        } else {
            const int m = x / 4;
            __m128i t;
            if constexpr (C == CIn::Planar)
                t = O.cb_first() ? _mm_unpacklo_epi8(loadl(c0 + m), loadl(c1 + m))
                                 : _mm_unpacklo_epi8(loadl(c1 + m), loadl(c0 + m));
            else t = loadu(c0 + 2 * m);
            cc0 = _mm_unpacklo_epi16(t, t);
            cc1 = _mm_unpackhi_epi16(t, t);
        }
        if constexpr (!O.cb_first() && C != CIn::Planar) {  // Cb, Cr pairs read
            cc0 = swap_bytes16(cc0);
            cc1 = swap_bytes16(cc1);
        }
        u8* d = dst + 2 * x;
        if constexpr (O.y_first()) {
            store_a<NT>(d, _mm_unpacklo_epi8(y0, cc0));
            store_a<NT>(d + 16, _mm_unpackhi_epi8(y0, cc0));
            store_a<NT>(d + 32, _mm_unpacklo_epi8(y1, cc1));
            store_a<NT>(d + 48, _mm_unpackhi_epi8(y1, cc1));
        } else {
            store_a<NT>(d, _mm_unpacklo_epi8(cc0, y0));
            store_a<NT>(d + 16, _mm_unpackhi_epi8(cc0, y0));
            store_a<NT>(d + 32, _mm_unpacklo_epi8(cc1, y1));
            store_a<NT>(d + 48, _mm_unpackhi_epi8(cc1, y1));
        }
    }
    for (; x + 2 <= W; x += 2) {
        const int k = x / (2 * Dup);
        u8* d = dst + 2 * x;
        d[O.y0] = y[x];
        d[O.y1] = y[x + 1];
        if constexpr (C == CIn::Planar) {
            d[O.cb] = c0[k];
            d[O.cr] = c1[k];
        } else {
            d[O.cb] = c0[2 * k];
            d[O.cr] = c0[2 * k + 1];
        }
    }
}

// ---------------------------------------------------------------------------
// Packed 4:2:2 row -> packed 4:2:2 row in another byte order

// Byte b of the pair order To holds the byte of the same sample in the order From.
// (Filled at run time: the compiler folds it to a constant, and the reorder rows
// are tuned with this form inlined.)
template <C2Order From, C2Order To>
inline __m128i reorder_mask() {
    alignas(16) int8_t m[16];
    for (int g = 0; g < 4; ++g) {
        m[4 * g + To.y0] = int8_t(4 * g + From.y0);
        m[4 * g + To.y1] = int8_t(4 * g + From.y1);
        m[4 * g + To.cb] = int8_t(4 * g + From.cb);
        m[4 * g + To.cr] = int8_t(4 * g + From.cr);
    }
    return _mm_load_si128(reinterpret_cast<const __m128i*>(m));
}

template <C2Order From, C2Order To, bool NT = false>
inline void reorder_row(const u8* src, u8* dst, int W) {
    const __m128i mask = reorder_mask<From, To>();
    const int n = 2 * W;  // bytes
    int b = 0;
    for (; b + 64 <= n; b += 64) {
        const __m128i v0 = loadu(src + b), v1 = loadu(src + b + 16);
        const __m128i v2 = loadu(src + b + 32), v3 = loadu(src + b + 48);
        store_a<NT>(dst + b, _mm_shuffle_epi8(v0, mask));
        store_a<NT>(dst + b + 16, _mm_shuffle_epi8(v1, mask));
        store_a<NT>(dst + b + 32, _mm_shuffle_epi8(v2, mask));
        store_a<NT>(dst + b + 48, _mm_shuffle_epi8(v3, mask));
    }
    for (; b + 16 <= n; b += 16) store_a<NT>(dst + b, _mm_shuffle_epi8(loadu(src + b), mask));
    for (; b + 4 <= n; b += 4) {
        const u8 y0 = src[b + From.y0], y1 = src[b + From.y1], cb = src[b + From.cb], cr = src[b + From.cr];
        dst[b + To.y0] = y0;
        dst[b + To.y1] = y1;
        dst[b + To.cb] = cb;
        dst[b + To.cr] = cr;
    }
}

// ---------------------------------------------------------------------------
// Chroma rows (n counts output units as each kernel says)

// d[2i] = a[i], d[2i+1] = b[i] for i < n.
template <bool NT = false>
inline void zip_row(const u8* a, const u8* b, u8* d, int n) {
    int i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m128i va = loadu(a + i), vb = loadu(b + i);
        store_a<NT>(d + 2 * i, _mm_unpacklo_epi8(va, vb));
        store_a<NT>(d + 2 * i + 16, _mm_unpackhi_epi8(va, vb));
    }
    for (; i < n; ++i) {
        d[2 * i] = a[i];
        d[2 * i + 1] = b[i];
    }
}

// a[i] = s[2i], b[i] = s[2i+1] for i < n.
inline void unzip_row(const u8* s, u8* a, u8* b, int n) {
    int i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m128i v0 = loadu(s + 2 * i), v1 = loadu(s + 2 * i + 16);
        storeu(a + i, even_bytes(v0, v1));
        storeu(b + i, odd_bytes(v0, v1));
    }
    for (; i < n; ++i) {
        a[i] = s[2 * i];
        b[i] = s[2 * i + 1];
    }
}

// d[2i] = a[2i], d[2i+1] = b[2i] for i < n (every second sample of a and b, paired).
inline void zip_even_row(const u8* a, const u8* b, u8* d, int n) {
    int i = 0;
    for (; i + 8 <= n; i += 8)
        storeu(d + 2 * i, _mm_or_si128(lo_bytes(loadu(a + 2 * i)), _mm_slli_epi16(loadu(b + 2 * i), 8)));
    for (; i < n; ++i) {
        d[2 * i] = a[2 * i];
        d[2 * i + 1] = b[2 * i];
    }
}

// d[i] = s[2i] for i < n.
inline void even_row(const u8* s, u8* d, int n) {
    int i = 0;
    for (; i + 16 <= n; i += 16) storeu(d + i, even_bytes(loadu(s + 2 * i), loadu(s + 2 * i + 16)));
    for (; i < n; ++i) d[i] = s[2 * i];
}

// d[2i] = d[2i+1] = s[i] for i < n.
inline void twice_row(const u8* s, u8* d, int n) {
    int i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m128i v = loadu(s + i);
        storeu(d + 2 * i, _mm_unpacklo_epi8(v, v));
        storeu(d + 2 * i + 16, _mm_unpackhi_epi8(v, v));
    }
    for (; i < n; ++i) d[2 * i] = d[2 * i + 1] = s[i];
}

// From n pairs s[2i], s[2i+1]: a[2i] = a[2i+1] = s[2i], b[2i] = b[2i+1] = s[2i+1].
inline void unzip_twice_row(const u8* s, u8* a, u8* b, int n) {
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m128i v = loadu(s + 2 * i);
        storeu(a + 2 * i, _mm_or_si128(lo_bytes(v), _mm_slli_epi16(v, 8)));
        storeu(b + 2 * i, _mm_or_si128(hi_bytes(v), _mm_andnot_si128(_mm_set1_epi16(0x00FF), v)));
    }
    for (; i < n; ++i) {
        a[2 * i] = a[2 * i + 1] = s[2 * i];
        b[2 * i] = b[2 * i + 1] = s[2 * i + 1];
    }
}

// The 2 x 2 byte transpose of two rows of n pairs: p[2i] = x[2i], p[2i+1] = y[2i],
// q[2i] = x[2i+1], q[2i+1] = y[2i+1]. Two 4:1:1 Cb, Cr rows (x above y) give the
// 4:2:0 Cb and Cr rows that take their samples alternately, and the same call
// on those gives the two 4:1:1 rows back.
inline void transpose_pairs_rows(const u8* x, const u8* y, u8* p, u8* q, int n) {
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m128i vx = loadu(x + 2 * i), vy = loadu(y + 2 * i);
        const __m128i lo = split_units16(_mm_unpacklo_epi8(vx, vy));
        const __m128i hi = split_units16(_mm_unpackhi_epi8(vx, vy));
        storeu(p + 2 * i, _mm_unpacklo_epi64(lo, hi));
        storeu(q + 2 * i, _mm_unpackhi_epi64(lo, hi));
    }
    for (; i < n; ++i) {
        p[2 * i] = x[2 * i];
        p[2 * i + 1] = y[2 * i];
        q[2 * i] = x[2 * i + 1];
        q[2 * i + 1] = y[2 * i + 1];
    }
}

// Four rows of n samples -> d[4i..4i+3] = a0[i], b0[i], a1[i], b1[i].
inline void zip4_row(const u8* a0, const u8* b0, const u8* a1, const u8* b1, u8* d, int n) {
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m128i z0 = _mm_unpacklo_epi8(loadl(a0 + i), loadl(b0 + i));
        const __m128i z1 = _mm_unpacklo_epi8(loadl(a1 + i), loadl(b1 + i));
        storeu(d + 4 * i, _mm_unpacklo_epi16(z0, z1));
        storeu(d + 4 * i + 16, _mm_unpackhi_epi16(z0, z1));
    }
    for (; i < n; ++i) {
        d[4 * i] = a0[i];
        d[4 * i + 1] = b0[i];
        d[4 * i + 2] = a1[i];
        d[4 * i + 3] = b1[i];
    }
}

// Inverse of zip4_row: a0[i] = s[4i], b0[i] = s[4i+1], a1[i] = s[4i+2], b1[i] = s[4i+3].
inline void unzip4_row(const u8* s, u8* a0, u8* b0, u8* a1, u8* b1, int n) {
    const __m128i mask = _mm_setr_epi8(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m128i v0 = _mm_shuffle_epi8(loadu(s + 4 * i), mask);  // 4 x a0 b0 a1 b1
        const __m128i v1 = _mm_shuffle_epi8(loadu(s + 4 * i + 16), mask);
        const __m128i lo = _mm_unpacklo_epi32(v0, v1);  // a0 (8), b0 (8)
        const __m128i hi = _mm_unpackhi_epi32(v0, v1);  // a1 (8), b1 (8)
        storel(a0 + i, lo);
        storel(b0 + i, _mm_unpackhi_epi64(lo, lo));
        storel(a1 + i, hi);
        storel(b1 + i, _mm_unpackhi_epi64(hi, hi));
    }
    for (; i < n; ++i) {
        a0[i] = s[4 * i];
        b0[i] = s[4 * i + 1];
        a1[i] = s[4 * i + 2];
        b1[i] = s[4 * i + 3];
    }
}

}  // namespace kvr::cc
