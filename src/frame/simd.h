// SIMD helpers shared by the kernels (SSE2, SSSE3, SSE4.1 only).
#pragma once

#include "frame/base.h"

#include <cstring>
#include <smmintrin.h>

namespace kvr {

inline __m128i loadu(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }
inline void storeu(void* p, __m128i v) { _mm_storeu_si128(static_cast<__m128i*>(p), v); }
inline __m128i loadl(const void* p) { return _mm_loadl_epi64(static_cast<const __m128i*>(p)); }
inline void storel(void* p, __m128i v) { _mm_storel_epi64(static_cast<__m128i*>(p), v); }
// The high 8 bytes of v to p (one high-half store; p needs no alignment).
inline void storeh(void* p, __m128i v) {
    using unaligned_double = double __attribute__((aligned(1), may_alias));
    *static_cast<unaligned_double*>(p) = reinterpret_cast<__v2df>(v)[1];
}

// Exactly n bytes (0..16) of p, the rest zero: never reads past p + n.
inline __m128i load_n(const void* p, size_t n) {
    alignas(16) uint8_t b[16] = {};
    std::memcpy(b, p, n);
    return _mm_load_si128(reinterpret_cast<const __m128i*>(b));
}
// The first n bytes (0..16) of v to p: never writes past p + n.
inline void store_n(void* p, __m128i v, size_t n) {
    alignas(16) uint8_t b[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(b), v);
    std::memcpy(p, b, n);
}

// Exactly 2 or 4 bytes into the low lanes of a vector, and 2 or 4 bytes out.
inline __m128i load2(const void* p) {
    uint16_t x;
    std::memcpy(&x, p, 2);
    return _mm_cvtsi32_si128(x);
}
inline __m128i load4(const void* p) {
    int32_t x;
    std::memcpy(&x, p, 4);
    return _mm_cvtsi32_si128(x);
}
inline void store2(void* p, __m128i v) {
    const uint16_t x = uint16_t(_mm_cvtsi128_si32(v));
    std::memcpy(p, &x, 2);
}
inline void store4(void* p, __m128i v) {
    const int32_t x = _mm_cvtsi128_si32(v);
    std::memcpy(p, &x, 4);
}

inline bool aligned16(const void* p) { return (reinterpret_cast<uintptr_t>(p) & 15) == 0; }
inline bool aligned16(ptrdiff_t step) { return (step & 15) == 0; }

}  // namespace kvr
