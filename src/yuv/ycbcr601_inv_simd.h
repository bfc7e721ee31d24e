// BT.601 YCbCr to RGB: the row engine shared by the 4:4:4, 4:2:0, 4:1:1 and
// 4:2:2 inverses.
//
// A row (or a pair of rows sharing chroma) is converted in two spans:
//   [0, xb)   the block form F: 16-pixel vector blocks, and the same form
//             evaluated per pixel for what is left of the span;
//   [xb, xe)  a scalar Q16/Q12 form T, one pixel at a time.
// A source knows how to read its samples (per pixel, and 16 pixels at a time
// with loads that stay inside the block); a sink knows how to store pixels.
#pragma once

#include "frame/drivers.h"
#include "frame/layout.h"
#include "frame/simd.h"
#include "yuv/ycbcr601_inv_coeffs.h"
#include "yuv/yuv_simd.h"

#include <algorithm>
#include <array>

namespace kvr::ycc {

// ---------------------------------------------------------------------------
// Channel orders of the destination pixel (its size is the sink's).
using OrderRGB = RGB3;
using OrderBGR = BGR3;

// ---------------------------------------------------------------------------
// Vector form of a block form, eight 16-bit lanes.
struct Terms {
    __m128i r, g, b;
};

template <const BlockForm& F>
struct Lanes {
    static __m128i prep(__m128i v, s16 off) { return _mm_slli_epi16(_mm_sub_epi16(v, _mm_set1_epi16(off)), 7); }
    static __m128i luma(__m128i y16) { return _mm_mulhi_epi16(prep(y16, F.yOff), _mm_set1_epi16(F.kY)); }
    static Terms chroma(__m128i cb16, __m128i cr16) {
        const __m128i cb = prep(cb16, F.cOff), cr = prep(cr16, F.cOff);
        const __m128i gb = _mm_mulhi_epi16(cb, _mm_set1_epi16(F.kGCb));
        const __m128i gr = _mm_mulhi_epi16(cr, _mm_set1_epi16(F.kGCr));
        const __m128i g = F.subtractGreen ? _mm_sub_epi16(_mm_sub_epi16(_mm_set1_epi16(F.oG), gb), gr)
                                          : _mm_add_epi16(_mm_add_epi16(gb, gr), _mm_set1_epi16(F.oG));
        return {_mm_add_epi16(_mm_mulhi_epi16(cr, _mm_set1_epi16(F.kRCr)), _mm_set1_epi16(F.oR)), g,
                _mm_add_epi16(_mm_mulhi_epi16(cb, _mm_set1_epi16(F.kBCb)), _mm_set1_epi16(F.oB))};
    }
    static __m128i channel(__m128i y, __m128i t) { return _mm_srai_epi16(_mm_add_epi16(y, t), F.shift); }
};

// Chroma terms of 8 samples spread over 16 pixels: each term to two lanes.
inline void dup2(const Terms& t, Terms& lo, Terms& hi) {
    lo = {_mm_unpacklo_epi16(t.r, t.r), _mm_unpacklo_epi16(t.g, t.g), _mm_unpacklo_epi16(t.b, t.b)};
    hi = {_mm_unpackhi_epi16(t.r, t.r), _mm_unpackhi_epi16(t.g, t.g), _mm_unpackhi_epi16(t.b, t.b)};
}
// Chroma terms of 4 samples (lanes 0..3) spread over 16 pixels: each to four lanes.
inline void dup4(const Terms& t, Terms& lo, Terms& hi) {
    const __m128i r = _mm_unpacklo_epi16(t.r, t.r), g = _mm_unpacklo_epi16(t.g, t.g), b = _mm_unpacklo_epi16(t.b, t.b);
    lo = {_mm_unpacklo_epi32(r, r), _mm_unpacklo_epi32(g, g), _mm_unpacklo_epi32(b, b)};
    hi = {_mm_unpackhi_epi32(r, r), _mm_unpackhi_epi32(g, g), _mm_unpackhi_epi32(b, b)};
}

// A block of 16 (or 8) pixels: Y lanes of each row (pixels 0..7, 8..15) and the
// per-pixel chroma terms shared by the rows; an 8-pixel block fills the low halves.
template <int Rows>
struct Block {
    __m128i ylo[Rows], yhi[Rows];
    Terms lo, hi;
};

// ---------------------------------------------------------------------------
// 16 pixels of 3 bytes to and from three channel vectors (the shared exact
// loads and stores of interleaved pixels).
inline void store3x16(u8* p, __m128i c0, __m128i c1, __m128i c2) { px::store_px<3, 16>(p, {c0, c1, c2}); }
inline void load3x16(const u8* p, __m128i& c0, __m128i& c1, __m128i& c2) {
    const auto c = px::load_px<3, 16>(p);
    c0 = c[0];
    c1 = c[1];
    c2 = c[2];
}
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
// From three byte vectors of 16 pixels each.
inline void store3x16_bytes(u8* q, __m128i c0, __m128i c1, __m128i c2) {
    store3x16_pairs(q, _mm_unpacklo_epi64(c0, c1), _mm_blend_epi16(c2, c0, 0xF0), _mm_unpackhi_epi64(c1, c2));
}
static_assert(!px::selects(kC3Pick<0, 2>) && !px::selects(kC3Pick<2, 0>));

// ---------------------------------------------------------------------------
// Sinks: Rows destination rows of interleaved pixels, or three planes.

// 3-byte pixels, or 4-byte pixels with alpha in byte 3.
template <class O, int Bytes, int Rows = 1>
struct PixelSink {
    static constexpr int kRows = Rows;
    u8* row[Rows];
    u8 alpha = 0;
    void put(int r, int x, Rgb c) const {
        u8* q = row[r] + ptrdiff_t(x) * Bytes;
        q[O::r] = c.r;
        q[O::g] = c.g;
        q[O::b] = c.b;
        if constexpr (Bytes == 4) q[3] = alpha;
    }
    // N (16 or 8) pixels from the first N bytes of each channel vector.
    template <int N>
    void store(int r, int x, __m128i R, __m128i G, __m128i B) const {
        __m128i c[3];
        c[O::r] = R;
        c[O::g] = G;
        c[O::b] = B;
        u8* q = row[r] + ptrdiff_t(x) * Bytes;
        if constexpr (Bytes == 4) {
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

// 4-byte pixels R, G, B, x whose byte 3 is left as it is (scalar only).
struct KeepAlphaSink {
    static constexpr int kRows = 1;
    u8* row[1];
    void put(int, int x, Rgb c) const {
        u8* q = row[0] + ptrdiff_t(x) * 4;
        q[0] = c.r;
        q[1] = c.g;
        q[2] = c.b;
    }
};

// Planes R, G, B.
struct PlaneSink {
    static constexpr int kRows = 1;
    u8 *r, *g, *b;
    void put(int, int x, Rgb c) const {
        r[x] = c.r;
        g[x] = c.g;
        b[x] = c.b;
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
// Sources. Each gives y(r, x), cb(x), cr(x) for one pixel and block<F, N>(x) for
// the N (16 or 8) pixels from x, reading only the samples of those pixels.

// Planar, chroma at full resolution (Sub 1), or one sample per 2 or 4 pixels;
// Rows luma rows share the chroma row. `last` clamps the chroma index (the 4:1:1
// leftover pixels take the last whole group's sample).
template <int Sub, int Rows = 1>
struct PlanarSource {
    static constexpr int kRows = Rows;
    const u8* y[Rows];
    const u8 *cbp, *crp;
    int last = 1 << 30;
    int c(int x) const { return std::min(x / Sub, last); }
    int Y(int r, int x) const { return y[r][x]; }
    int Cb(int x) const { return cbp[c(x)]; }
    int Cr(int x) const { return crp[c(x)]; }
    template <const BlockForm& F, int N>
    void block(int x, Block<Rows>& b) const {
        using L = Lanes<F>;
        for (int r = 0; r < Rows; ++r) {
            const __m128i v = load_bytes<N>(y[r] + x);
            b.ylo[r] = widen_lo(v);
            b.yhi[r] = widen_hi(v);
        }
        const int i = x / Sub;
        const __m128i cb = load_bytes<N / Sub>(cbp + i), cr = load_bytes<N / Sub>(crp + i);
        if constexpr (Sub == 1) {
            b.lo = L::chroma(widen_lo(cb), widen_lo(cr));
            b.hi = L::chroma(widen_hi(cb), widen_hi(cr));
        } else if constexpr (Sub == 2) {
            dup2(L::chroma(widen_lo(cb), widen_lo(cr)), b.lo, b.hi);
        } else {
            static_assert(Sub == 4);
            dup4(L::chroma(widen_lo(cb), widen_lo(cr)), b.lo, b.hi);
        }
    }
};

// 4:2:0 planes whose chroma is interpolated along the row: even pixels take
// sample i, odd pixels the rounded-up mean of samples i and i+1, and the last
// sample serves both of its pixels. A block at x also reads sample (x + N) / 2.
struct FilteredSource {
    static constexpr int kRows = 2;
    const u8* y[2];
    const u8 *cbp, *crp;
    int n;  // chroma samples per row
    static int at(const u8* c, int x, int n) {
        const int i = x >> 1;
        return (x & 1) && i + 1 < n ? (c[i] + c[i + 1] + 1) >> 1 : c[i];
    }
    int Y(int r, int x) const { return y[r][x]; }
    int Cb(int x) const { return at(cbp, x, n); }
    int Cr(int x) const { return at(crp, x, n); }
    template <const BlockForm& F, int N>
    void block(int x, Block<2>& b) const {
        using L = Lanes<F>;
        for (int r = 0; r < 2; ++r) {
            const __m128i v = load_bytes<N>(y[r] + x);
            b.ylo[r] = widen_lo(v);
            b.yhi[r] = widen_hi(v);
        }
        const int i = x >> 1;
        const __m128i cb0 = load_bytes<N / 2>(cbp + i), cr0 = load_bytes<N / 2>(crp + i);
        const __m128i cb = _mm_unpacklo_epi8(cb0, _mm_avg_epu8(cb0, load_bytes<N / 2>(cbp + i + 1)));
        const __m128i cr = _mm_unpacklo_epi8(cr0, _mm_avg_epu8(cr0, load_bytes<N / 2>(crp + i + 1)));
        b.lo = L::chroma(widen_lo(cb), widen_lo(cr));
        b.hi = L::chroma(widen_hi(cb), widen_hi(cr));
    }
};

// Pixels Y, Cb, Cr of 3 bytes, or of 4 bytes whose byte 3 is not read (scalar only).
template <int Bytes>
struct Interleaved444Source {
    static constexpr int kRows = 1;
    const u8* p;
    int Y(int, int x) const { return p[Bytes * ptrdiff_t(x)]; }
    int Cb(int x) const { return p[Bytes * ptrdiff_t(x) + 1]; }
    int Cr(int x) const { return p[Bytes * ptrdiff_t(x) + 2]; }
    template <const BlockForm& F, int N>
    void block(int x, Block<1>& b) const {
        static_assert(Bytes == 3);
        using L = Lanes<F>;
        const auto c = px::load_px<3, N>(p + 3 * ptrdiff_t(x));
        const __m128i y = c[0], cb = c[1], cr = c[2];
        b.ylo[0] = widen_lo(y);
        b.yhi[0] = widen_hi(y);
        b.lo = L::chroma(widen_lo(cb), widen_lo(cr));
        b.hi = L::chroma(widen_hi(cb), widen_hi(cr));
    }
};

// Byte layouts of packed 4:2:2 groups: positions of Y0 and of the first and
// second chroma bytes, and whether the first chroma byte is Cb.
using LayoutYCbCr = C2Layout<kYCbCr422>;
using LayoutYCrCb = C2Layout<kYCrCb422>;
using LayoutCbYCr = C2Layout<kCbYCr422>;

// Packed 4:2:2, `width` pixels. An odd last pixel takes its own Y, the chroma
// byte of its half group and the second chroma byte of the previous group (the
// half group's byte again when there is none).
template <class Lay>
struct Packed422Source {
    static constexpr int kRows = 1;
    const u8* p;
    int width;
    // Group g starts at byte 4g (64-bit: a row may hold more than 2^31 bytes).
    const u8* group(int g) const { return p + 4 * ptrdiff_t(g); }
    int Y(int, int x) const { return group(x >> 1)[Lay::y0 + 2 * (x & 1)]; }
    int first(int x) const { return group(x >> 1)[Lay::c1]; }
    int second(int x) const {
        const int g = x >> 1;
        if (2 * g + 1 < width) return group(g)[Lay::c2];
        return g > 0 ? group(g - 1)[Lay::c2] : group(g)[Lay::c1];
    }
    int Cb(int x) const { return Lay::c1IsCb ? first(x) : second(x); }
    int Cr(int x) const { return Lay::c1IsCb ? second(x) : first(x); }
    template <const BlockForm& F, int N>
    void block(int x, Block<1>& b) const {
        using L = Lanes<F>;
        const __m128i v0 = loadu(group(x >> 1)), v1 = N == 16 ? loadu(group(x >> 1) + 16) : _mm_setzero_si128();
        const __m128i lowByte = _mm_set1_epi16(0x00FF);
        __m128i c0, c1;
        if constexpr (Lay::y0 == 0) {
            b.ylo[0] = _mm_and_si128(v0, lowByte);
            b.yhi[0] = _mm_and_si128(v1, lowByte);
            c0 = _mm_srli_epi16(v0, 8);
            c1 = _mm_srli_epi16(v1, 8);
        } else {
            b.ylo[0] = _mm_srli_epi16(v0, 8);
            b.yhi[0] = _mm_srli_epi16(v1, 8);
            c0 = _mm_and_si128(v0, lowByte);
            c1 = _mm_and_si128(v1, lowByte);
        }
        const __m128i c = _mm_packus_epi16(c0, c1);  // first, second chroma byte of 8 pairs
        const __m128i first = _mm_and_si128(c, lowByte), second = _mm_srli_epi16(c, 8);
        if constexpr (Lay::c1IsCb) dup2(L::chroma(first, second), b.lo, b.hi);
        else dup2(L::chroma(second, first), b.lo, b.hi);
    }
};

// ---------------------------------------------------------------------------
// The row engine: 16-pixel blocks, one 8-pixel block, then single pixels, all in
// the block form.

// Sources that offer block<F, N> also take 8-pixel steps; a source with only
// block<F> converts 16-pixel blocks.
template <const BlockForm& F, class Src, class B>
constexpr bool kHalfBlocks = requires(const Src& s, int x, B& b) {
    s.template block<F, 8>(x, b);
};

template <const BlockForm& F, int N, class Src, class B>
inline void load_block(const Src& s, int x, B& b) {
    if constexpr (kHalfBlocks<F, Src, B>) s.template block<F, N>(x, b);
    else s.template block<F>(x, b);
}

template <const BlockForm& F, class Src, class Sink>
inline void block_span(const Src& s, const Sink& o, int x0, int x1) {
    static_assert(Src::kRows == Sink::kRows);
    constexpr int R = Src::kRows;
    using L = Lanes<F>;
    auto step = [&](int x, auto n) {
        constexpr int N = decltype(n)::value;
        Block<R> b;
        load_block<F, N>(s, x, b);
        auto emit = [&](int r) {
            const __m128i yl = L::luma(b.ylo[r]);
            const __m128i yh = N == 16 ? L::luma(b.yhi[r]) : yl;
            const Terms& hi = N == 16 ? b.hi : b.lo;
            o.template store<N>(r, x, _mm_packus_epi16(L::channel(yl, b.lo.r), L::channel(yh, hi.r)),
                                _mm_packus_epi16(L::channel(yl, b.lo.g), L::channel(yh, hi.g)),
                                _mm_packus_epi16(L::channel(yl, b.lo.b), L::channel(yh, hi.b)));
        };
        emit(0);
        if constexpr (R == 2) emit(1);
    };
    drive_columns<16, kHalfBlocks<F, Src, Block<R>>>(x0, x1, step, [&](int x) {
        const ChromaTerms t = chroma_terms(F, s.Cb(x), s.Cr(x));
        for (int r = 0; r < R; ++r) o.put(r, x, eval(F, luma_term(F, s.Y(r, x)), t));
    });
}

template <const ScalarForm& T, class Src, class Sink>
inline void scalar_span(const Src& s, const Sink& o, int x0, int x1) {
    for (int x = x0; x < x1; ++x) {
        const int cb = s.Cb(x), cr = s.Cr(x);
        for (int r = 0; r < Src::kRows; ++r) o.put(r, x, eval(T, s.Y(r, x), cb, cr));
    }
}

// Block form on [0, xb), scalar form on [xb, xe).
template <const BlockForm& F, const ScalarForm& T, class Src, class Sink>
inline void convert_row(const Src& s, const Sink& o, int xb, int xe) {
    block_span<F>(s, o, 0, xb);
    scalar_span<T>(s, o, xb, xe);
}

}  // namespace kvr::ycc

namespace kvr::ycc {
static_assert(kHalfBlocks<kRounded12, PlanarSource<1>, Block<1>> &&
              kHalfBlocks<kRounded12, PlanarSource<2, 2>, Block<2>>);
static_assert(kHalfBlocks<kRounded12, PlanarSource<4>, Block<1>> &&
              kHalfBlocks<kRounded12, Interleaved444Source<3>, Block<1>>);
static_assert(kHalfBlocks<kRounded12, Packed422Source<LayoutCbYCr>, Block<1>>);
}  // namespace kvr::ycc
