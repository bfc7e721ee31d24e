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

// The last n bytes of a copy, n < 2 * Max, by the bits of n: blocks of Max down to
// 16 bytes with aligned stores (and aligned loads when AlignedSrc), then 8, 4, 2
// and 1 byte. Advances both pointers.
template <size_t Max, bool AlignedSrc>
inline void move_by_bits(uint8_t*& d, const uint8_t*& s, size_t n) {
    for (size_t b = Max; b >= 16; b /= 2)
        if (n & b) {
            for (size_t k = 0; k < b; k += 16) store16a(d + k, AlignedSrc ? load16a(s + k) : loadu(s + k));
            d += b;
            s += b;
        }
    if (n & 8) move<8>(d, s);
    if (n & 4) move<4>(d, s);
    if (n & 2) move<2>(d, s);
    if (n & 1) move<1>(d, s);
}

}  // namespace kvr
