// Pixel layouts shared by every family: channel orders over any element type, the
// packed 4:2:2 byte orders, byte-shuffle masks built at compile time, exact loads
// and stores of 2 to 16 bytes, the alignment test over lists of pointers and steps,
// and saturation. A family's kernels hold only their arithmetic.
#pragma once

#include "frame/simd.h"

#include <cstring>
#include <initializer_list>
#include <limits>
#include <type_traits>

namespace kvr {

// ---------------------------------------------------------------------------
// Channel orders of interleaved pixels.

// Element indices of R, G, B and alpha (A < 0: no fourth channel) in a pixel of N
// elements of type T. Whether a fourth channel is kept, ignored or written is the
// kernel's business; the order only says where it lies.
template <class T, int R, int G, int B, int A, int N>
struct ChannelOrder {
    using elem = T;
    static constexpr int r = R, g = G, b = B, a = A;
    static constexpr int size = N;                  // elements per pixel
    static constexpr int bpp = N * int(sizeof(T));  // bytes per pixel
    static constexpr bool has_alpha = A >= 0;
    static constexpr int at(int c) { return c == 0 ? R : c == 1 ? G : c == 2 ? B : A; }
};

namespace order {
template <class T = u8>
using RGB3 = ChannelOrder<T, 0, 1, 2, -1, 3>;
template <class T = u8>
using BGR3 = ChannelOrder<T, 2, 1, 0, -1, 3>;
template <class T = u8>
using RGBA4 = ChannelOrder<T, 0, 1, 2, 3, 4>;
template <class T = u8>
using BGRA4 = ChannelOrder<T, 2, 1, 0, 3, 4>;
}  // namespace order

// The 8-bit orders.
using RGB3 = order::RGB3<>;
using BGR3 = order::BGR3<>;
using RGBA4 = order::RGBA4<>;
using BGRA4 = order::BGRA4<>;

// ---------------------------------------------------------------------------
// Packed 4:2:2: byte positions of Y0, Cb, Y1, Cr inside one pixel pair (4 bytes).

struct C2Order {
    int y0, cb, y1, cr;
    constexpr bool y_first() const { return y0 == 0; }      // luma on the even bytes
    constexpr bool cb_first() const { return cb < cr; }     // Cb before Cr in the pair
    constexpr int c1() const { return cb < cr ? cb : cr; }  // the pair's first chroma byte
    constexpr int c2() const { return cb < cr ? cr : cb; }  // and its second
};
inline constexpr C2Order kYCbCr422{0, 1, 2, 3};  // Y0, Cb, Y1, Cr
inline constexpr C2Order kCbYCr422{1, 0, 3, 2};  // Cb, Y0, Cr, Y1
inline constexpr C2Order kYCrCb422{0, 3, 2, 1};  // Y0, Cr, Y1, Cb
static_assert(kYCbCr422.y_first() && kYCbCr422.cb_first());
static_assert(!kCbYCr422.y_first() && kCbYCr422.cb_first());
static_assert(kYCrCb422.y_first() && !kYCrCb422.cb_first());

// A packed 4:2:2 order as a type, for templates that take their layout as one.
template <C2Order O>
struct C2Layout {
    static constexpr C2Order order = O;
    static constexpr int y0 = O.y0, c1 = O.c1(), c2 = O.c2();
    static constexpr bool c1IsCb = O.cb_first();
};

// ---------------------------------------------------------------------------
// Byte-shuffle controls.

// A 16-byte shuffle control; entries with the top bit set give zero.
struct Mask {
    alignas(16) uint8_t m[16];
    __m128i v() const { return _mm_load_si128(reinterpret_cast<const __m128i*>(m)); }
};
// Built at compile time: byte i takes source byte f(i), or zero where f(i) lies
// outside 0..15.
template <class F>
constexpr Mask make_mask(F f) {
    Mask k{};
    for (int i = 0; i < 16; ++i) {
        const int v = f(i);
        k.m[i] = (v < 0 || v > 15) ? uint8_t(0x80) : uint8_t(v);
    }
    return k;
}
inline __m128i shuffle(__m128i v, const Mask& k) { return _mm_shuffle_epi8(v, k.v()); }

// ---------------------------------------------------------------------------
// One element at any address: rows reached through byte steps need not be
// aligned for their element type.

template <class T>
inline T load_elem(const void* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
template <class T>
inline T load_elem(const T* p) {
    return load_elem<T>(static_cast<const void*>(p));
}
template <class T>
inline void store_elem(void* p, T v) {
    std::memcpy(p, &v, sizeof v);
}

// ---------------------------------------------------------------------------
// Exact loads and stores: N bytes (16, 8, 4 or 2) into the low lanes of a vector
// and back, never touching a byte beyond them.

template <int N>
inline __m128i load_bytes(const void* p) {
    static_assert(N == 16 || N == 8 || N == 4 || N == 2);
    if constexpr (N == 16) return loadu(p);
    else if constexpr (N == 8) return loadl(p);
    else if constexpr (N == 4) return load4(p);
    else return load2(p);
}
template <int N>
inline void store_bytes(void* p, __m128i v) {
    static_assert(N == 16 || N == 8 || N == 4 || N == 2);
    if constexpr (N == 16) storeu(p, v);
    else if constexpr (N == 8) storel(p, v);
    else if constexpr (N == 4) store4(p, v);
    else store2(p, v);
}

// 16 bytes, with the aligned instruction where the caller has proven alignment.
template <bool Aligned>
inline __m128i load16(const void* p) {
    if constexpr (Aligned) return _mm_load_si128(static_cast<const __m128i*>(p));
    else return _mm_loadu_si128(static_cast<const __m128i*>(p));
}
template <bool Aligned>
inline void store16(void* p, __m128i v) {
    if constexpr (Aligned) _mm_store_si128(static_cast<__m128i*>(p), v);
    else _mm_storeu_si128(static_cast<__m128i*>(p), v);
}

// Exactly N bytes (a multiple of 4) from p into r[0], r[1], ...: whole vectors,
// then the remaining 4, 8 or 12 bytes in the low lanes of the next; registers
// beyond the bytes are zero. Aligned: the 16-byte loads may use the aligned form.
template <int N, bool Aligned = false, size_t K>
inline void load_exact(const void* src, __m128i (&r)[K]) {
    static_assert(N % 4 == 0 && N <= 16 * int(K));
    const uint8_t* p = static_cast<const uint8_t*>(src);
    constexpr int full = N / 16, rest = N % 16;
    for (size_t i = size_t(full); i < K; ++i) r[i] = _mm_setzero_si128();
    for (int i = 0; i < full; ++i) r[i] = load16<Aligned>(p + 16 * i);
    if constexpr (rest == 4) r[full] = load4(p + 16 * full);
    if constexpr (rest >= 8) r[full] = loadl(p + 16 * full);
    if constexpr (rest == 12) r[full] = _mm_insert_epi32(r[full], _mm_cvtsi128_si32(load4(p + 16 * full + 8)), 2);
}
// The first N bytes (a multiple of 4) of r[0], r[1], ... to p: whole vectors,
// then 4, 8 or 12 bytes from the low lanes of the next.
template <int N, size_t K>
inline void store_exact(void* dst, const __m128i (&r)[K]) {
    static_assert(N % 4 == 0 && N <= 16 * int(K));
    uint8_t* p = static_cast<uint8_t*>(dst);
    constexpr int full = N / 16, rest = N % 16;
    for (int i = 0; i < full; ++i) storeu(p + 16 * i, r[i]);
    if constexpr (rest == 4) store4(p + 16 * full, r[full]);
    if constexpr (rest >= 8) storel(p + 16 * full, r[full]);
    if constexpr (rest == 12) store4(p + 16 * full + 8, _mm_srli_si128(r[full], 8));
}

// Bytes to 16-bit lanes: the low and the high eight.
inline __m128i widen_lo(__m128i v) { return _mm_cvtepu8_epi16(v); }
inline __m128i widen_hi(__m128i v) { return _mm_unpackhi_epi8(v, _mm_setzero_si128()); }

// ---------------------------------------------------------------------------
// Alignment: every pointer and every step a multiple of 16 bytes.

inline bool all_aligned16(std::initializer_list<const void*> ptrs, std::initializer_list<ptrdiff_t> steps) {
    for (const void* p : ptrs)
        if (!aligned16(p)) return false;
    for (ptrdiff_t s : steps)
        if (!aligned16(s)) return false;
    return true;
}

// ---------------------------------------------------------------------------
// Saturation to the range of an element type.

template <class T, class V>
constexpr T saturate(V v) {
    using L = std::numeric_limits<T>;
    return v < V(L::lowest()) ? L::lowest() : v > V(L::max()) ? L::max() : T(v);
}
constexpr u8 sat_u8(int v) { return u8(v < 0 ? 0 : v > 255 ? 255 : v); }
constexpr int sat_u16(int v) { return v < 0 ? 0 : v > 65535 ? 65535 : v; }

// Whether a constant fits a 16-bit lane, signed or unsigned.
constexpr bool fits_s16(long long v) { return v >= -32768 && v <= 32767; }
constexpr bool fits_u16(long long v) { return v >= 0 && v <= 65535; }

}  // namespace kvr
