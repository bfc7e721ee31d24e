// RGB pixel sources shared by the colour-conversion families: an interleaved row
// of any 8-bit channel order, and three colour planes. Each gives what a kernel
// reads of 16 or 8 pixels (channel byte planes, or 16-bit lanes) and single
// pixels, and touches exactly the bytes of the pixels it is given.
#pragma once

#include "frame/layout.h"
#include "frame/simd.h"
#include "yuv/yuv_simd.h"

namespace kvr {

// 16 pixels split into channels: byte i of r, g, b belongs to pixel i.
struct RgbBytes {
    __m128i r, g, b;
};
// 16-bit lanes of 16 pixels: l = pixels 0..7, h = pixels 8..15.
struct RgbLanes16 {
    __m128i rl, rh, gl, gh, bl, bh;
};
// 16-bit lanes of 8 pixels.
struct RgbLanes8 {
    __m128i r, g, b;
};

// Three-byte pixels: byte i of channel c comes from byte 3i + at(c) of the 48,
// i.e. from load k at 3i + at(c) - 16k.
template <class O, int k, int c>
inline constexpr Mask kSplit3 = make_mask([](int i) { return 3 * i + O::at(c) - 16 * k; });
template <class O, int c>
inline __m128i split3_plane(__m128i v0, __m128i v1, __m128i v2) {
    return _mm_or_si128(_mm_or_si128(shuffle(v0, kSplit3<O, 0, c>), shuffle(v1, kSplit3<O, 1, c>)),
                        shuffle(v2, kSplit3<O, 2, c>));
}
// Four-byte pixels: gather R, G, B of four pixels into 32-bit groups 0, 1, 2.
template <class O>
inline constexpr Mask kSplit4 = make_mask([](int i) { return i < 12 ? 4 * (i & 3) + O::at(i >> 2) : -1; });

// Interleaved RGB/BGR source row of order O; a four-byte pixel's fourth byte is
// never read. A: every 16-byte load of the byte-plane reads is aligned.
template <class O, bool A = false>
struct RgbSource {
    const u8* p;
    // Pixels x..x+15 as channel bytes.
    RgbBytes bytes16(int x) const {
        const u8* q = p + ptrdiff_t(x) * O::size;
        if constexpr (O::size == 3) {
            return split3(loadu(q), loadu(q + 16), loadu(q + 32));
        } else {
            return split4(kvr::load16<A>(q), kvr::load16<A>(q + 16), kvr::load16<A>(q + 32), kvr::load16<A>(q + 48));
        }
    }
    // Pixels x..x+7 in bytes 0..7 of each channel.
    RgbBytes bytes8(int x) const {
        const u8* q = p + ptrdiff_t(x) * O::size;
        const __m128i z = _mm_setzero_si128();
        if constexpr (O::size == 3) return split3(loadu(q), loadl(q + 16), z);
        else return split4(kvr::load16<A>(q), kvr::load16<A>(q + 16), z, z);
    }
    // Pixels x..x+15 as 16-bit lanes.
    RgbLanes16 lanes16(int x) const {
        const u8* q = p + ptrdiff_t(x) * O::size;
        const auto c = [q] {
            if constexpr (O::size == 3) return px::c3x16_lanes_blendv<1>(q);
            else return px::load_px16<O::size, 16, false>(q);
        }();
        return {c[2 * O::r], c[2 * O::r + 1], c[2 * O::g], c[2 * O::g + 1], c[2 * O::b], c[2 * O::b + 1]};
    }
    // Pixels x..x+7 as 16-bit lanes.
    RgbLanes8 lanes8(int x) const {
        const auto c = px::load_px16<O::size, 8, false>(p + ptrdiff_t(x) * O::size);
        return {c[O::r], c[O::g], c[O::b]};
    }
    void pixel(int x, int& r, int& g, int& b) const {
        const u8* q = p + ptrdiff_t(x) * O::size;
        r = q[O::r];
        g = q[O::g];
        b = q[O::b];
    }
    static RgbBytes split3(__m128i v0, __m128i v1, __m128i v2) {
        return {split3_plane<O, 0>(v0, v1, v2), split3_plane<O, 1>(v0, v1, v2), split3_plane<O, 2>(v0, v1, v2)};
    }
    static RgbBytes split4(__m128i v0, __m128i v1, __m128i v2, __m128i v3) {
        const __m128i m = kSplit4<O>.v();
        const __m128i t0 = _mm_shuffle_epi8(v0, m), t1 = _mm_shuffle_epi8(v1, m);
        const __m128i t2 = _mm_shuffle_epi8(v2, m), t3 = _mm_shuffle_epi8(v3, m);
        const __m128i lo01 = _mm_unpacklo_epi32(t0, t1), lo23 = _mm_unpacklo_epi32(t2, t3);
        const __m128i hi01 = _mm_unpackhi_epi32(t0, t1), hi23 = _mm_unpackhi_epi32(t2, t3);
        return {_mm_unpacklo_epi64(lo01, lo23), _mm_unpackhi_epi64(lo01, lo23), _mm_unpacklo_epi64(hi01, hi23)};
    }
};

// Three colour planes R, G, B.
struct RgbPlanes {
    const u8 *r, *g, *b;
    RgbBytes bytes16(int x) const { return {loadu(r + x), loadu(g + x), loadu(b + x)}; }
    RgbBytes bytes8(int x) const { return {loadl(r + x), loadl(g + x), loadl(b + x)}; }
    RgbLanes16 lanes16(int x) const {
        const __m128i vr = loadu(r + x), vg = loadu(g + x), vb = loadu(b + x);
        return {px::lo16(vr), px::hi16(vr), px::lo16(vg), px::hi16(vg), px::lo16(vb), px::hi16(vb)};
    }
    void pixel(int x, int& R, int& G, int& B) const {
        R = r[x];
        G = g[x];
        B = b[x];
    }
};

}  // namespace kvr
