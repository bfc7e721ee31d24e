// Vector pieces shared by the field-aware, deinterlacing, interpolating and
// 16:2:0 chroma conversions: weighted two-row blends, pair averages rounding up
// or down, and the 1-2-1 vertical filter.
#pragma once

#include "chroma/chroma_frame.h"
#include "chroma/relayout_kernels.h"
#include "frame/base.h"
#include "frame/simd.h"

namespace kvr::ci {

// ---------------------------------------------------------------------------
// Pair averages of bytes

inline u8 avg_up(int a, int b) { return u8((a + b + 1) >> 1); }
inline u8 avg_down(int a, int b) { return u8((a + b) >> 1); }

inline __m128i avg_up_v(__m128i a, __m128i b) { return _mm_avg_epu8(a, b); }
// (a + b) >> 1: the rounding-up average less the carried low bit.
inline __m128i avg_down_v(__m128i a, __m128i b) {
    return _mm_sub_epi8(_mm_avg_epu8(a, b), _mm_and_si128(_mm_xor_si128(a, b), _mm_set1_epi8(1)));
}

// Pair averages as policies: one byte, or sixteen.
struct AvgUp {
    static u8 one(int a, int b) { return avg_up(a, b); }
    static __m128i v(__m128i a, __m128i b) { return avg_up_v(a, b); }
};
struct AvgDown {
    static u8 one(int a, int b) { return avg_down(a, b); }
    static __m128i v(__m128i a, __m128i b) { return avg_down_v(a, b); }
};

// ---------------------------------------------------------------------------
// Interleaved pairs

// 16 pairs split into 16 first bytes at `even` and 16 second bytes at `odd`.
inline void split_pairs(__m128i v0, __m128i v1, u8* even, u8* odd) {
    storeu(even, cc::even_bytes(v0, v1));
    storeu(odd, cc::odd_bytes(v0, v1));
}

// ---------------------------------------------------------------------------
// Weighted blend of two rows: (WA * a + WB * b + 2^(SH-1)) >> SH, exact on every
// path. The vector form interleaves the two rows byte by byte and multiplies by
// the weight pair with one unsigned-by-signed multiply-add into 16-bit sums.

template <int WA, int WB, int SH>
struct Blend {
    static_assert(SH >= 1 && WA >= 0 && WB >= 0 && WA + WB == (1 << SH), "weights sum to one");
    static_assert(WA <= 127 && WB <= 127, "weights are signed bytes of the multiply-add");
    static_assert(255 * (WA + WB) + (1 << (SH - 1)) <= 32767, "sums fit signed 16-bit lanes");
    static constexpr int kRound = 1 << (SH - 1);

    static u8 one(int a, int b) { return u8((WA * a + WB * b + kRound) >> SH); }

    static __m128i half(__m128i ab) {  // 8 interleaved pairs -> 8 16-bit results
        const __m128i w = _mm_set1_epi16(short((WB << 8) | WA));
        const __m128i s = _mm_add_epi16(_mm_maddubs_epi16(ab, w), _mm_set1_epi16(kRound));
        return _mm_srli_epi16(s, SH);
    }
    static __m128i v(__m128i a, __m128i b) {
        return _mm_packus_epi16(half(_mm_unpacklo_epi8(a, b)), half(_mm_unpackhi_epi8(a, b)));
    }
};

// n bytes of d from rows a and b: 16 at a time, one step of 8, then single bytes.
template <class B>
inline void blend_row(const u8* a, const u8* b, u8* d, int n) {
    int i = 0;
    for (; i + 16 <= n; i += 16) storeu(d + i, B::v(loadu(a + i), loadu(b + i)));
    if (i + 8 <= n) {
        storel(d + i, B::v(loadl(a + i), loadl(b + i)));
        i += 8;
    }
    for (; i < n; ++i) d[i] = B::one(a[i], b[i]);
}

// ---------------------------------------------------------------------------
// Vertical 1-2-1 luma filter over rows u (above), m, d (below), exact:
// (u + 2m + d) >> 2. The first and last rows of a frame are this filter with the
// missing neighbour replaced by the row itself: (3m + d) >> 2, (u + 3m) >> 2.

inline u8 f121(int u, int m, int d) { return u8((u + 2 * m + d) >> 2); }

inline __m128i f121_v(__m128i u, __m128i m, __m128i d) {
    const __m128i z = _mm_setzero_si128();
    auto h = [&](__m128i a, __m128i b, __m128i c) {
        return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(a, c), _mm_add_epi16(b, b)), 2);
    };
    return _mm_packus_epi16(h(_mm_unpacklo_epi8(u, z), _mm_unpacklo_epi8(m, z), _mm_unpacklo_epi8(d, z)),
                            h(_mm_unpackhi_epi8(u, z), _mm_unpackhi_epi8(m, z), _mm_unpackhi_epi8(d, z)));
}

}  // namespace kvr::ci
