// Full-range YUV: how the kernels read and write pixels of each layout.
#pragma once

#include "frame/layout.h"
#include "frame/pixel_io.h"
#include "yuv/yuv_full_forms.h"

namespace kvr::yuvf {

// The sources are the frame's.
using Lanes16 = RgbLanes16;
using Lanes8 = RgbLanes8;
template <class O>
using PackedSrc = RgbSource<O>;
using PlanarSrc = RgbPlanes;

// A group of pixels read into int arrays for the scalar forms.
template <int N>
struct Group {
    int r[N], g[N], b[N];
    template <class Src>
    Group(const Src& s, int x) {
        for (int i = 0; i < N; ++i) s.pixel(x + i, r[i], g[i], b[i]);
    }
    // A 2x2 block from two rows.
    template <class Src>
    Group(const Src& s0, const Src& s1, int x) {
        static_assert(N == 4);
        s0.pixel(x, r[0], g[0], b[0]);
        s0.pixel(x + 1, r[1], g[1], b[1]);
        s1.pixel(x, r[2], g[2], b[2]);
        s1.pixel(x + 1, r[3], g[3], b[3]);
    }
};

// Interleaved destination of order O for the inverse kernels; Size 4 writes alpha.
template <class O>
struct PackedDst {
    u8* p;
    u8 alpha = 0;
    // N pixels (8 or 16) from the channel bytes R, G, B (and alpha).
    template <int N>
    void store(int x, const px::Vecs<3>& rgb) const {
        px::Vecs<O::size> c;
        c[O::r] = rgb[0];
        c[O::g] = rgb[1];
        c[O::b] = rgb[2];
        if constexpr (O::size == 4) c[3] = _mm_set1_epi8(char(alpha));
        px::store_px<O::size, N>(p + ptrdiff_t(x) * O::size, c);
    }
    void store16(int x, const px::Vecs<3>& rgb) const { store<16>(x, rgb); }
    void store8(int x, const px::Vecs<3>& rgb) const { store<8>(x, rgb); }
    u8* pixel(int x) const { return p + ptrdiff_t(x) * O::size; }
    void finish(int x) const {
        if constexpr (O::size == 4) p[ptrdiff_t(x) * 4 + 3] = alpha;
    }
    // Writes R, G, B from rgb[0..2] into pixel x in this order.
    void put(int x, const u8* rgb) const {
        u8* q = pixel(x);
        q[O::r] = rgb[0];
        q[O::g] = rgb[1];
        q[O::b] = rgb[2];
        finish(x);
    }
};

// Sixteen 4-byte pixels from three channel byte vectors, byte 3 of each pixel
// kept as the destination holds it (read back from the same 64 bytes).
inline void store3_keep4(u8* p, const px::Vecs<3>& c) {
    const __m128i z = _mm_setzero_si128(), keep = _mm_set1_epi32(int(0xFF000000u));
    auto put = [&](int i, __m128i v) { storeu(p + 16 * i, _mm_or_si128(v, _mm_and_si128(loadu(p + 16 * i), keep))); };
    const __m128i ab0 = _mm_unpacklo_epi8(c[0], c[1]), c0 = _mm_unpacklo_epi8(c[2], z);
    put(0, _mm_unpacklo_epi16(ab0, c0));
    put(1, _mm_unpackhi_epi16(ab0, c0));
    const __m128i ab1 = _mm_unpackhi_epi8(c[0], c[1]), c1 = _mm_unpackhi_epi8(c[2], z);
    put(2, _mm_unpacklo_epi16(ab1, c1));
    put(3, _mm_unpackhi_epi16(ab1, c1));
}

// Planar destination R, G, B.
struct PlanarDst {
    u8 *r, *g, *b;
    void store16(int x, const px::Vecs<3>& rgb) const {
        storeu(r + x, rgb[0]);
        storeu(g + x, rgb[1]);
        storeu(b + x, rgb[2]);
    }
    void put(int x, const u8* rgb) const {
        r[x] = rgb[0];
        g[x] = rgb[1];
        b[x] = rgb[2];
    }
};

}  // namespace kvr::yuvf
