// Small byte moves shared by the copy engines.
#pragma once

#include "frame/simd.h"

#include <cstring>

namespace kvr {

// N bytes from s to d, advancing both.
template <size_t N>
inline void move(uint8_t*& d, const uint8_t*& s) {
    std::memcpy(d, s, N);
    d += N;
    s += N;
}

inline __m128i load16a(const uint8_t* p) { return _mm_load_si128(reinterpret_cast<const __m128i*>(p)); }
inline void store16a(uint8_t* p, __m128i v) { _mm_store_si128(reinterpret_cast<__m128i*>(p), v); }

}  // namespace kvr
