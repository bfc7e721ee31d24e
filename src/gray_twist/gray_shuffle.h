// Byte-shuffle masks between interleaved pixels and one vector per channel,
// shared by the gray and YCoCg kernels (SSSE3 pshufb).
//
// gather: channel ch of N pixels of C interleaved elements of Ein bytes, read
// from consecutive 16-byte vectors, into N lanes of Eout bytes (zero-extended,
// or placed in the top bytes of the lane when Hi is set).
// scatter: N lanes of Ein bytes of each channel vector into C interleaved
// elements of Eout <= Ein bytes (the low bytes of each lane), spread over
// consecutive 16-byte vectors.
#pragma once

#include "frame/layout.h"
#include "frame/simd.h"

#include <array>
#include <cstring>

namespace kvr::gray {

template <int Ein, int C, int Eout, bool Hi = false>
constexpr Mask gather_mask(int ch, int vec) {
    return make_mask([=](int j) {
        const int i = j / Eout, b = j % Eout - (Hi ? Eout - Ein : 0);
        return b < 0 || b >= Ein ? -1 : (i * C + ch) * Ein + b - 16 * vec;
    });
}

template <int Ein, int C, int Eout>
constexpr Mask scatter_mask(int ch, int vec) {
    return make_mask([=](int j) {
        const int p = 16 * vec + j;
        const int i = p / (C * Eout), c = (p / Eout) % C, b = p % Eout;
        return c == ch ? i * Ein + b : -1;
    });
}

// Number of 16-byte vectors holding `bytes` bytes.
constexpr int vectors(int bytes) { return (bytes + 15) / 16; }

// Channels 0..2 of the pixels held in `in` (nv vectors) into out[0..2].
template <int Ein, int C, int Eout, bool Hi, int NV>
inline void gather3(const __m128i (&in)[NV], __m128i out[3]) {
    static constexpr auto masks = [] {
        std::array<std::array<Mask, NV>, 3> a{};
        for (int ch = 0; ch < 3; ++ch)
            for (int v = 0; v < NV; ++v) a[ch][v] = gather_mask<Ein, C, Eout, Hi>(ch, v);
        return a;
    }();
    constexpr int N = 16 / Eout;  // pixels per output vector
#pragma GCC unroll 3
    for (int ch = 0; ch < 3; ++ch) {
        __m128i r = _mm_setzero_si128();
#pragma GCC unroll 4
        for (int v = 0; v < NV; ++v) {
            // Skip vectors holding no element of this channel's N pixels.
            if (16 * v >= N * C * Ein) break;
            r = _mm_or_si128(r, _mm_shuffle_epi8(in[v], masks[ch][v].v()));
        }
        out[ch] = r;
    }
}

// The channel vectors ch[0..C-1] interleaved into out[0..NV-1].
template <int Ein, int C, int Eout, int NV>
inline void scatter(const __m128i* ch, __m128i (&out)[NV]) {
    static constexpr auto masks = [] {
        std::array<std::array<Mask, C>, NV> a{};
        for (int v = 0; v < NV; ++v)
            for (int c = 0; c < C; ++c) a[v][c] = scatter_mask<Ein, C, Eout>(c, v);
        return a;
    }();
#pragma GCC unroll 4
    for (int v = 0; v < NV; ++v) {
        __m128i r = _mm_shuffle_epi8(ch[0], masks[v][0].v());
#pragma GCC unroll 4
        for (int c = 1; c < C; ++c) r = _mm_or_si128(r, _mm_shuffle_epi8(ch[c], masks[v][c].v()));
        out[v] = r;
    }
}

// Exact partial loads and stores of whole pixels: kvr::load_exact and
// kvr::store_exact of the frame's layout vocabulary.

// Unaligned scalar element access: the frame's.
using kvr::load_elem;
using kvr::store_elem;

}  // namespace kvr::gray
