// Small byte moves shared by the copy engines.
#pragma once

#include "frame/simd.h"

#include <cstring>
#include <utility>

namespace kvr {

// N bytes from s to d, advancing both.
template <size_t N>
inline void move(uint8_t*& d, const uint8_t*& s) {
    std::memcpy(d, s, N);
    d += N;
    s += N;
}

// f(0), f(1), ..., f(N - 1) written out, for block bodies that must stay wide:
// the compiler keeps a short constant loop (a 64-byte block as four 16-byte
// steps) as a loop, whose speed then depends on where it is placed.
template <int N, class F>
[[gnu::always_inline]] inline void unrolled(F&& f) {
    [&]<int... K>(std::integer_sequence<int, K...>) {
        (f(K), ...);
    }(std::make_integer_sequence<int, N>{});
}

inline __m128i load16a(const uint8_t* p) { return _mm_load_si128(reinterpret_cast<const __m128i*>(p)); }
inline void store16a(uint8_t* p, __m128i v) { _mm_store_si128(reinterpret_cast<__m128i*>(p), v); }

}  // namespace kvr
