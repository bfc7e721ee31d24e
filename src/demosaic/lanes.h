// Wide lanes of the demosaicing kernels: a block of samples is split by column
// parity into two groups of lanes twice the sample's width (16-bit lanes for
// 8-bit samples, 32-bit lanes for 16-bit samples), computed on, and joined back.
// Wide<T> holds the lane operations for sample type T.
#pragma once

#include "frame/base.h"

#include <smmintrin.h>

#include <type_traits>

namespace kvr::demosaic {

template <class Sample>
struct Wide {
    using T = Sample;
    static_assert(std::is_same_v<T, u8> || std::is_same_v<T, u16>);
    static constexpr bool k8 = std::is_same_v<T, u8>;

    // The samples at even (P 0) or odd (P 1) positions of v, widened.
    template <int P>
    static __m128i parity(__m128i v) {
        if constexpr (P == 0) return _mm_and_si128(v, k8 ? _mm_set1_epi16(0x00FF) : _mm_set1_epi32(0xFFFF));
        else return k8 ? _mm_srli_epi16(v, 8) : _mm_srli_epi32(v, 16);
    }
    // The two groups back as samples: e at the even positions, o at the odd ones
    // (both within the sample's range).
    static __m128i join(__m128i e, __m128i o) {
        return _mm_or_si128(e, k8 ? _mm_slli_epi16(o, 8) : _mm_slli_epi32(o, 16));
    }
    static __m128i add(__m128i a, __m128i b) { return k8 ? _mm_add_epi16(a, b) : _mm_add_epi32(a, b); }
    static __m128i sub(__m128i a, __m128i b) { return k8 ? _mm_sub_epi16(a, b) : _mm_sub_epi32(a, b); }
    static __m128i mul(__m128i a, __m128i b) { return k8 ? _mm_mullo_epi16(a, b) : _mm_mullo_epi32(a, b); }
    static __m128i absdiff(__m128i a, __m128i b) { return k8 ? _mm_abs_epi16(sub(a, b)) : _mm_abs_epi32(sub(a, b)); }
    static __m128i min(__m128i a, __m128i b) { return k8 ? _mm_min_epi16(a, b) : _mm_min_epi32(a, b); }
    static __m128i max(__m128i a, __m128i b) { return k8 ? _mm_max_epi16(a, b) : _mm_max_epi32(a, b); }
    static __m128i lt(__m128i a, __m128i b) { return k8 ? _mm_cmplt_epi16(a, b) : _mm_cmplt_epi32(a, b); }
    static __m128i shr(__m128i a, int n) { return k8 ? _mm_srli_epi16(a, n) : _mm_srli_epi32(a, n); }
    static __m128i half(__m128i a) { return k8 ? _mm_srai_epi16(a, 1) : _mm_srai_epi32(a, 1); }
    static __m128i one() { return k8 ? _mm_set1_epi16(1) : _mm_set1_epi32(1); }
    // Interleaving of samples (lo, hi) and of pairs of samples (lo2, hi2).
    static __m128i lo(__m128i a, __m128i b) { return k8 ? _mm_unpacklo_epi8(a, b) : _mm_unpacklo_epi16(a, b); }
    static __m128i hi(__m128i a, __m128i b) { return k8 ? _mm_unpackhi_epi8(a, b) : _mm_unpackhi_epi16(a, b); }
    static __m128i lo2(__m128i a, __m128i b) { return k8 ? _mm_unpacklo_epi16(a, b) : _mm_unpacklo_epi32(a, b); }
    static __m128i hi2(__m128i a, __m128i b) { return k8 ? _mm_unpackhi_epi16(a, b) : _mm_unpackhi_epi32(a, b); }
};

}  // namespace kvr::demosaic
