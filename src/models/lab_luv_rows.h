// Row forms shared by the LUV and Lab conversions that have no counterpart in the
// frame's lane templates: 8-bit blocks computed in two four-lane float halves,
// and the mixed 8-bit / 16-bit rows of the Lab forms.
#pragma once

#include "models/cbrt_lanes8.h"
#include "models/lanes8.h"
#include "models/lanes_wide.h"

namespace kvr::models {

inline F4 lanes_lo(__m128i w) { return _mm_cvtepi32_ps(_mm_cvtepu16_epi32(w)); }
inline F4 lanes_hi(__m128i w) { return _mm_cvtepi32_ps(_mm_cvtepu16_epi32(_mm_srli_si128(w, 8))); }

// Eight 8-bit pixels in 16-bit lanes through a float conversion F (V3<F8> from
// three F8), the results rounded in the current mode and narrowed with signed
// saturation (the byte store then saturates to 0..255). Bgr swaps the first and
// third source channels.
template <bool Bgr>
inline V3<F8> rgb_lanes8(const W3& w) {
    const __m128i r = Bgr ? w.c : w.a, b = Bgr ? w.a : w.c;
    return {F8(lanes_lo(r), lanes_hi(r)), F8(lanes_lo(w.b), lanes_hi(w.b)), F8(lanes_lo(b), lanes_hi(b))};
}
inline W3 narrow8(const V3<F8>& o) {
    auto narrow = [](const F8& v) {
        const I8 i = nearest_i(v);
        return _mm_packs_epi32(i.lo, i.hi);
    };
    return {narrow(o.a), narrow(o.b), narrow(o.c)};
}
template <bool Bgr, class F>
inline W3 float_block8(const W3& w, F f) {
    const V3<F8> in = rgb_lanes8<Bgr>(w);
    return narrow8(f(in.a, in.b, in.c));
}

// Eight pixels of Ch floats (3 or 4; three elements of each written) as two
// four-lane halves.
template <int Ch>
inline V3<F8> load_f8(const float* p) {
    const V3<F4> a = load32x4(p, Ch), b = load32x4(p + 4 * Ch, Ch);
    return {F8(a.a, b.a), F8(a.b, b.b), F8(a.c, b.c)};
}
template <int Ch>
inline void store_f8(float* p, const V3<F8>& o) {
    const V3<F4> a{o.a.lo, o.b.lo, o.c.lo}, b{o.a.hi, o.b.hi, o.c.hi};
    store32x4(p, Ch, a);
    store32x4(p + 4 * Ch, Ch, b);
}

// One pixel's three results rounded in the current mode and saturated to the
// destination's range; 16-bit elements are written without assuming alignment.
inline void store_nearest(u8* d, const V3<float>& o) {
    d[0] = sat_u8(nearest_i(o.a));
    d[1] = sat_u8(nearest_i(o.b));
    d[2] = sat_u8(nearest_i(o.c));
}
inline void store_nearest(u16* d, const V3<float>& o) {
    st(d, u16(sat_u16(nearest_i(o.a))));
    st(d + 1, u16(sat_u16(nearest_i(o.b))));
    st(d + 2, u16(sat_u16(nearest_i(o.c))));
}

// Three-byte pixels to three 16-bit elements: blocks of 8 and one of 4 through
// Block (W3 of 16-bit source lanes -> two I3, pixels 0..3 and 4..7, each saturated
// to 0..65535 by the store), the remaining pixels through Pixel (const u8*, u16*).
template <class Block4, class Pixel>
[[gnu::flatten]] inline void row_8u16u(const u8* src, u16* dst, int width, Block4 block4, Pixel pixel) {
    ptrdiff_t x = 0;
    for (; x + 8 <= width; x += 8) {
        const W3 w = load_c3x8(src + 3 * x);
        store16x4<false>(dst + 3 * x, 3, block4(I3{_mm_cvtepu16_epi32(w.a), _mm_cvtepu16_epi32(w.b), _mm_cvtepu16_epi32(w.c)}));
        store16x4<false>(dst + 3 * x + 12, 3,
                         block4(I3{_mm_cvtepu16_epi32(_mm_srli_si128(w.a, 8)), _mm_cvtepu16_epi32(_mm_srli_si128(w.b, 8)),
                                   _mm_cvtepu16_epi32(_mm_srli_si128(w.c, 8))}));
    }
    if (x + 4 <= width) {
        const W3 w = load_c3x4(src + 3 * x);
        store16x4<false>(dst + 3 * x, 3, block4(I3{_mm_cvtepu16_epi32(w.a), _mm_cvtepu16_epi32(w.b), _mm_cvtepu16_epi32(w.c)}));
        x += 4;
    }
    for (; x < width; ++x) pixel(src + 3 * x, dst + 3 * x);
}

// Three 16-bit elements to three-byte pixels: blocks of 4 through Block4 (I3 of
// 32-bit code lanes -> I3 of results, saturated to bytes by the store), the
// remaining pixels through Pixel (const u16*, u8*).
template <class Block4, class Pixel>
[[gnu::flatten]] inline void row_16u8u(const u16* src, u8* dst, int width, Block4 block4, Pixel pixel) {
    ptrdiff_t x = 0;
    for (; x + 4 <= width; x += 4) {
        const I3 o = block4(load16x4(src + 3 * x, 3));
        const __m128i a = _mm_packs_epi32(o.a, o.a), b = _mm_packs_epi32(o.b, o.b), c = _mm_packs_epi32(o.c, o.c);
        store_c3x4(dst + 3 * x, _mm_packus_epi16(a, b), _mm_packus_epi16(c, c));
    }
    for (; x < width; ++x) pixel(src + 3 * x, dst + 3 * x);
}

}  // namespace kvr::models
