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
#include "frame/pixel_io.h"
#include "frame/simd.h"
#include "yuv/ycbcr601_inv_coeffs.h"

#include <algorithm>
#include <array>

namespace kvr::ycc {

// ---------------------------------------------------------------------------
// Channel orders of the destination pixel (its size is the sink's).
using OrderRGB = RGB3;
using OrderBGR = BGR3;

// ---------------------------------------------------------------------------
// Vector form of a block form, eight 16-bit lanes.
//
// Every product takes its sample as the operand (x - off) * 64 and the weight
// doubled, (x 64)(2k) being the same integer as (x 128) k, so both multiply-highs
// give floor(x k / 512); a weight whose double leaves 16 bits takes the operand
// doubled instead. An operand comes from bytes by one unpack with the offset byte
// and one multiply-add by (64, -64), or from 16-bit lanes by a subtract and a
// shift. The final (v + s) >> n is one multiply-high: with the rounded forms'
// s = 2^(n-1) it is pmulhrsw by 2^(15-n), ((v 2^(15-n) + 2^14) >> 15); otherwise
// s is added and pmulhw by 2^(16-n) is the arithmetic shift. Both hold for every
// 16-bit v (the sums never wrap, see block_fits).
//
// Terms of a chroma sample: r and b are added to the luma term; g is added, or
// subtracted where the form subtracts its green products (then g = gCb + gCr - oG).
struct Terms {
    __m128i r, g, b;
};

template <const BlockForm& F>
struct Lanes {
    static constexpr bool kRoundMul = F.oR == F.oG && F.oG == F.oB && F.oR == (1 << (F.shift - 1));
    // Raw luma weighted 8192 is floor(Y 8192 / 512) = 16 Y: the block's luma
    // operand is then that term itself, Y << 4, and takes no multiply.
    static constexpr bool kLuma16 = F.yOff == 0 && F.kY == 8192;
    static_assert(F.shift == 3 || F.shift == 4);

    // (x - off) * 64 from 16-bit lanes, and from bytes 0..7 (lo) or 8..15 (hi).
    static __m128i prep(__m128i v16, s16 off) { return _mm_slli_epi16(_mm_sub_epi16(v16, _mm_set1_epi16(off)), 6); }
    static __m128i pairs64(__m128i xo) { return _mm_maddubs_epi16(xo, _mm_set1_epi16(s16(0xC040))); }
    static __m128i prep_lo(__m128i v8, s16 off) { return pairs64(_mm_unpacklo_epi8(v8, _mm_set1_epi8(char(off)))); }
    static __m128i prep_hi(__m128i v8, s16 off) { return pairs64(_mm_unpackhi_epi8(v8, _mm_set1_epi8(char(off)))); }
    // (x - off) * 64 of the first or the second byte of each 16-bit lane. With
    // off 128 the samples flipped by 0x80 are the signed bytes x - 128, and the
    // multiply-add takes them as its signed operand against the weights 64, 0.
    static __m128i first64(__m128i v, s16 off) { return byte64(v, off, 0x0040); }
    static __m128i second64(__m128i v, s16 off) { return byte64(v, off, 0x4000); }
    static __m128i byte64(__m128i v, s16 off, s16 w) {
        if (off == 128) return _mm_maddubs_epi16(_mm_set1_epi16(w), _mm_xor_si128(v, _mm_set1_epi8(char(0x80))));
        const __m128i x64 = _mm_maddubs_epi16(v, _mm_set1_epi16(w));
        return off == 0 ? x64 : _mm_sub_epi16(x64, _mm_set1_epi16(s16(64 * off)));
    }

    // floor(x k / 512) of an operand x * 64.
    template <s32 K>
    static __m128i mul(__m128i x64) {
        if constexpr (2 * K >= -32768 && 2 * K <= 32767) return _mm_mulhi_epi16(x64, _mm_set1_epi16(s16(2 * K)));
        else return _mm_mulhi_epi16(_mm_add_epi16(x64, x64), _mm_set1_epi16(s16(K)));
    }

    static __m128i luma_op(__m128i y64) {
        if constexpr (kLuma16) return y64;
        else return mul<F.kY>(y64);
    }
    static __m128i luma(__m128i y16) {
        if constexpr (kLuma16) return _mm_slli_epi16(y16, 4);
        else return luma_op(prep(y16, F.yOff));
    }
    static Terms chroma_ops(__m128i cb, __m128i cr) {
        __m128i r = mul<F.kRCr>(cr), b = mul<F.kBCb>(cb);
        __m128i g = _mm_add_epi16(mul<F.kGCb>(cb), mul<F.kGCr>(cr));
        if constexpr (!kRoundMul) {
            r = _mm_add_epi16(r, _mm_set1_epi16(F.oR));
            b = _mm_add_epi16(b, _mm_set1_epi16(F.oB));
            g = F.subtractGreen ? _mm_sub_epi16(g, _mm_set1_epi16(F.oG)) : _mm_add_epi16(g, _mm_set1_epi16(F.oG));
        }
        return {r, g, b};
    }
    static Terms chroma(__m128i cb16, __m128i cr16) { return chroma_ops(prep(cb16, F.cOff), prep(cr16, F.cOff)); }

    // (v + s) >> n.
    static __m128i finish(__m128i v) {
        if constexpr (kRoundMul) return _mm_mulhrs_epi16(v, _mm_set1_epi16(s16(1 << (15 - F.shift))));
        else return _mm_mulhi_epi16(v, _mm_set1_epi16(s16(1 << (16 - F.shift))));
    }
    // A channel of 8 pixels from their luma term and chroma term: t.r or t.b,
    // or (green) t.g.
    static __m128i channel(__m128i y, __m128i t) { return finish(_mm_add_epi16(y, t)); }
    static __m128i green(__m128i y, __m128i t) {
        return finish(F.subtractGreen ? _mm_sub_epi16(y, t) : _mm_add_epi16(y, t));
    }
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

// A block of 16 (or 8) pixels: the luma operands (Y - yOff) * 64 of each row
// (pixels 0..7, 8..15) and the per-pixel chroma terms shared by the rows; an
// 8-pixel block fills the low halves.
template <int Rows>
struct Block {
    __m128i ylo[Rows], yhi[Rows];
    Terms lo, hi;
};

// ---------------------------------------------------------------------------
// Sinks: the frame's, Rows destination rows of interleaved pixels (3-byte pixels,
// or 4-byte pixels with alpha in byte 3; or 4-byte pixels whose byte 3 is left as
// it is, scalar only), or three planes.
template <class O, int Bytes, int Rows = 1>
using PixelSink = RgbSink<ChannelOrder<u8, O::r, O::g, O::b, Bytes == 4 ? 3 : -1, Bytes>, Rows>;
using KeepAlphaSink = RgbSink<RGBX4>;
using PlaneSink = RgbPlaneSink;

// ---------------------------------------------------------------------------
// Luma operands of N pixels from their bytes. Row pairs, whose chroma work is
// shared, are multiply-bound: raw luma there takes a widening and a shift instead
// of the unpack and multiply-add (the same operands, as many instructions).
template <class L, int N, int Rows>
inline void luma_ops(__m128i v, __m128i& lo, __m128i& hi, s16 off) {
    if constexpr (L::kLuma16) {
        lo = _mm_slli_epi16(widen_lo(v), 4);
        if constexpr (N == 16) hi = _mm_slli_epi16(widen_hi(v), 4);
    } else if (Rows == 2 && off == 0) {
        lo = L::prep(widen_lo(v), 0);
        if constexpr (N == 16) hi = L::prep(widen_hi(v), 0);
    } else {
        lo = L::prep_lo(v, off);
        if constexpr (N == 16) hi = L::prep_hi(v, off);
    }
}

// ---------------------------------------------------------------------------
// Sources: the frame's. Each gives Y(r, x), Cb(x), Cr(x) for one pixel and the
// bytes of the N (16 or 8) pixels from x, reading only the samples of those
// pixels; block_terms below turns those bytes into the block's operands.

// Planar, chroma at full resolution (Sub 1), or one sample per 2 or 4 pixels;
// Rows luma rows share the chroma row. The chroma index is clamped to `last`
// (the 4:1:1 leftover pixels take the last whole group's sample).
template <int Sub, int Rows = 1>
using PlanarSource = YccPlanes<Sub, Rows>;
// 4:2:0 planes whose chroma is interpolated along the row (odd pixels the
// rounded-up mean of their two samples), given the chroma samples per row.
using FilteredSource = YccPlanes<2, 2, InterpolatedChroma>;
// Pixels Y, Cb, Cr of 3 bytes, or of 4 bytes whose byte 3 is not read (scalar only).
template <int Bytes>
using Interleaved444Source = YccPixels<Bytes>;

// The block operands of N pixels from their bytes: luma per row, and the chroma
// terms of the samples, each spread over the Sub pixels it serves.
template <const BlockForm& F, int N, class Src>
    requires requires(const Src& s, int x) { s.template chroma_bytes<N>(x); }
inline void block_terms(const Src& s, int x, Block<Src::kRows>& b) {
    using L = Lanes<F>;
    constexpr int Rows = Src::kRows, Sub = Src::kChromaSub;
    for (int r = 0; r < Rows; ++r) luma_ops<L, N, Rows>(s.template luma<N>(r, x), b.ylo[r], b.yhi[r], F.yOff);
    const YccChroma v = s.template chroma_bytes<N>(x);
    const Terms lo = L::chroma_ops(L::prep_lo(v.cb, F.cOff), L::prep_lo(v.cr, F.cOff));
    if constexpr (Sub == 1) {
        b.lo = lo;
        if constexpr (N == 16) b.hi = L::chroma_ops(L::prep_hi(v.cb, F.cOff), L::prep_hi(v.cr, F.cOff));
    } else if constexpr (Sub == 2) {
        dup2(lo, b.lo, b.hi);
    } else {
        static_assert(Sub == 4);
        dup4(lo, b.lo, b.hi);
    }
}

// Byte layouts of packed 4:2:2 groups: positions of Y0 and of the first and
// second chroma bytes, and whether the first chroma byte is Cb.
using LayoutYCbCr = C2Layout<kYCbCr422>;
using LayoutYCrCb = C2Layout<kYCrCb422>;
using LayoutCbYCr = C2Layout<kCbYCr422>;

// Packed 4:2:2 rows, `width` pixels (the odd last pixel's chroma as the frame's
// source takes it). A block's luma and chroma operands come straight from the
// 16-bit lanes of its groups.
template <class Lay>
using Packed422Source = Ycc422Source<Lay::order>;

template <const BlockForm& F, int N, C2Order K>
inline void block_terms(const Ycc422Source<K>& s, int x, Block<1>& b) {
    using L = Lanes<F>;
    static_assert(!L::kLuma16, "packed luma operands are Y * 64");
    const px::Vecs<2> v = s.template groups<N>(x);
    const __m128i lowByte = _mm_set1_epi16(0x00FF);
    __m128i c0, c1;
    if constexpr (K.y_first()) {
        b.ylo[0] = L::first64(v[0], F.yOff);
        b.yhi[0] = L::first64(v[1], F.yOff);
        c0 = _mm_srli_epi16(v[0], 8);
        c1 = _mm_srli_epi16(v[1], 8);
    } else {
        b.ylo[0] = L::second64(v[0], F.yOff);
        b.yhi[0] = L::second64(v[1], F.yOff);
        c0 = _mm_and_si128(v[0], lowByte);
        c1 = _mm_and_si128(v[1], lowByte);
    }
    const __m128i c = _mm_packus_epi16(c0, c1);  // first, second chroma byte of 8 pairs
    const __m128i first = L::first64(c, F.cOff), second = L::second64(c, F.cOff);
    if constexpr (K.cb_first()) dup2(L::chroma_ops(first, second), b.lo, b.hi);
    else dup2(L::chroma_ops(second, first), b.lo, b.hi);
}

// ---------------------------------------------------------------------------
// The row engine: 16-pixel blocks, one 8-pixel block, then single pixels, all in
// the block form.

// A source either gives the bytes of a block, which block_terms turns into its
// operands (the frame's sources), or converts its own block<F, N>; both take
// 8-pixel steps. A source with only block<F> converts 16-pixel blocks.
template <const BlockForm& F, int N, class Src, class B>
concept HasTerms = requires(const Src& s, int x, B& b) { block_terms<F, N>(s, x, b); };
template <const BlockForm& F, class Src, class B>
constexpr bool kHalfBlocks = HasTerms<F, 8, Src, B> || requires(const Src& s, int x, B& b) {
    s.template block<F, 8>(x, b);
};

template <const BlockForm& F, int N, class Src, class B>
inline void load_block(const Src& s, int x, B& b) {
    if constexpr (HasTerms<F, N, Src, B>) block_terms<F, N>(s, x, b);
    else if constexpr (kHalfBlocks<F, Src, B>) s.template block<F, N>(x, b);
    else s.template block<F>(x, b);
}

template <const BlockForm& F, class Src, class Sink>
inline void block_span(const Src& src, const Sink& sink, int x0, int x1) {
    static_assert(Src::kRows == Sink::kRows);
    // Local copies: the stores cannot alias them, so the row pointers and the
    // constants they give stay in registers across the loop.
    const Src s = src;
    const Sink o = sink;
    constexpr int R = Src::kRows;
    using L = Lanes<F>;
    auto step = [&](int x, auto n) {
        constexpr int N = decltype(n)::value;
        Block<R> b;
        load_block<F, N>(s, x, b);
        auto emit = [&](int r) {
            const __m128i yl = L::luma_op(b.ylo[r]);
            if constexpr (N == 16) {
                const __m128i yh = L::luma_op(b.yhi[r]);
                const __m128i lo[3] = {L::channel(yl, b.lo.r), L::green(yl, b.lo.g), L::channel(yl, b.lo.b)};
                const __m128i hi[3] = {L::channel(yh, b.hi.r), L::green(yh, b.hi.g), L::channel(yh, b.hi.b)};
                o.store16(r, x, lo, hi);
            } else {
                o.template store<N>(r, x, _mm_packus_epi16(L::channel(yl, b.lo.r), L::channel(yl, b.lo.r)),
                                    _mm_packus_epi16(L::green(yl, b.lo.g), L::green(yl, b.lo.g)),
                                    _mm_packus_epi16(L::channel(yl, b.lo.b), L::channel(yl, b.lo.b)));
            }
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
