// Pixel sources and sinks shared by the colour-conversion families. RGB:
// interleaved rows of any 8-bit channel order, and three colour planes. YCbCr:
// luma rows with Cb and Cr planes at a horizontal subsampling, interleaved 4:4:4
// pixels, and packed or planar 4:2:2 destinations. A source gives what a kernel
// reads of 16 or 8 pixels (channel bytes, or 16-bit lanes) and single samples; a
// sink stores them from channel bytes, 16-bit lanes or single pixels. Both touch
// exactly the bytes of the pixels they are given.
#pragma once

#include "frame/layout.h"
#include "frame/simd.h"
#include "frame/channels.h"

#include <algorithm>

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
// Four pixels of Bpp bytes from byte First of a vector: R, G, B of order O into
// 32-bit groups 0, 1, 2 (group 3 zero).
template <class O, int Bpp = O::size, int First = 0>
inline constexpr Mask kGroup4 =
    make_mask([](int i) { return i < 12 ? First + Bpp * (i & 3) + O::at(i >> 2) : -1; });
// Four such groups of pixels 0..3, 4..7, 8..11, 12..15 (trailing groups may be
// zero) as channel bytes.
inline RgbBytes merge_groups(__m128i g0, __m128i g1, __m128i g2, __m128i g3) {
    const __m128i lo01 = _mm_unpacklo_epi32(g0, g1), lo23 = _mm_unpacklo_epi32(g2, g3);
    const __m128i hi01 = _mm_unpackhi_epi32(g0, g1), hi23 = _mm_unpackhi_epi32(g2, g3);
    return {_mm_unpacklo_epi64(lo01, lo23), _mm_unpackhi_epi64(lo01, lo23), _mm_unpacklo_epi64(hi01, hi23)};
}

// Interleaved RGB/BGR source row of order O; a four-byte pixel's fourth byte is
// never used (the 16-byte loads of whole pixels do load it). A: every 16-byte load of the byte-plane reads is aligned.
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
        const __m128i m = kGroup4<O>.v();
        const __m128i t0 = _mm_shuffle_epi8(v0, m), t1 = _mm_shuffle_epi8(v1, m);
        const __m128i t2 = _mm_shuffle_epi8(v2, m), t3 = _mm_shuffle_epi8(v3, m);
        return merge_groups(t0, t1, t2, t3);
    }
};

// Three colour planes R, G, B.
struct RgbPlanes {
    const u8 *r, *g, *b;
    RgbBytes bytes16(int x) const { return {loadu(r + x), loadu(g + x), loadu(b + x)}; }
    RgbBytes bytes8(int x) const { return {loadl(r + x), loadl(g + x), loadl(b + x)}; }
    void pixel(int x, int& R, int& G, int& B) const {
        R = r[x];
        G = g[x];
        B = b[x];
    }
};

// ---------------------------------------------------------------------------
// Stores of interleaved pixels.

// Four channel vectors to 64 bytes of 4-byte pixels.
inline void store4x16(u8* p, __m128i c0, __m128i c1, __m128i c2, __m128i c3) {
    const __m128i l01 = _mm_unpacklo_epi8(c0, c1), h01 = _mm_unpackhi_epi8(c0, c1);
    const __m128i l23 = _mm_unpacklo_epi8(c2, c3), h23 = _mm_unpackhi_epi8(c2, c3);
    storeu(p, _mm_unpacklo_epi16(l01, l23));
    storeu(p + 16, _mm_unpackhi_epi16(l01, l23));
    storeu(p + 32, _mm_unpacklo_epi16(h01, h23));
    storeu(p + 48, _mm_unpackhi_epi16(h01, h23));
}

// 16 pixels of 3 bytes from the 16-bit lanes of channels c0, c1, c2 (pixels 0..7
// in lo, 8..15 in hi): packed as P0 = c0 lo | c1 lo, P1 = c2 lo | c0 hi,
// P2 = c1 hi | c2 hi, then each 16-byte output vector is gathered from two or
// three of them with one shuffle each.
constexpr Mask c3_pick(int out, int src) {
    return make_mask([=](int i) {
        const int j = 16 * out + i, p = j / 3, c = j % 3;
        const int v = p < 8 ? (c == 2 ? 1 : 0) : (c == 0 ? 1 : 2);
        const int at = p < 8 ? (c == 1 ? 8 + p : p) : (c == 1 ? p - 8 : p);
        return v == src ? at : -1;
    });
}
template <int Out, int Src>
inline constexpr Mask kC3Pick = c3_pick(Out, Src);

template <int Out, int Src>
inline __m128i c3_take(__m128i v) {
    return _mm_shuffle_epi8(v, px::mask(kC3Pick<Out, Src>));
}
inline void store3x16_pairs(u8* q, __m128i p0, __m128i p1, __m128i p2) {
    storeu(q, _mm_or_si128(c3_take<0, 0>(p0), c3_take<0, 1>(p1)));
    storeu(q + 16, _mm_or_si128(_mm_or_si128(c3_take<1, 0>(p0), c3_take<1, 1>(p1)), c3_take<1, 2>(p2)));
    storeu(q + 32, _mm_or_si128(c3_take<2, 1>(p1), c3_take<2, 2>(p2)));
}
// From the 16-bit lanes (values saturated by the packs).
inline void store3x16_lanes(u8* q, const __m128i (&lo)[3], const __m128i (&hi)[3]) {
    store3x16_pairs(q, _mm_packus_epi16(lo[0], lo[1]), _mm_packus_epi16(lo[2], hi[0]), _mm_packus_epi16(hi[1], hi[2]));
}
static_assert(!px::selects(kC3Pick<0, 2>) && !px::selects(kC3Pick<2, 0>));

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

// ---------------------------------------------------------------------------
// Sinks.

// An order of 4-byte R, G, B pixels whose byte 3 a sink leaves as it is.
using RGBX4 = ChannelOrder<u8, 0, 1, 2, -1, 4>;

// Rows destination rows of interleaved pixels of order O (3 or 4 bytes). Where
// the order has alpha, every pixel stored gets `alpha` there; the vector stores
// write whole pixels and so need it. Pixel-at-a-time forms address row 0 by x,
// or row r by (r, x) with a colour c of members r, g, b.
template <class O, int Rows = 1>
struct RgbSink {
    static_assert(O::size == 3 || O::size == 4);
    static constexpr int kRows = Rows;
    u8* row[Rows];
    u8 alpha = 0;

    // Row 0: N pixels (8 or 16) from the channel bytes R, G, B (and alpha).
    template <int N>
    void store(int x, const px::Vecs<3>& rgb) const {
        static_assert(O::size == 3 || O::has_alpha);
        px::Vecs<O::size> c;
        c[O::r] = rgb[0];
        c[O::g] = rgb[1];
        c[O::b] = rgb[2];
        if constexpr (O::size == 4) c[3] = _mm_set1_epi8(char(alpha));
        px::store_px<O::size, N>(row[0] + ptrdiff_t(x) * O::size, c);
    }
    void store16(int x, const px::Vecs<3>& rgb) const { store<16>(x, rgb); }
    void store8(int x, const px::Vecs<3>& rgb) const { store<8>(x, rgb); }
    u8* pixel(int x) const { return row[0] + ptrdiff_t(x) * O::size; }
    void finish(int x) const {
        if constexpr (O::has_alpha) row[0][ptrdiff_t(x) * 4 + 3] = alpha;
    }
    // Writes R, G, B from rgb[0..2] into pixel x in this order.
    void put(int x, const u8* rgb) const {
        u8* q = pixel(x);
        q[O::r] = rgb[0];
        q[O::g] = rgb[1];
        q[O::b] = rgb[2];
        finish(x);
    }

    template <class C>
    void put(int r, int x, C c) const {
        u8* q = row[r] + ptrdiff_t(x) * O::size;
        q[O::r] = c.r;
        q[O::g] = c.g;
        q[O::b] = c.b;
        if constexpr (O::has_alpha) q[3] = alpha;
    }
    // 16 pixels from the 16-bit lanes of R, G, B (pixels 0..7 in lo, 8..15 in hi).
    void store16(int r, int x, const __m128i (&lo)[3], const __m128i (&hi)[3]) const {
        if constexpr (O::size == 3) {
            const __m128i l[3] = {lo[rgb_at(0)], lo[rgb_at(1)], lo[rgb_at(2)]};
            const __m128i h[3] = {hi[rgb_at(0)], hi[rgb_at(1)], hi[rgb_at(2)]};
            store3x16_lanes(row[r] + 3 * ptrdiff_t(x), l, h);
        } else {
            store<16>(r, x, _mm_packus_epi16(lo[0], hi[0]), _mm_packus_epi16(lo[1], hi[1]),
                      _mm_packus_epi16(lo[2], hi[2]));
        }
    }
    // The channel (0 R, 1 G, 2 B) stored in byte c of a pixel.
    static constexpr int rgb_at(int c) { return c == O::r ? 0 : c == O::g ? 1 : 2; }
    // N (16 or 8) pixels from the first N bytes of each channel vector.
    template <int N>
    void store(int r, int x, __m128i R, __m128i G, __m128i B) const {
        static_assert(O::size == 3 || O::has_alpha);
        __m128i c[3];
        c[O::r] = R;
        c[O::g] = G;
        c[O::b] = B;
        u8* q = row[r] + ptrdiff_t(x) * O::size;
        if constexpr (O::size == 4) {
            if constexpr (N == 16) {
                store4x16(q, c[0], c[1], c[2], _mm_set1_epi8(char(alpha)));
            } else {
                const __m128i l01 = _mm_unpacklo_epi8(c[0], c[1]),
                              l23 = _mm_unpacklo_epi8(c[2], _mm_set1_epi8(char(alpha)));
                storeu(q, _mm_unpacklo_epi16(l01, l23));
                storeu(q + 16, _mm_unpackhi_epi16(l01, l23));
            }
        } else {
            px::store_px<3, N>(q, {c[0], c[1], c[2]});
        }
    }
};

// Planes R, G, B (one row).
struct RgbPlaneSink {
    static constexpr int kRows = 1;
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

    template <class C>
    void put(int, int x, C c) const {
        r[x] = c.r;
        g[x] = c.g;
        b[x] = c.b;
    }
    void store16(int r, int x, const __m128i (&lo)[3], const __m128i (&hi)[3]) const {
        store<16>(r, x, _mm_packus_epi16(lo[0], hi[0]), _mm_packus_epi16(lo[1], hi[1]), _mm_packus_epi16(lo[2], hi[2]));
    }
    template <int N>
    void store(int, int x, __m128i R, __m128i G, __m128i B) const {
        if constexpr (N == 16) {
            storeu(r + x, R);
            storeu(g + x, G);
            storeu(b + x, B);
        } else {
            storel(r + x, R);
            storel(g + x, G);
            storel(b + x, B);
        }
    }
};

// ---------------------------------------------------------------------------
// YCbCr sources. Each gives Y(r, x), Cb(x), Cr(x) for one pixel, and reads the N
// pixels (16 or 8) from x exactly: the planar and 4:4:4 sources as the luma bytes
// of row r, luma<N>(r, x) (pixel i in byte i), and the Cb and Cr bytes,
// chroma_bytes<N>(x) (one per kChromaSub pixels, in pixel order); the packed
// 4:2:2 source as the bytes of its groups.

// Cb and Cr bytes of a block.
struct YccChroma {
    __m128i cb, cr;
};

// The chroma sample of pixel x in a row subsampled by Sub: sample x / Sub, but
// none past `last` (pixels beyond the last whole group take its sample). Blocks
// load the N / Sub samples of their N pixels.
struct NearestChroma {
    static constexpr bool kPerPixel = false;
    int last = 1 << 30;
    template <int Sub>
    int at(const u8* c, int x) const {
        return c[std::min(x / Sub, last)];
    }
    template <int Sub, int N>
    static YccChroma block(const u8* cb, const u8* cr, int x) {
        const int i = x / Sub;
        return {load_bytes<N / Sub>(cb + i), load_bytes<N / Sub>(cr + i)};
    }
};
// Chroma at half resolution interpolated along the row: even pixels take sample
// i = x / 2, odd pixels the rounded-up mean of samples i and i + 1, and the last
// of the n samples serves both of its pixels. Blocks give one byte per pixel and
// also read sample (x + N) / 2.
struct InterpolatedChroma {
    static constexpr bool kPerPixel = true;
    int n;  // chroma samples per row
    template <int Sub>
    int at(const u8* c, int x) const {
        static_assert(Sub == 2);
        const int i = x >> 1;
        return (x & 1) && i + 1 < n ? (c[i] + c[i + 1] + 1) >> 1 : c[i];
    }
    template <int Sub, int N>
    static YccChroma block(const u8* cb, const u8* cr, int x) {
        static_assert(Sub == 2);
        const int i = x >> 1;
        const __m128i cb0 = load_bytes<N / 2>(cb + i), cr0 = load_bytes<N / 2>(cr + i);
        return {_mm_unpacklo_epi8(cb0, _mm_avg_epu8(cb0, load_bytes<N / 2>(cb + i + 1))),
                _mm_unpacklo_epi8(cr0, _mm_avg_epu8(cr0, load_bytes<N / 2>(cr + i + 1)))};
    }
};

// Rows luma rows sharing one row of Cb and one of Cr, one sample per Sub pixels
// (1, 2 or 4), each pixel taking its sample as Chroma says.
template <int Sub, int Rows = 1, class Chroma = NearestChroma>
struct YccPlanes {
    static_assert(Sub == 1 || Sub == 2 || Sub == 4);
    static constexpr int kRows = Rows;
    static constexpr int kChromaSub = Chroma::kPerPixel ? 1 : Sub;
    const u8* y[Rows];
    const u8 *cbp, *crp;
    Chroma chroma = {};
    int Y(int r, int x) const { return y[r][x]; }
    int Cb(int x) const { return chroma.template at<Sub>(cbp, x); }
    int Cr(int x) const { return chroma.template at<Sub>(crp, x); }
    template <int N>
    __m128i luma(int r, int x) const {
        return load_bytes<N>(y[r] + x);
    }
    template <int N>
    YccChroma chroma_bytes(int x) const {
        return Chroma::template block<Sub, N>(cbp, crp, x);
    }
};

// Interleaved Y, Cb, Cr pixels of 3 bytes, or of 4 bytes whose byte 3 is not
// read (one pixel at a time only).
template <int Bytes>
struct YccPixels {
    static constexpr int kRows = 1;
    static constexpr int kChromaSub = 1;
    const u8* p;
    int Y(int, int x) const { return p[Bytes * ptrdiff_t(x)]; }
    int Cb(int x) const { return p[Bytes * ptrdiff_t(x) + 1]; }
    int Cr(int x) const { return p[Bytes * ptrdiff_t(x) + 2]; }
    template <int N>
    __m128i luma(int, int x) const {
        return block<N>(x)[0];
    }
    template <int N>
    YccChroma chroma_bytes(int x) const {
        const auto c = block<N>(x);
        return {c[1], c[2]};
    }
    template <int N>
    px::Vecs<3> block(int x) const {
        static_assert(Bytes == 3);
        return px::load_px<3, N>(p + 3 * ptrdiff_t(x));
    }
};

// Packed 4:2:2 of byte order K, `width` pixels. An odd last pixel takes its own
// Y, the chroma byte of its half group and the second chroma byte of the
// previous group (the half group's byte again when there is none). Blocks give
// the 2N bytes of their N pixels as loaded.
template <C2Order K>
struct Ycc422Source {
    static constexpr int kRows = 1;
    const u8* p;
    int width;
    // Group g starts at byte 4g (64-bit: a row may hold more than 2^31 bytes).
    const u8* group(int g) const { return p + 4 * ptrdiff_t(g); }
    int Y(int, int x) const { return group(x >> 1)[K.y0 + 2 * (x & 1)]; }
    int first(int x) const { return group(x >> 1)[K.c1()]; }
    int second(int x) const {
        const int g = x >> 1;
        if (2 * g + 1 < width) return group(g)[K.c2()];
        return g > 0 ? group(g - 1)[K.c2()] : group(g)[K.c1()];
    }
    int Cb(int x) const { return K.cb_first() ? first(x) : second(x); }
    int Cr(int x) const { return K.cb_first() ? second(x) : first(x); }
    // Pixels x..x+7 (x even) in v[0], x+8..x+15 in v[1] (zero for N = 8).
    template <int N>
    px::Vecs<2> groups(int x) const {
        static_assert(N == 16 || N == 8);
        const u8* q = group(x >> 1);
        return {loadu(q), N == 16 ? loadu(q + 16) : _mm_setzero_si128()};
    }
};

// ---------------------------------------------------------------------------
// YCbCr sinks.

// Packed 4:2:2 of byte order K, one row; A: every 16-byte store is aligned. The
// 4:2:2 sinks' vector stores take y (the pixels' luma bytes) and c (8 Cb bytes,
// then 8 Cr bytes: one of each per pixel pair); store16 writes 16 pixels, store8
// the 8 of the low halves. pair(k, ...) writes pixel pair k.
template <C2Order K, bool A = false>
struct Ycc422Sink {
    u8* d;
    static __m128i chroma_pairs(__m128i c) {
        const __m128i cb = c, cr = _mm_srli_si128(c, 8);
        return !K.cb_first() ? _mm_unpacklo_epi8(cr, cb) : _mm_unpacklo_epi8(cb, cr);
    }
    static __m128i lo(__m128i y, __m128i ch) {
        return !K.y_first() ? _mm_unpacklo_epi8(ch, y) : _mm_unpacklo_epi8(y, ch);
    }
    static __m128i hi(__m128i y, __m128i ch) {
        return !K.y_first() ? _mm_unpackhi_epi8(ch, y) : _mm_unpackhi_epi8(y, ch);
    }
    void store16(int x, __m128i y, __m128i c) const {
        const __m128i ch = chroma_pairs(c);
        kvr::store16<A>(d + 2 * ptrdiff_t(x), lo(y, ch));
        kvr::store16<A>(d + 2 * ptrdiff_t(x) + 16, hi(y, ch));
    }
    void store8(int x, __m128i y, __m128i c) const { kvr::store16<A>(d + 2 * ptrdiff_t(x), lo(y, chroma_pairs(c))); }
    void pair(int k, int y0, int y1, int cb, int cr) const {
        u8* p = d + 4 * ptrdiff_t(k);
        const int c0 = !K.cb_first() ? cr : cb, c1 = !K.cb_first() ? cb : cr;
        if constexpr (!K.y_first()) {
            p[0] = u8(c0), p[1] = u8(y0), p[2] = u8(c1), p[3] = u8(y1);
        } else {
            p[0] = u8(y0), p[1] = u8(c0), p[2] = u8(y1), p[3] = u8(c1);
        }
    }
    // The lone last pixel of an odd row of an order that starts with Cb: its
    // Cb, then its Y.
    void lone(int x, int cb, int y) const {
        static_assert(!K.y_first() && K.cb_first());
        d[2 * ptrdiff_t(x)] = u8(cb);
        d[2 * ptrdiff_t(x) + 1] = u8(y);
    }
};

// Planes of YCbCr: Rows luma rows sharing one row of Cb and one of Cr, one
// sample per Sub pixels. luma<N> stores the first N bytes of v at pixel x of row
// r; chroma<N> the first N / Sub bytes of each at the samples of pixels x..x+N-1.
template <int Sub, int Rows = 1>
struct YccPlaneSink {
    static constexpr int kRows = Rows;
    u8* y[Rows];
    u8 *cb, *cr;
    template <int N>
    void luma(int r, int x, __m128i v) const {
        store_bytes<N>(y[r] + x, v);
    }
    template <int N>
    void chroma(int x, __m128i vcb, __m128i vcr) const {
        store_bytes<N / Sub>(cb + x / Sub, vcb);
        store_bytes<N / Sub>(cr + x / Sub, vcr);
    }
    void put_luma(int r, int x, int v) const { y[r][x] = u8(v); }
    void put_chroma(int x, int vcb, int vcr) const {
        cb[x / Sub] = u8(vcb);
        cr[x / Sub] = u8(vcr);
    }
};
// Luma planes and one plane of chroma pairs at half resolution, Cb then Cr:
// chroma<N> stores the N bytes of the N / 2 pairs of pixels x..x+N-1.
template <int Rows = 1>
struct YccPairPlaneSink {
    static constexpr int kRows = Rows;
    u8* y[Rows];
    u8* c;
    template <int N>
    void luma(int r, int x, __m128i v) const {
        store_bytes<N>(y[r] + x, v);
    }
    template <int N>
    void chroma(int x, __m128i vcb, __m128i vcr) const {
        store_bytes<N>(c + x, _mm_unpacklo_epi8(vcb, vcr));
    }
    void put_luma(int r, int x, int v) const { y[r][x] = u8(v); }
    void put_chroma(int x, int vcb, int vcr) const {
        c[x & ~1] = u8(vcb);
        c[(x & ~1) + 1] = u8(vcr);
    }
};

// Planar 4:2:2, one row, with the 4:2:2 stores of the packed sink.
struct Ycc422PlaneSink : YccPlaneSink<2> {
    void store16(int x, __m128i yv, __m128i c) const { store<16>(x, yv, c); }
    void store8(int x, __m128i yv, __m128i c) const { store<8>(x, yv, c); }
    // Cb stored before the Cr half is shifted down: no copy of c is kept.
    template <int N>
    void store(int x, __m128i yv, __m128i c) const {
        luma<N>(0, x, yv);
        store_bytes<N / 2>(cb + x / 2, c);
        store_bytes<N / 2>(cr + x / 2, _mm_srli_si128(c, 8));
    }
    void pair(int k, int y0, int y1, int cbv, int crv) const {
        y[0][2 * k] = u8(y0);
        y[0][2 * k + 1] = u8(y1);
        cb[k] = u8(cbv);
        cr[k] = u8(crv);
    }
};

}  // namespace kvr
