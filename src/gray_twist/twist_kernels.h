// Colour-twist row kernels: a 3x4 matrix applied to the three colour channels of
// every pixel, on 8u, 16u, 16s and 32f data in C3, AC4 and P3 layouts.
//
// Per pixel and output channel k the arithmetic is
//   a = t[k][3] + t[k][0]*s0,  b = t[k][2]*s2 + t[k][1]*s1,  d = a + b
// each operation rounded on its own in single precision. The kernels evaluate it
// for four pixels at once with one channel per vector (the lanes are pixels), so
// every lane sees exactly the operations of the per-pixel form. A row is done in
// blocks of four pixels, read completely before any of them is written (so a
// destination identical to the source is converted correctly); the last one to
// three pixels go through a small local block, so nothing outside the row's
// pixels is read or written. In AC4 rows the fourth element is never written.
#pragma once

#include "frame/base.h"
#include "frame/layout.h"
#include "frame/simd.h"

#include <cmath>
#include <cstring>
#include <smmintrin.h>

namespace kvr::twist {

enum class Lay { C3, AC4, P3 };

template <Lay L>
constexpr int kStride = L == Lay::C3 ? 3 : L == Lay::AC4 ? 4 : 1;  // elements per pixel in plane 0

// The column block: four columns of four floats, column j = (t[0][j], t[1][j], t[2][j], 0).
inline void build_block(const float twist[3][4], float block[16]) {
    for (int j = 0; j < 4; ++j) {
        for (int k = 0; k < 3; ++k) block[4 * j + k] = twist[k][j];
        block[4 * j + 3] = 0.0f;
    }
}

// The block's twelve coefficients, each broadcast to four lanes.
struct Coef {
    __m128 m[4][3];  // [column][output channel]
    explicit Coef(const float* block) {
#pragma GCC unroll 4
        for (int j = 0; j < 4; ++j)
#pragma GCC unroll 3
            for (int k = 0; k < 3; ++k) m[j][k] = _mm_set1_ps(block[4 * j + k]);
    }
    // True when, for every input of magnitude at most maxIn, every output lies well
    // inside the 32-bit integer range and is not NaN: then the conversion and the
    // narrowing saturation give the clamped result without the clamps. The bound is
    // taken in double with a factor of two to spare for the roundings.
    static bool bounded(const float* block, double maxIn) {
        for (int k = 0; k < 3; ++k) {
            double b = std::fabs(double(block[12 + k]));
            for (int j = 0; j < 3; ++j) b += maxIn * std::fabs(double(block[4 * j + k]));
            if (!(b < 1073741824.0)) return false;  // also for an infinite or NaN coefficient
        }
        return true;
    }
    void apply(const __m128 s[3], __m128 d[3]) const {
#pragma GCC unroll 3
        for (int k = 0; k < 3; ++k) {
            const __m128 p0 = _mm_mul_ps(s[0], m[0][k]);
            const __m128 p1 = _mm_mul_ps(s[1], m[1][k]);
            const __m128 p2 = _mm_mul_ps(s[2], m[2][k]);
            const __m128 a = _mm_add_ps(m[3][k], p0);
            const __m128 b = _mm_add_ps(p2, p1);
            d[k] = _mm_add_ps(a, b);
        }
    }
};

// A pshufb mask from sixteen byte indices (-1 gives zero).
constexpr __m128i mask(const signed char (&b)[16]) {
    unsigned long long lo = 0, hi = 0;
    for (int i = 0; i < 8; ++i) {
        lo |= (unsigned long long)(unsigned char)b[i] << (8 * i);
        hi |= (unsigned long long)(unsigned char)b[i + 8] << (8 * i);
    }
    return __m128i{(long long)lo, (long long)hi};
}

// Byte masks that move element e (of size Sz bytes) of pixel i, e = i * stride + c
// minus `first`, into 32-bit lane i: zero-extended, or for 16-bit elements with
// High into the upper half (to be shifted down with sign). Elements outside
// 0..15/Sz of the source vector give zero.
template <int Sz, bool High = false>
constexpr __m128i lane_mask(int stride, int c, int first) {
    signed char b[16] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    for (int i = 0; i < 4; ++i) {
        const int e = i * stride + c - first;
        if (e < 0 || e >= 16 / Sz) continue;
        if (Sz == 1) b[4 * i] = (signed char)e;
        else {
            b[4 * i + (High ? 2 : 0)] = (signed char)(2 * e);
            b[4 * i + (High ? 3 : 1)] = (signed char)(2 * e + 1);
        }
    }
    return mask(b);
}

// Element stores of an extracted lane (one pextrw / pextrd to memory).
inline void put16(void* p, int v) {
    const uint16_t x = uint16_t(v);
    std::memcpy(p, &x, 2);
}
inline void put32(void* p, int v) { std::memcpy(p, &v, 4); }

// Bytes 0..2 of each 4-byte pixel of v to four AC4 pixels at p; the fourth byte
// of each pixel is not written.
inline void store_ac4_rgb(uint8_t* p, __m128i v) {
    put16(p + 0, _mm_extract_epi16(v, 0));
    put16(p + 4, _mm_extract_epi16(v, 2));
    put16(p + 8, _mm_extract_epi16(v, 4));
    put16(p + 12, _mm_extract_epi16(v, 6));
    p[2] = uint8_t(_mm_extract_epi8(v, 2));
    p[6] = uint8_t(_mm_extract_epi8(v, 6));
    p[10] = uint8_t(_mm_extract_epi8(v, 10));
    p[14] = uint8_t(_mm_extract_epi8(v, 14));
}

// Clamp to [lo, hi] (NaN gives hi), then convert with the current rounding mode.
// Without Clamp the value is converted as it is and the caller's narrowing
// saturation does the clamping, which gives the same integers only where no value
// can reach 2^31 in magnitude or be NaN (Coef::bounded); the exception flags can
// then differ only in the inexact flag of a value outside [lo, hi].
template <bool Clamp = true>
inline __m128i clamp_cvt(__m128 d, __m128 lo, __m128 hi) {
    return _mm_cvtps_epi32(Clamp ? _mm_max_ps(_mm_min_ps(d, hi), lo) : d);
}

template <class T>
struct Range;
template <>
struct Range<uint8_t> {
    static constexpr float lo = 0.0f, hi = 255.0f;
    static constexpr double in = 255.0;
};
template <>
struct Range<uint16_t> {
    static constexpr float lo = 0.0f, hi = 65535.0f;
    static constexpr double in = 65535.0;
};
template <>
struct Range<int16_t> {
    static constexpr float lo = -32768.0f, hi = 32767.0f;
    static constexpr double in = 32768.0;
};

// The three channel vectors of four results, clamped to the range of T and
// converted (clamp_cvt).
struct Ints3 {
    __m128i r, g, b;
};
template <class T, bool Clamp>
inline Ints3 to_ints(const __m128 d[3]) {
    const __m128 lo = _mm_set1_ps(Range<T>::lo), hi = _mm_set1_ps(Range<T>::hi);
    return {clamp_cvt<Clamp>(d[0], lo, hi), clamp_cvt<Clamp>(d[1], lo, hi), clamp_cvt<Clamp>(d[2], lo, hi)};
}

// ---- Four pixels in, three channel vectors out ----

// Plane addressing: element x of channel k of the block at p is at
// p + x (+ the byte distance o[k-1] of plane k for P3 layouts).
template <class T>
inline T* plane(T* p, ptrdiff_t off) {
    return reinterpret_cast<T*>(reinterpret_cast<uintptr_t>(p) + uintptr_t(off));
}

// Four elements of each of the three planes (plane 0 at p, planes 1 and 2 at the
// byte distances o1 and o2), widened to 32-bit lanes by ext and converted.
template <class T, class Ext>
inline void load_planes(const T* p, ptrdiff_t o1, ptrdiff_t o2, __m128 s[3], Ext ext) {
    constexpr int n = 4 * sizeof(T);
    s[0] = _mm_cvtepi32_ps(ext(load_bytes<n>(p)));
    s[1] = _mm_cvtepi32_ps(ext(load_bytes<n>(plane(p, o1))));
    s[2] = _mm_cvtepi32_ps(ext(load_bytes<n>(plane(p, o2))));
}

template <class T, Lay L>
struct IO;

template <Lay L>
struct IO<float, L> {
    static void load(const float* p, ptrdiff_t o1, ptrdiff_t o2, __m128 s[3]) {
        if constexpr (L == Lay::C3) {
            const __m128 a = _mm_loadu_ps(p), b = _mm_loadu_ps(p + 4), c = _mm_loadu_ps(p + 8);
            // a = r0 g0 b0 r1, b = g1 b1 r2 g2, c = b2 r3 g3 b3
            const __m128 u = _mm_shuffle_ps(b, c, _MM_SHUFFLE(2, 1, 3, 2));  // r2 g2 r3 g3
            const __m128 v = _mm_shuffle_ps(a, b, _MM_SHUFFLE(1, 0, 2, 1));  // g0 b0 g1 b1
            s[0] = _mm_shuffle_ps(a, u, _MM_SHUFFLE(2, 0, 3, 0));
            s[1] = _mm_shuffle_ps(v, u, _MM_SHUFFLE(3, 1, 2, 0));
            s[2] = _mm_shuffle_ps(v, c, _MM_SHUFFLE(3, 0, 3, 1));
        } else if constexpr (L == Lay::AC4) {
            __m128 a = _mm_loadu_ps(p), b = _mm_loadu_ps(p + 4), c = _mm_loadu_ps(p + 8), d = _mm_loadu_ps(p + 12);
            _MM_TRANSPOSE4_PS(a, b, c, d);
            s[0] = a, s[1] = b, s[2] = c;
        } else {
            s[0] = _mm_loadu_ps(p);
            s[1] = _mm_loadu_ps(plane(p, o1));
            s[2] = _mm_loadu_ps(plane(p, o2));
        }
    }
    template <bool Clamp = true>
    static void store(float* p, ptrdiff_t o1, ptrdiff_t o2, const __m128 d[3]) {
        if constexpr (L == Lay::C3) {
            __m128 x[3];
            interleave(d, x);
            _mm_storeu_ps(p, x[0]);
            _mm_storeu_ps(p + 4, x[1]);
            _mm_storeu_ps(p + 8, x[2]);
        } else if constexpr (L == Lay::AC4) {
            __m128 a = d[0], b = d[1], c = d[2], z = _mm_setzero_ps();
            _MM_TRANSPOSE4_PS(a, b, c, z);
            const __m128 px[4] = {a, b, c, z};
#pragma GCC unroll 4
            for (int i = 0; i < 4; ++i) {
                _mm_storel_pi(reinterpret_cast<__m64*>(p + 4 * i), px[i]);
                const float v = _mm_cvtss_f32(_mm_movehl_ps(px[i], px[i]));
                std::memcpy(p + 4 * i + 2, &v, 4);
            }
        } else {
            _mm_storeu_ps(p, d[0]);
            _mm_storeu_ps(plane(p, o1), d[1]);
            _mm_storeu_ps(plane(p, o2), d[2]);
        }
    }
    // Non-temporal form of the C3 store, for a 16-byte-aligned p.
    static void stream(float* p, const __m128 d[3]) {
        __m128 x[3];
        interleave(d, x);
        _mm_stream_ps(p, x[0]);
        _mm_stream_ps(p + 4, x[1]);
        _mm_stream_ps(p + 8, x[2]);
    }
    // Three channel vectors (r0..r3, g0..g3, b0..b3) to twelve interleaved floats.
    static void interleave(const __m128 d[3], __m128 x[3]) {
        const __m128 m1 = _mm_shuffle_ps(d[0], d[1], _MM_SHUFFLE(2, 0, 2, 0));  // r0 r2 g0 g2
        const __m128 m2 = _mm_shuffle_ps(d[2], d[0], _MM_SHUFFLE(3, 1, 2, 0));  // b0 b2 r1 r3
        const __m128 m3 = _mm_shuffle_ps(d[1], d[2], _MM_SHUFFLE(3, 1, 3, 1));  // g1 g3 b1 b3
        x[0] = _mm_shuffle_ps(m1, m2, _MM_SHUFFLE(2, 0, 2, 0));
        x[1] = _mm_shuffle_ps(m3, m1, _MM_SHUFFLE(3, 1, 2, 0));
        x[2] = _mm_shuffle_ps(m2, m3, _MM_SHUFFLE(3, 1, 3, 1));
    }
};

template <Lay L>
struct IO<uint8_t, L> {
    static void load(const uint8_t* p, ptrdiff_t o1, ptrdiff_t o2, __m128 s[3]) {
        if constexpr (L == Lay::P3) {
            load_planes(p, o1, o2, s, [](__m128i v) { return _mm_cvtepu8_epi32(v); });
        } else {
            __m128i v;
            if constexpr (L == Lay::C3) {
                int32_t w;
                std::memcpy(&w, p + 8, 4);
                v = _mm_insert_epi32(loadl(p), w, 2);
            } else {
                v = loadu(p);
            }
            split(v, s);
        }
    }
    // Four pixels from the first bytes of v.
    static void split(__m128i v, __m128 s[3]) {
        constexpr int st = kStride<L>;
        s[0] = _mm_cvtepi32_ps(_mm_shuffle_epi8(v, lane_mask<1>(st, 0, 0)));
        s[1] = _mm_cvtepi32_ps(_mm_shuffle_epi8(v, lane_mask<1>(st, 1, 0)));
        s[2] = _mm_cvtepi32_ps(_mm_shuffle_epi8(v, lane_mask<1>(st, 2, 0)));
    }
    // r0..r3 g0..g3 b0..b3 b0..b3 as bytes.
    template <bool Clamp>
    static __m128i narrow(const __m128 d[3]) {
        const auto [r, g, b] = to_ints<uint8_t, Clamp>(d);
        return _mm_packus_epi16(_mm_packs_epi32(r, g), _mm_packs_epi32(b, b));
    }
    template <bool Clamp = true>
    static void store(uint8_t* p, ptrdiff_t o1, ptrdiff_t o2, const __m128 d[3]) {
        const __m128i v = narrow<Clamp>(d);
        if constexpr (L == Lay::P3) {
            store4(p, v);
            store4(plane(p, o1), _mm_srli_si128(v, 4));
            store4(plane(p, o2), _mm_srli_si128(v, 8));
        } else if constexpr (L == Lay::C3) {
            const __m128i x = _mm_shuffle_epi8(v, mask({0, 4, 8, 1, 5, 9, 2, 6, 10, 3, 7, 11, -1, -1, -1, -1}));
            storel(p, x);
            store4(p + 8, _mm_srli_si128(x, 8));
        } else {
            store_ac4_rgb(p, _mm_shuffle_epi8(v, mask({0, 4, 8, -1, 1, 5, 9, -1, 2, 6, 10, -1, 3, 7, 11, -1})));
        }
    }
};

template <class T, Lay L>
struct IO16 {
    static constexpr bool kSigned = std::is_signed_v<T>;
    // Signed elements are gathered into the upper halves of the lanes and shifted
    // down with their sign; unsigned ones are gathered zero-extended.
    static __m128i widen(__m128i v) { return kSigned ? _mm_srai_epi32(v, 16) : v; }
    static __m128i ext(__m128i v) { return kSigned ? _mm_cvtepi16_epi32(v) : _mm_cvtepu16_epi32(v); }
    static __m128i pack(__m128i a, __m128i b) { return kSigned ? _mm_packs_epi32(a, b) : _mm_packus_epi32(a, b); }

    static void load(const T* p, ptrdiff_t o1, ptrdiff_t o2, __m128 s[3]) {
        if constexpr (L == Lay::P3) {
            load_planes(p, o1, o2, s, [](__m128i v) { return ext(v); });
        } else {
            constexpr int st = kStride<L>;
            const __m128i v0 = loadu(p);
            const __m128i v1 = L == Lay::C3 ? loadl(p + 8) : loadu(p + 8);
            const __m128i a[3] = {lane_mask<2, kSigned>(st, 0, 0), lane_mask<2, kSigned>(st, 1, 0),
                                  lane_mask<2, kSigned>(st, 2, 0)};
            const __m128i b[3] = {lane_mask<2, kSigned>(st, 0, 8), lane_mask<2, kSigned>(st, 1, 8),
                                  lane_mask<2, kSigned>(st, 2, 8)};
#pragma GCC unroll 3
            for (int c = 0; c < 3; ++c)
                s[c] = _mm_cvtepi32_ps(widen(_mm_or_si128(_mm_shuffle_epi8(v0, a[c]), _mm_shuffle_epi8(v1, b[c]))));
        }
    }
    template <bool Clamp = true>
    static void store(T* p, ptrdiff_t o1, ptrdiff_t o2, const __m128 d[3]) {
        const auto [r, g, b] = to_ints<T, Clamp>(d);
        const __m128i rg = pack(r, g), bb = pack(b, b);  // r0..r3 g0..g3, b0..b3 b0..b3
        if constexpr (L == Lay::P3) {
            storel(p, rg);
            storel(plane(p, o1), _mm_srli_si128(rg, 8));
            storel(plane(p, o2), bb);
        } else if constexpr (L == Lay::C3) {
            // elements r0 g0 b0 r1 g1 b1 r2 g2 | b2 r3 g3 b3
            const __m128i x0 = _mm_or_si128(
                _mm_shuffle_epi8(rg, mask({0, 1, 8, 9, -1, -1, 2, 3, 10, 11, -1, -1, 4, 5, 12, 13})),
                _mm_shuffle_epi8(bb, mask({-1, -1, -1, -1, 0, 1, -1, -1, -1, -1, 2, 3, -1, -1, -1, -1})));
            const __m128i x1 = _mm_or_si128(
                _mm_shuffle_epi8(rg, mask({-1, -1, 6, 7, 14, 15, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1})),
                _mm_shuffle_epi8(bb, mask({4, 5, -1, -1, -1, -1, 6, 7, -1, -1, -1, -1, -1, -1, -1, -1})));
            storeu(p, x0);
            storel(p + 8, x1);
        } else {
            // r g pairs as 32-bit lanes; blue of pixel i in 16-bit lane i
            const __m128i x = _mm_shuffle_epi8(rg, mask({0, 1, 8, 9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15}));
            put32(p + 0, _mm_extract_epi32(x, 0));
            put32(p + 4, _mm_extract_epi32(x, 1));
            put32(p + 8, _mm_extract_epi32(x, 2));
            put32(p + 12, _mm_extract_epi32(x, 3));
            put16(p + 2, _mm_extract_epi16(bb, 0));
            put16(p + 6, _mm_extract_epi16(bb, 1));
            put16(p + 10, _mm_extract_epi16(bb, 2));
            put16(p + 14, _mm_extract_epi16(bb, 3));
        }
    }
};
template <Lay L>
struct IO<uint16_t, L> : IO16<uint16_t, L> {};
template <Lay L>
struct IO<int16_t, L> : IO16<int16_t, L> {};

// ---- Row kernels ----

// Plane distances in bytes (planes 1 and 2 of the source, then of the destination);
// zero for interleaved layouts.
struct Dist {
    ptrdiff_t s1 = 0, s2 = 0, d1 = 0, d2 = 0;
};

// The last n (1..3) pixels of a row through a local four-pixel block: only the
// pixels' own elements (channels 0..2) are read and written.
template <class T, Lay L, class Store>
inline void tail(const T* src, T* dst, size_t n, const Dist& o, const Coef& m, Store&& store) {
    constexpr int st = kStride<L>;
    T ls[16] = {}, ld[16] = {};
    constexpr ptrdiff_t lo1 = 4 * sizeof(T), lo2 = 8 * sizeof(T);  // local planes for P3
    for (size_t i = 0; i < n; ++i)
        for (int c = 0; c < 3; ++c) {
            const T* s = L == Lay::P3 ? plane(src + i, c == 0 ? 0 : c == 1 ? o.s1 : o.s2) : src + i * st + c;
            std::memcpy(L == Lay::P3 ? ls + 4 * c + i : ls + i * st + c, s, sizeof(T));
        }
    __m128 s[3], d[3];
    IO<T, L>::load(ls, lo1, lo2, s);
    m.apply(s, d);
    IO<T, L>::store(ld, lo1, lo2, d);
    for (size_t i = 0; i < n; ++i)
        for (int c = 0; c < 3; ++c) {
            T* t = L == Lay::P3 ? plane(dst + i, c == 0 ? 0 : c == 1 ? o.d1 : o.d2) : dst + i * st + c;
            store(t, L == Lay::P3 ? ld[4 * c + i] : ld[i * st + c]);
        }
}

template <class T>
struct PlainStore {
    void operator()(T* p, T v) const { std::memcpy(p, &v, sizeof(T)); }
};

// The blocks of a row: whole groups of four pixels, returning the first pixel not
// converted.
template <class T, Lay L, bool Clamp>
inline size_t row_blocks(const T* src, T* dst, size_t n, const Dist& o, const Coef& m) {
    constexpr int st = kStride<L>;
    size_t i = 0;
    // The loops count blocks, two to an iteration.
    if constexpr (std::is_same_v<T, uint8_t> && L == Lay::C3) {
        // While at least six pixels remain, one 16-byte load stays inside the row.
        const size_t wide = n >= 6 ? (n - 2) / 4 : 0;
#pragma GCC unroll 2
        for (size_t b = 0; b < wide; ++b) {
            __m128 s[3], d[3];
            IO<T, L>::split(loadu(src + 4 * b * st), s);
            m.apply(s, d);
            IO<T, L>::template store<Clamp>(dst + 4 * b * st, o.d1, o.d2, d);
        }
        i = 4 * wide;
    }
    const size_t blocks = (n - i) / 4;
#pragma GCC unroll 2
    for (size_t b = 0; b < blocks; ++b) {
        const size_t x = i + 4 * b;
        __m128 s[3], d[3];
        IO<T, L>::load(src + x * st, o.s1, o.s2, s);
        m.apply(s, d);
        IO<T, L>::template store<Clamp>(dst + x * st, o.d1, o.d2, d);
    }
    return i + 4 * blocks;
}

// n pixels of one row (plane-0 addresses for P3).
template <class T, Lay L>
inline void row(const T* src, T* dst, size_t n, const Dist& o, const float* block) {
    constexpr int st = kStride<L>;
    const Coef m(block);
    size_t i;
    if constexpr (std::is_same_v<T, float>) i = row_blocks<T, L, true>(src, dst, n, o, m);
    else if (Coef::bounded(block, Range<T>::in)) i = row_blocks<T, L, false>(src, dst, n, o, m);
    else i = row_blocks<T, L, true>(src, dst, n, o, m);
    if (i < n) tail<T, L>(src + i * st, dst + i * st, n - i, o, m, PlainStore<T>{});
}

// Float C3 rows of a call past the cache. Sixteen pixels (three whole cache
// lines of output) per step, the source fetched kAhead bytes ahead, one prefetch
// per 64 bytes: the hardware prefetch alone left a 1080p frame 1.15-1.4x slower
// (1 KiB ahead gained 10%, 3 KiB and more 15-20%, flat up to 16 KiB), while on a
// region that stays in the cache the prefetches cost 1-4%.
inline constexpr ptrdiff_t kAhead = 4096;

template <bool Stream>
inline void c3_sixteen(const float* src, float* dst, const Coef& m) {
    const char* ahead = reinterpret_cast<const char*>(src) + kAhead;
    _mm_prefetch(ahead, _MM_HINT_T0);
    _mm_prefetch(ahead + 64, _MM_HINT_T0);
    _mm_prefetch(ahead + 128, _MM_HINT_T0);
#pragma GCC unroll 4
    for (int b = 0; b < 4; ++b) {
        __m128 s[3], d[3];
        IO<float, Lay::C3>::load(src + 12 * b, 0, 0, s);
        m.apply(s, d);
        if constexpr (Stream) IO<float, Lay::C3>::stream(dst + 12 * b, d);
        else IO<float, Lay::C3>::store(dst + 12 * b, 0, 0, d);
    }
}

// Ordinary stores (the source may be the destination).
inline void row_c3_ahead(const float* src, float* dst, size_t n, const float* block) {
    const Coef m(block);
    size_t i = 0;
    for (; i + 16 <= n; i += 16) c3_sixteen<false>(src + 3 * i, dst + 3 * i, m);
    i += row_blocks<float, Lay::C3, true>(src + 3 * i, dst + 3 * i, n - i, Dist{}, m);
    if (i < n) tail<float, Lay::C3>(src + 3 * i, dst + 3 * i, n - i, Dist{}, m, PlainStore<float>{});
}

// Non-temporal stores, fenced before returning. Blocks are streamed once the
// destination is 16-byte aligned; single pixels before and after them (and every
// pixel of a destination that is not 4-byte aligned) are stored one float at a
// time.
struct NtStore {
    bool nt;
    void operator()(float* p, float v) const {
        if (nt) {
            int x;
            std::memcpy(&x, &v, 4);
            _mm_stream_si32(reinterpret_cast<int*>(p), x);
        } else {
            std::memcpy(p, &v, 4);
        }
    }
};

inline void row_c3_nt(const float* src, float* dst, size_t n, const float* block) {
    const Coef m(block);
    const bool a4 = (reinterpret_cast<uintptr_t>(dst) & 3) == 0;
    const Dist o;
    size_t i = 0;
    if (a4) {
        // 12-byte pixels: zero to three single pixels bring dst to a 16-byte boundary.
        size_t head = 0;
        while (((reinterpret_cast<uintptr_t>(dst) + 12 * head) & 15) != 0) ++head;
        if (head > n) head = n;
        if (head) tail<float, Lay::C3>(src, dst, head, o, m, NtStore{true});
        i = head;
        for (; i + 16 <= n; i += 16) c3_sixteen<true>(src + 3 * i, dst + 3 * i, m);
        for (; i + 4 <= n; i += 4) {
            __m128 s[3], d[3];
            IO<float, Lay::C3>::load(src + 3 * i, 0, 0, s);
            m.apply(s, d);
            IO<float, Lay::C3>::stream(dst + 3 * i, d);
        }
    } else {
        for (; i + 4 <= n; i += 4) {
            __m128 s[3], d[3];
            IO<float, Lay::C3>::load(src + 3 * i, 0, 0, s);
            m.apply(s, d);
            IO<float, Lay::C3>::store(dst + 3 * i, 0, 0, d);
        }
    }
    if (i < n) tail<float, Lay::C3>(src + 3 * i, dst + 3 * i, n - i, o, m, NtStore{a4});
    _mm_sfence();
}

}  // namespace kvr::twist
