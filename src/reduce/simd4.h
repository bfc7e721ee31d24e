// Four-lane forms of the per-element rules for 16-bit and float sources: the
// same single-precision operations in the same order as the scalar code, so a
// block gives the bytes the scalar rule gives for each of its elements.
#pragma once

#include "reduce/reduce_arith.h"
#include "frame/simd.h"

#include <cstring>
#include <smmintrin.h>

namespace kvr::reduce::simd4 {

// Which pairs use the four-lane forms where a per-call table does not apply
// (8-bit sources without noise use per-call tables).
template <Pair P> inline constexpr bool kHas = P != Pair::u8;

// Source values of four elements as Traits<P>::value gives them.
template <Pair P> inline __m128 load(const typename Traits<P>::Src* p) {
    if constexpr (P == Pair::u8) {
        return _mm_cvtepi32_ps(_mm_cvtepu8_epi32(load4(p)));
    } else if constexpr (P == Pair::u16 || P == Pair::u16u8) {
        return _mm_cvtepi32_ps(_mm_cvtepu16_epi32(loadl(p)));
    } else if constexpr (P == Pair::s16 || P == Pair::s16u8) {
        return _mm_cvtepi32_ps(_mm_add_epi32(_mm_cvtepi16_epi32(loadl(p)), _mm_set1_epi32(32768)));
    } else {
        // tame(): NaN (the second operand is returned when one is NaN) and values
        // below -1 to -1, values above 2 to 2
        const __m128 v = _mm_loadu_ps(p);
        return _mm_min_ps(_mm_max_ps(v, _mm_set1_ps(-1.0f)), _mm_set1_ps(2.0f));
    }
}

// Stores the first N (3 or 4) of four integers (already truncated), saturated to
// the destination range; N = 3 leaves an AC4 pixel's fourth element alone.
template <class D, int N = 4> inline void store_sat(D* p, __m128i v) {
    const __m128i w = _mm_packus_epi32(v, v);  // 0..65535
    __m128i out;
    if constexpr (sizeof(D) == 1) out = _mm_packus_epi16(w, w);
    else if constexpr (std::is_signed_v<D>) out = _mm_xor_si128(w, _mm_set1_epi16(int16_t(0x8000)));
    else out = w;
    if constexpr (N == 4) {
        if constexpr (sizeof(D) == 1) store4(p, out);
        else storel(p, out);
    } else {
        const uint64_t lanes = uint64_t(_mm_cvtsi128_si64(out));
        std::memcpy(p, &lanes, N * sizeof(D));
    }
}

// The truncating output conversion of the dithering methods.
template <Pair P, int N = 4> inline void store_trunc(typename Traits<P>::Dst* p, __m128 q) {
    using T = Traits<P>;
    if constexpr (T::kFull == 1.0f) {
        store_sat<typename T::Dst, N>(p, _mm_cvttps_epi32(_mm_mul_ps(q, _mm_set1_ps(T::kOut))));
    } else {
        __m128i i = _mm_cvttps_epi32(q);
        if constexpr (T::kShift) i = _mm_srai_epi32(i, 8);
        store_sat<typename T::Dst, N>(p, i);
    }
}

// The rounding form: one half added just before the truncation.
template <Pair P, int N = 4> inline void store_round(typename Traits<P>::Dst* p, __m128 q) {
    using T = Traits<P>;
    const __m128 h = _mm_set1_ps(0.5f);
    if constexpr (T::kFull == 1.0f) {
        store_sat<typename T::Dst, N>(p, _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(q, _mm_set1_ps(T::kOut)), h)));
    } else if constexpr (T::kShift) {
        store_sat<typename T::Dst, N>(p, _mm_srai_epi32(_mm_cvttps_epi32(_mm_add_ps(q, h)), 8));
    } else {
        store_trunc<P, N>(p, q);
    }
}

// Level below s, or the next one up where the remainder exceeds t.
inline __m128 level_of(__m128 s, __m128 t, __m128 S, __m128 V) {
    const __m128 q = _mm_mul_ps(_mm_cvtepi32_ps(_mm_cvttps_epi32(_mm_mul_ps(s, V))), S);
    const __m128 r = _mm_sub_ps(s, q);
    return _mm_add_ps(q, _mm_and_ps(_mm_cmplt_ps(t, r), S));
}

}  // namespace kvr::reduce::simd4
