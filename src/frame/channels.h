// Interleaved pixels as channel vectors and 16-bit lanes, the vocabulary under
// the frame's pixel sources and sinks (SSE2/SSSE3/SSE4.1 only).
//
// load_px<Stride, N>(p) reads exactly N pixels of Stride bytes (N * Stride bytes,
// a multiple of 8) and returns one byte vector per channel whose first N bytes are
// the channel's samples in pixel order. store_px<Stride, N>(p, ch) is the inverse:
// it writes exactly N * Stride bytes. load_px16 gives the same samples as 16-bit
// lanes. None touches a byte outside the pixels, so a row that ends at the end of
// a page is safe.
#pragma once

#include "frame/layout.h"
#include "frame/simd.h"

#include <array>
#include <tmmintrin.h>

namespace kvr::px {

// N vectors (std::array of __m128i would drop the vector type's attributes).
template <size_t N>
struct Vecs {
    __m128i v[N];
    __m128i& operator[](size_t i) { return v[i]; }
    const __m128i& operator[](size_t i) const { return v[i]; }
};

template <int Stride, int N>
inline constexpr int kBytes = Stride* N;

// Shuffle that gathers channel `ch` of the pixels from input vector `vec`.
constexpr Mask gather_mask(int stride, int ch, int vec) {
    return make_mask([=](int i) { return stride * i + ch - 16 * vec; });
}
// Shuffle that places channel `ch` of the pixels into output vector `vec`.
constexpr Mask scatter_mask(int stride, int ch, int vec) {
    return make_mask([=](int j) {
        const int g = 16 * vec + j;
        return g % stride == ch ? g / stride : -1;
    });
}
template <int Stride, int Ch, int Vec>
inline constexpr Mask kGather = gather_mask(Stride, Ch, Vec);
template <int Stride, int Ch, int Vec>
inline constexpr Mask kScatter = scatter_mask(Stride, Ch, Vec);

inline __m128i mask(const Mask& m) { return m.v(); }

// `Bytes` bytes (a multiple of 8) as full and half vectors, exactly, and back.
template <int Bytes>
inline Vecs<(Bytes + 15) / 16> load_vecs(const u8* p) {
    Vecs<(Bytes + 15) / 16> v;
    kvr::load_exact<Bytes>(p, v.v);
    return v;
}
template <int Bytes>
inline void store_vecs(u8* p, const Vecs<(Bytes + 15) / 16>& v) {
    kvr::store_exact<Bytes>(p, v.v);
}

template <int Stride, int Ch, size_t NV, size_t... I>
inline __m128i gather(const Vecs<NV>& v, std::index_sequence<I...>) {
    return (_mm_shuffle_epi8(v[I], mask(kGather<Stride, Ch, int(I)>)) | ...);
}
template <int Stride, size_t NV, size_t... C>
inline Vecs<Stride> gather_all(const Vecs<NV>& v, std::index_sequence<C...>) {
    return {gather<Stride, int(C)>(v, std::make_index_sequence<NV>{})...};
}

// Sixteen 3-byte pixels (48 bytes, three vectors) by blends: the bytes of one
// channel sit in distinct positions of the three vectors (positions j with
// 16k + j = channel mod 3), so masking and OR-ing gathers all 16 in one vector,
// and one shuffle puts them in pixel order. This keeps most of the work off the
// shuffle unit.
// A byte-select mask (all ones on the bytes of channel ch of vector `vec`), not a
// shuffle.
constexpr Mask c3_select(int vec, int ch) {
    Mask m{};
    for (int j = 0; j < 16; ++j) m.m[j] = ((16 * vec + j) % 3 == ch) ? uint8_t(0xFF) : uint8_t(0);
    return m;
}
// Blended channel `ch` -> byte vector of pixels 0..15 (Lanes 0), or 16-bit lanes of
// pixels 8g..8g+7 with the byte low (Lanes 1) or high (Lanes 2).
constexpr Mask c3_order(int ch, int lanes, int g) {
    return make_mask([=](int j) {
        if (lanes && (j & 1) != (lanes == 2 ? 1 : 0)) return -1;
        const int pix = lanes ? 8 * g + j / 2 : j;
        return (3 * pix + ch) % 16;
    });
}
// Channel ch (pixel order) -> the positions it takes in its output vectors.
constexpr Mask c3_spread(int ch) {
    return make_mask([=](int j) {
        const int k = ((ch - j) % 3 + 3) % 3;  // output vector holding channel ch at position j
        return (16 * k + j) / 3;
    });
}
template <int Vec, int Ch>
inline constexpr Mask kC3Select = c3_select(Vec, Ch);
template <int Ch, int Lanes, int G>
inline constexpr Mask kC3Order = c3_order(Ch, Lanes, G);
template <int Ch>
inline constexpr Mask kC3Spread = c3_spread(Ch);

template <int Ch>
inline __m128i c3_blend(const Vecs<3>& v) {
    return _mm_or_si128(
        _mm_or_si128(_mm_and_si128(v[0], mask(kC3Select<0, Ch>)), _mm_and_si128(v[1], mask(kC3Select<1, Ch>))),
        _mm_and_si128(v[2], mask(kC3Select<2, Ch>)));
}
inline Vecs<3> c3x16_channels(const u8* p) {
    const auto v = load_vecs<48>(p);
    return {_mm_shuffle_epi8(c3_blend<0>(v), mask(kC3Order<0, 0, 0>)),
            _mm_shuffle_epi8(c3_blend<1>(v), mask(kC3Order<1, 0, 0>)),
            _mm_shuffle_epi8(c3_blend<2>(v), mask(kC3Order<2, 0, 0>))};
}
template <int Lanes>
inline Vecs<6> c3x16_lanes(const u8* p) {
    const auto v = load_vecs<48>(p);
    const __m128i b0 = c3_blend<0>(v), b1 = c3_blend<1>(v), b2 = c3_blend<2>(v);
    return {_mm_shuffle_epi8(b0, mask(kC3Order<0, Lanes, 0>)), _mm_shuffle_epi8(b0, mask(kC3Order<0, Lanes, 1>)),
            _mm_shuffle_epi8(b1, mask(kC3Order<1, Lanes, 0>)), _mm_shuffle_epi8(b1, mask(kC3Order<1, Lanes, 1>)),
            _mm_shuffle_epi8(b2, mask(kC3Order<2, Lanes, 0>)), _mm_shuffle_epi8(b2, mask(kC3Order<2, Lanes, 1>))};
}
inline void c3x16_store(u8* p, const Vecs<3>& ch) {
    const __m128i t0 = _mm_shuffle_epi8(ch[0], mask(kC3Spread<0>));
    const __m128i t1 = _mm_shuffle_epi8(ch[1], mask(kC3Spread<1>));
    const __m128i t2 = _mm_shuffle_epi8(ch[2], mask(kC3Spread<2>));
    // Output vector k takes channel (k + j) mod 3 at position j.
    auto out = [&](auto k) {
        constexpr int K = decltype(k)::value;
        return _mm_or_si128(
            _mm_or_si128(_mm_and_si128(t0, mask(kC3Select<K, 0>)), _mm_and_si128(t1, mask(kC3Select<K, 1>))),
            _mm_and_si128(t2, mask(kC3Select<K, 2>)));
    };
    store_vecs<48>(p, {out(std::integral_constant<int, 0>{}), out(std::integral_constant<int, 1>{}),
                       out(std::integral_constant<int, 2>{})});
}

// N pixels (8 or 16) of Stride bytes -> Stride channel vectors.
template <int Stride, int N>
inline Vecs<Stride> load_px(const u8* p) {
    static_assert(N == 8 || N == 16);
    if constexpr (Stride == 3 && N == 16) {
        return c3x16_channels(p);
    } else {
        const auto v = load_vecs<kBytes<Stride, N>>(p);
        return gather_all<Stride>(v, std::make_index_sequence<Stride>{});
    }
}

template <int Stride, int Vec, size_t... C>
inline __m128i scatter(const Vecs<Stride>& ch, std::index_sequence<C...>) {
    return (_mm_shuffle_epi8(ch[C], mask(kScatter<Stride, int(C), Vec>)) | ...);
}
template <int Stride, size_t NV, size_t... V>
inline Vecs<NV> scatter_all(const Vecs<Stride>& ch, std::index_sequence<V...>) {
    return {scatter<Stride, int(V)>(ch, std::make_index_sequence<Stride>{})...};
}

// Stride channel vectors (first N bytes used) -> N pixels of Stride bytes.
template <int Stride, int N>
inline void store_px(u8* p, const Vecs<Stride>& ch) {
    static_assert(N == 8 || N == 16);
    if constexpr (Stride == 3 && N == 16) {
        c3x16_store(p, ch);
    } else {
        constexpr int kB = kBytes<Stride, N>;
        store_vecs<kB>(p, scatter_all<Stride, (kB + 15) / 16>(ch, std::make_index_sequence<(kB + 15) / 16>{}));
    }
}

// Shuffle that widens channel `ch` of pixels 8g..8g+7 from input vector `vec` to
// 16-bit lanes, the byte in the low (hi == false) or high half of each lane.
constexpr Mask widen_mask(int stride, int ch, int g, int vec, bool hi) {
    return make_mask([=](int j) { return (j & 1) == int(hi) ? stride * (8 * g + j / 2) + ch - 16 * vec : -1; });
}
constexpr bool selects(const Mask& m) {
    for (uint8_t b : m.m)
        if (b < 0x80) return true;
    return false;
}
template <int Stride, int Ch, int G, int Vec, bool Hi>
inline constexpr Mask kWiden = widen_mask(Stride, Ch, G, Vec, Hi);

template <int Stride, int Ch, int G, bool Hi, size_t NV, size_t... I>
inline __m128i widen(const Vecs<NV>& v, std::index_sequence<I...>) {
    __m128i r = _mm_setzero_si128();
    ((r = selects(kWiden<Stride, Ch, G, int(I), Hi>)
              ? _mm_or_si128(r, _mm_shuffle_epi8(v[I], mask(kWiden<Stride, Ch, G, int(I), Hi>)))
              : r),
     ...);
    return r;
}
template <int Stride, int N, bool Hi, size_t NV, size_t... K>
inline Vecs<Stride * N / 8> widen_all(const Vecs<NV>& v, std::index_sequence<K...>) {
    // Element k is channel k / (N / 8), pixel group k % (N / 8).
    return {widen<Stride, int(K) / (N / 8), int(K) % (N / 8), Hi>(v, std::make_index_sequence<NV>{})...};
}

// N pixels (8 or 16) of Stride bytes -> 16-bit lanes: element [c * (N / 8) + g]
// holds channel c of pixels 8g..8g+7, as X (Hi false) or X << 8 (Hi true).
template <int Stride, int N, bool Hi>
inline Vecs<Stride * N / 8> load_px16(const u8* p) {
    static_assert(N == 8 || N == 16);
    if constexpr (Stride == 3 && N == 16) {
        return c3x16_lanes < Hi ? 2 : 1 > (p);
    } else {
        const auto v = load_vecs<kBytes<Stride, N>>(p);
        return widen_all<Stride, N, Hi>(v, std::make_index_sequence<Stride * N / 8>{});
    }
}

// Exactly 2 or 4 bytes into the low lanes of a vector, and 4 bytes out.
using kvr::load2;
using kvr::load4;
using kvr::store4;

// Byte lanes <-> 16-bit lanes.
inline __m128i lo16(__m128i v) { return _mm_unpacklo_epi8(v, _mm_setzero_si128()); }
inline __m128i hi16(__m128i v) { return _mm_unpackhi_epi8(v, _mm_setzero_si128()); }
// Each 16-bit lane twice (chroma of a pair applied to both pixels).
inline __m128i dup_lo(__m128i v) { return _mm_unpacklo_epi16(v, v); }
inline __m128i dup_hi(__m128i v) { return _mm_unpackhi_epi16(v, v); }
inline __m128i set16(int v) { return _mm_set1_epi16(static_cast<short>(v)); }
// Sums of adjacent 16-bit lanes of a and then b (8 pair sums in order).
inline __m128i pair_sums(__m128i a, __m128i b) { return _mm_hadd_epi16(a, b); }

// ---------------------------------------------------------------------------
// Sixteen 3-byte pixels to 16-bit lanes as c3x16_lanes, with each channel
// gathered by two variable blends instead of three masks and two ORs: the three
// select masks of a channel partition the 16 positions, so the bytes are the
// same, with fewer operations for kernels bound by their vector ports.
template <int Ch>
inline __m128i c3_blendv(const Vecs<3>& v) {
    return _mm_blendv_epi8(_mm_blendv_epi8(v[0], v[1], mask(kC3Select<1, Ch>)), v[2], mask(kC3Select<2, Ch>));
}
// Sixteen 3-byte pixels as the bytes of each element position (0, 1, 2) in pixel
// order, as c3x16_channels, gathered by the variable blends.
inline Vecs<3> c3x16_channels_blendv(const u8* p) {
    const auto v = load_vecs<48>(p);
    return {_mm_shuffle_epi8(c3_blendv<0>(v), mask(kC3Order<0, 0, 0>)),
            _mm_shuffle_epi8(c3_blendv<1>(v), mask(kC3Order<1, 0, 0>)),
            _mm_shuffle_epi8(c3_blendv<2>(v), mask(kC3Order<2, 0, 0>))};
}
template <int Lanes>
inline Vecs<6> c3x16_lanes_blendv(const u8* p) {
    const auto v = load_vecs<48>(p);
    const __m128i b[3] = {c3_blendv<0>(v), c3_blendv<1>(v), c3_blendv<2>(v)};
    return {_mm_shuffle_epi8(b[0], mask(kC3Order<0, Lanes, 0>)), _mm_shuffle_epi8(b[0], mask(kC3Order<0, Lanes, 1>)),
            _mm_shuffle_epi8(b[1], mask(kC3Order<1, Lanes, 0>)), _mm_shuffle_epi8(b[1], mask(kC3Order<1, Lanes, 1>)),
            _mm_shuffle_epi8(b[2], mask(kC3Order<2, Lanes, 0>)), _mm_shuffle_epi8(b[2], mask(kC3Order<2, Lanes, 1>))};
}

}  // namespace kvr::px
