// 8-bit pixels to and from channel lanes: eight pixels of three or four bytes
// become three vectors of eight 16-bit lanes (one channel each, the byte in the
// low half), and three vectors of results go back with unsigned saturation.
// Loads and stores touch exactly the block's pixels; a four-channel store puts
// back the destination's fourth bytes as it reads them just before.
#pragma once

#include "frame/layout.h"
#include "frame/simd.h"

#include <type_traits>

namespace kvr::models {

struct W3 {
    __m128i a, b, c;  // eight 16-bit lanes per channel
};

namespace lanes8_detail {

// Shuffle controls between pixels of E-byte elements and channel lanes of twice
// that width (E = 1: bytes and 16-bit lanes, 8 pixels a block; E = 2: 16-bit
// elements and 32-bit lanes, 4 pixels a block).

// Lane j takes element first + j * stride - base of the register, zero-extended;
// zero where that element lies outside the register.
template <int E>
constexpr Mask widen_mask(int first, int stride, int base) {
    return make_mask([=](int i) {
        const int e = first + i / (2 * E) * stride - base, t = i % (2 * E);
        return t < E && e >= 0 && e < 16 / E ? e * E + t : -1;
    });
}
// Element i of an output of `ch`-element pixels that starts at element `base` of
// the block: channel c (0..2) of pixel p comes from element (c == 1 ? n : 0) + p
// of the packed results, n pixels a block, where register 0 holds channels 0 and
// 1 and register 1 channel 2. Zero elsewhere, so the two registers' shuffles
// combine by OR.
template <int E>
constexpr Mask scatter_mask(int ch, int base, int reg) {
    return make_mask([=](int i) {
        constexpr int n = 8 / E;
        const int k = base + i / E, p = k / ch, c = k % ch;
        if (p >= n || c > 2 || (c == 2) != (reg == 1)) return -1;
        return ((c == 1 ? n : 0) + p) * E + i % E;
    });
}

constexpr Mask g(int first, int stride, int base) { return widen_mask<1>(first, stride, base); }
constexpr Mask s(int bpp, int base, int reg) { return scatter_mask<1>(bpp, base, reg); }

}  // namespace lanes8_detail

// ---- three-byte pixels, 8 per block (24 bytes)
inline W3 load_c3x8(const u8* p) {
    using namespace lanes8_detail;
    __m128i v[2];
    load_exact<24>(p, v);
    auto ch = [&](int c) {
        static constexpr Mask lo[3] = {g(0, 3, 0), g(1, 3, 0), g(2, 3, 0)};
        static constexpr Mask hi[3] = {g(0, 3, 16), g(1, 3, 16), g(2, 3, 16)};
        return _mm_or_si128(shuffle(v[0], lo[c]), shuffle(v[1], hi[c]));
    };
    return {ch(0), ch(1), ch(2)};
}

// ab: channel a in bytes 0..7, channel b in 8..15; cc: channel c in bytes 0..7.
inline void store_c3x8(u8* p, __m128i ab, __m128i cc) {
    using namespace lanes8_detail;
    static constexpr Mask m00 = s(3, 0, 0), m01 = s(3, 0, 1), m10 = s(3, 16, 0), m11 = s(3, 16, 1);
    const __m128i o[2] = {_mm_or_si128(shuffle(ab, m00), shuffle(cc, m01)),
                          _mm_or_si128(shuffle(ab, m10), shuffle(cc, m11))};
    store_exact<24>(p, o);
}

// ---- three-byte pixels, one 4-pixel block (12 bytes)
inline W3 load_c3x4(const u8* p) {
    using namespace lanes8_detail;
    __m128i x[1];
    load_exact<12>(p, x);
    static constexpr Mask m[3] = {g(0, 3, 0), g(1, 3, 0), g(2, 3, 0)};
    return {shuffle(x[0], m[0]), shuffle(x[0], m[1]), shuffle(x[0], m[2])};
}
inline void store_c3x4(u8* p, __m128i ab, __m128i cc) {
    using namespace lanes8_detail;
    static constexpr Mask m00 = s(3, 0, 0), m01 = s(3, 0, 1);
    const __m128i o[1] = {_mm_or_si128(shuffle(ab, m00), shuffle(cc, m01))};
    store_exact<12>(p, o);
}

// ---- four-byte pixels, 8 per step (32 bytes) or one 4-pixel block (16 bytes)
template <int N>
inline W3 load_c4(const u8* p) {
    static_assert(N == 4 || N == 8);
    using namespace lanes8_detail;
    const __m128i x = loadu(p);
    const __m128i y = N == 8 ? loadu(p + 16) : _mm_setzero_si128();
    auto ch = [&](int c) {
        static constexpr Mask lo[3] = {g(0, 4, 0), g(1, 4, 0), g(2, 4, 0)};
        static constexpr Mask hi[3] = {g(0, 4, 16), g(1, 4, 16), g(2, 4, 16)};
        const __m128i v = shuffle(x, lo[c]);
        return N == 8 ? _mm_or_si128(v, shuffle(y, hi[c])) : v;
    };
    return {ch(0), ch(1), ch(2)};
}

template <int N>
inline void store_c4(u8* p, __m128i ab, __m128i cc) {
    using namespace lanes8_detail;
    static constexpr Mask m00 = s(4, 0, 0), m01 = s(4, 0, 1), m10 = s(4, 16, 0), m11 = s(4, 16, 1);
    const __m128i alpha = _mm_set1_epi32(int32_t(0xFF000000u));
    const __m128i o0 = _mm_or_si128(shuffle(ab, m00), shuffle(cc, m01));
    storeu(p, _mm_or_si128(o0, _mm_and_si128(loadu(p), alpha)));
    if constexpr (N == 8) {
        const __m128i o1 = _mm_or_si128(shuffle(ab, m10), shuffle(cc, m11));
        storeu(p + 16, _mm_or_si128(o1, _mm_and_si128(loadu(p + 16), alpha)));
    }
}

// Four-byte pixels written three bytes each: the fourth byte is not touched.
template <int N>
inline void store_c4_rgb(u8* p, __m128i ab, __m128i cc) {
    using namespace lanes8_detail;
    static constexpr Mask m00 = s(4, 0, 0), m01 = s(4, 0, 1), m10 = s(4, 16, 0), m11 = s(4, 16, 1);
    auto put = [](u8* q, __m128i o) {
        auto px = [&](auto i) {
            const uint16_t w = uint16_t(_mm_extract_epi16(o, 2 * decltype(i)::value));
            std::memcpy(q + 4 * decltype(i)::value, &w, 2);
            q[4 * decltype(i)::value + 2] = u8(_mm_extract_epi8(o, 4 * decltype(i)::value + 2));
        };
        px(std::integral_constant<int, 0>{});
        px(std::integral_constant<int, 1>{});
        px(std::integral_constant<int, 2>{});
        px(std::integral_constant<int, 3>{});
    };
    put(p, _mm_or_si128(shuffle(ab, m00), shuffle(cc, m01)));
    if constexpr (N == 8) put(p + 16, _mm_or_si128(shuffle(ab, m10), shuffle(cc, m11)));
}

// Packs three vectors of 16-bit results with unsigned saturation.
struct Packed {
    __m128i ab, cc;
};
inline Packed pack3(const W3& w) { return {_mm_packus_epi16(w.a, w.b), _mm_packus_epi16(w.c, w.c)}; }

// An 8-bit row: vector blocks from pixel 0 through Body (W3 -> W3 of 16-bit
// results, saturated to bytes), the remaining pixels one at a time through Tail
// (const u8* src pixel, u8* dst pixel). Three-channel blocks are C3Block pixels
// (8 or 4), four-channel blocks 4 pixels (taken two at a time where they can).
// MergeAlpha: four-channel blocks write whole pixels with the destination's
// fourth bytes put back; otherwise they write three bytes per pixel.
template <int C3Block, bool MergeAlpha, class Body, class Tail>
[[gnu::flatten]] inline void row8_blocks(const u8* src, u8* dst, int width, int channels, Body body, Tail tail) {
    static_assert(C3Block == 4 || C3Block == 8);
    ptrdiff_t x = 0;  // 64-bit, so ch * x cannot overflow on a wide row
    if (channels == 4) {
        auto put = [&](auto n, u8* d, const Packed& o) {
            if constexpr (MergeAlpha) store_c4<decltype(n)::value>(d, o.ab, o.cc);
            else store_c4_rgb<decltype(n)::value>(d, o.ab, o.cc);
        };
        for (; x + 8 <= width; x += 8) put(std::integral_constant<int, 8>{}, dst + 4 * x, pack3(body(load_c4<8>(src + 4 * x))));
        if (x + 4 <= width) {
            put(std::integral_constant<int, 4>{}, dst + 4 * x, pack3(body(load_c4<4>(src + 4 * x))));
            x += 4;
        }
        for (; x < width; ++x) tail(src + 4 * x, dst + 4 * x);
    } else {
        for (; x + 8 <= width; x += 8) {
            const Packed o = pack3(body(load_c3x8(src + 3 * x)));
            store_c3x8(dst + 3 * x, o.ab, o.cc);
        }
        if (C3Block == 4 && x + 4 <= width) {
            const Packed o = pack3(body(load_c3x4(src + 3 * x)));
            store_c3x4(dst + 3 * x, o.ab, o.cc);
            x += 4;
        }
        for (; x < width; ++x) tail(src + 3 * x, dst + 3 * x);
    }
}

// Blocks of 8 (three channels) or 4 (four channels) pixels, whole pixels stored.
template <class Body, class Tail>
inline void row8(const u8* src, u8* dst, int width, int channels, Body body, Tail tail) {
    row8_blocks<8, true>(src, dst, width, channels, body, tail);
}

}  // namespace kvr::models
