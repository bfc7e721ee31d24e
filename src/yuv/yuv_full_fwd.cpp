// RGB to full-range YUV: 4:4:4, 4:2:2 and 4:2:0 row kernels, drivers and
// implementations.
#include "yuv/yuv_full_impl.h"
#include "yuv/yuv_full_src.h"

#include "frame/drivers.h"

using namespace kvr;
using namespace kvr::yuvf;

namespace {

inline __m128i pack(__m128i lo, __m128i hi) { return _mm_packus_epi16(lo, hi); }
using px::store4;

// ---------------------------------------------------------------------------
// Sixteen RGB pixels as the channels of their even and of their odd pixels,
// each times Scale in 16-bit lanes (lane k: pixel 2k or 2k + 1). A channel's 16
// bytes are gathered by two variable blends and a shuffle, and split by one
// multiply-add each into the even and the odd samples scaled: the pairs of a
// block then add lane by lane, with no horizontal add.
struct Channels16 {
    __m128i r, g, b;
};
struct EvenOdd {
    Channels16 e, o;
};
template <int Scale>
inline EvenOdd split_even_odd(__m128i r, __m128i g, __m128i b) {
    static_assert(Scale > 0 && Scale < 128);
    const __m128i ke = px::set16(Scale), ko = px::set16(Scale << 8);
    return {{_mm_maddubs_epi16(r, ke), _mm_maddubs_epi16(g, ke), _mm_maddubs_epi16(b, ke)},
            {_mm_maddubs_epi16(r, ko), _mm_maddubs_epi16(g, ko), _mm_maddubs_epi16(b, ko)}};
}
template <int Scale>
inline EvenOdd even_odd(const u8* p) {
    const auto c = px::c3x16_channels_blendv(p);
    return split_even_odd<Scale>(c[RGB3::r], c[RGB3::g], c[RGB3::b]);
}
// Q6 term-rounded luma (q6_y6) of samples scaled by 64: the rounded high product
// of 64 X by 2 w is that of 128 X by w.
inline __m128i q6_y6_64(const Channels16& c) {
    static_assert(fits_s16(2 * kQ14.wr) && fits_s16(2 * kQ14.wg) && fits_s16(2 * kQ14.wb));
    return _mm_add_epi16(
        _mm_add_epi16(_mm_mulhrs_epi16(c.r, px::set16(2 * kQ14.wr)), _mm_mulhrs_epi16(c.g, px::set16(2 * kQ14.wg))),
        _mm_mulhrs_epi16(c.b, px::set16(2 * kQ14.wb)));
}
// Luma bytes in pixel order from the Q6 luma of the even and the odd pixels:
// each Y6 >> 6 is 0..255 (Y6 at most 255 * 64 plus three rounding units), so the
// even one is its lane's low byte and the odd one, Y6 << 2 without its low byte,
// the high byte.
inline __m128i join_luma6(__m128i e6, __m128i o6) {
    static_assert(255 * 64 + 3 < 256 * 64);
    return _mm_or_si128(_mm_srli_epi16(e6, 6), _mm_and_si128(_mm_slli_epi16(o6, 2), px::set16(0xFF00)));
}
// Luma bytes in pixel order from twice the luma (0..511) of the even and the odd
// pixels: e >> 1 is the low byte, o << 7 without its low byte the high byte.
inline __m128i join_luma2(__m128i e2, __m128i o2) {
    return _mm_or_si128(_mm_srai_epi16(e2, 1), _mm_and_si128(_mm_slli_epi16(o2, 7), px::set16(0xFF00)));
}

// 4:2:2 pair bodies on 16 pixels: 16 luma bytes, and 8 U bytes then 8 V bytes.
struct Out16 {
    __m128i y, uv;
};

// Q15 split form, rounded or truncated, on 16 RGB pixels at p.
template <bool Rounded>
Out16 q15_split16(const u8* p) {
    // Y2 = ((wr R + wg G) >> 14) + ((wb B) >> 14) is at most 509, so each luma
    // (Y2 + 1) >> 1 is a byte: the odd pixel's joins the even one's high byte.
    static_assert((((kQ15.wr + kQ15.wg) * 255) >> 14) + ((kQ15.wb * 255) >> 14) + 1 < 512);
    const EvenOdd c = even_odd<1>(p);
    const __m128i e2 = q15_y2(c.e.r, c.e.g, c.e.b), o2 = q15_y2(c.o.r, c.o.g, c.o.b);
    const __m128i one = px::set16(Rounded ? 1 : 0), two = px::set16(Rounded ? 2 : 0);
    const __m128i y = join_luma2(_mm_add_epi16(e2, one), _mm_add_epi16(o2, one));
    const __m128i s = _mm_srai_epi16(_mm_add_epi16(_mm_add_epi16(e2, o2), two), 1);
    const __m128i db = _mm_sub_epi16(_mm_add_epi16(c.e.b, c.o.b), s);
    const __m128i dr = _mm_sub_epi16(_mm_add_epi16(c.e.r, c.o.r), s);
    return {y, pack(q15_chroma<0>(db, kQ15.ku), q15_chroma<0>(dr, kQ15.kv))};
}

// Q6 term-rounded form on pairs of 16 RGB pixels at p; the pair sums of the
// channels times 64 are those of the samples scaled by 64.
Out16 q6_pairs16(const u8* p) {
    const EvenOdd c = even_odd<64>(p);
    const __m128i e6 = q6_y6_64(c.e), o6 = q6_y6_64(c.o);
    const __m128i sy = _mm_add_epi16(e6, o6);
    const __m128i db = _mm_sub_epi16(_mm_add_epi16(c.e.b, c.o.b), sy);
    const __m128i dr = _mm_sub_epi16(_mm_add_epi16(c.e.r, c.o.r), sy);
    return {join_luma6(e6, o6), pack(q6_chroma(db, kQ14.ku), q6_chroma(dr, kQ14.kv))};
}

// Q2 widened form on pairs of 16 pixels of planes, X' = (257 X) >> 6: 257 X is
// the byte X twice in a 16-bit lane, one shuffle for the even pixels and one for
// the odd. Y2 = sum of (w X') >> 16 is at most 511, so each luma Y2 >> 1 is a
// byte and the odd pixel's, Y2 << 7 without its low byte, the high byte.
inline constexpr Mask kTwiceEven = make_mask([](int j) { return j & ~1; });
inline constexpr Mask kTwiceOdd = make_mask([](int j) { return j | 1; });
Out16 q2_pairs16(const PlanarSrc& s, int x) {
    constexpr int kMax = (257 * 255) >> 6;
    static_assert(((kMax * kQ15.wr) >> 16) + ((kMax * kQ15.wg) >> 16) + ((kMax * kQ15.wb) >> 16) < 512);
    const __m128i vr = loadu(s.r + x), vg = loadu(s.g + x), vb = loadu(s.b + x);
    auto widen = [](__m128i v, const Mask& m) { return _mm_srli_epi16(kvr::shuffle(v, m), 6); };
    const __m128i re = widen(vr, kTwiceEven), ro = widen(vr, kTwiceOdd), ge = widen(vg, kTwiceEven),
                  go = widen(vg, kTwiceOdd), be = widen(vb, kTwiceEven), bo = widen(vb, kTwiceOdd);
    const __m128i e2 = q2_y2(re, ge, be), o2 = q2_y2(ro, go, bo);
    const __m128i y = join_luma2(e2, o2);
    const __m128i sy = _mm_add_epi16(e2, o2);
    const __m128i db = _mm_sub_epi16(_mm_srai_epi16(_mm_add_epi16(be, bo), 1), sy);
    const __m128i dr = _mm_sub_epi16(_mm_srai_epi16(_mm_add_epi16(re, ro), 1), sy);
    return {y, pack(q15_chroma<1>(db, kQ15.ku), q15_chroma<1>(dr, kQ15.kv))};
}

// A 4:2:2 row into planes: SIMD body on the first width & ~15 pixels, then
// scalar pairs, then the odd last pixel on its own.
template <class Src, class Body, class Pair, class Odd>
inline void row422_planar(const Src& s, u8* y, u8* u, u8* v, int w, Body body, Pair pair, Odd odd) {
    int x = 0;
    for (; x < (w & ~15); x += 16) {
        const Out16 o = body(s, x);
        storeu(y + x, o.y);
        storel(u + x / 2, o.uv);
        storeh(v + x / 2, o.uv);
    }
    for (; x + 1 < w; x += 2) {
        const Group<2> p(s, x);
        pair(p.r, p.g, p.b, y + x, u[x / 2], v[x / 2]);
    }
    if (x < w) {
        int r, g, b;
        s.pixel(x, r, g, b);
        odd(r, g, b, y[x], u[x / 2], v[x / 2]);
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// 4:4:4 kernels.

KVR_IMPL void q4_innerRGBToYUV_8u_C3R(const u8* src, u8* dst, int w) {
    const PackedSrc<RGB3> s{src};
    const Q16Diff<1> tail{0, 0x7FFF, true};
    drive_columns<16, false>(
        0, w,
        [&](int x, auto) {
            const auto c = c3x16_widen<true>(src + 3 * ptrdiff_t(x));
            const V3 lo = q15_direct_simd(c[0], c[2], c[4]), hi = q15_direct_simd(c[1], c[3], c[5]);
            // U and V of pixels 0..7 share one pack, those of pixels 8..15 another.
            c3x16_store_split(dst + 3 * ptrdiff_t(x), pack(lo.a, hi.a), pack_chroma(lo.b, lo.c),
                              pack_chroma(hi.b, hi.c));
        },
        [&](int x) {
            const Group<1> p(s, x);
            u8* d = dst + 3 * ptrdiff_t(x);
            tail(p.r, p.g, p.b, d, d[1], d[2]);
        });
}

KVR_IMPL void q4_innerRGBToYUV_8u_C3P3R(const u8* src, u8* y, u8* u, u8* v, int w) {
    const PackedSrc<RGB3> s{src};
    const Q16Diff<1> tail{0, 0x7FFF};
    // Two 8-pixel blocks per step while both fit, then one.
    drive_columns<16, true>(
        0, w,
        [&](int x, auto n) {
            if constexpr (n == 16) {
                const auto c = c3x16_widen<true>(src + 3 * ptrdiff_t(x));
                const V3 lo = q15_direct_simd(c[0], c[2], c[4]), hi = q15_direct_simd(c[1], c[3], c[5]);
                storeu(y + x, pack(lo.a, hi.a));
                storeu(u + x, pack_chroma(lo.b, hi.b));
                storeu(v + x, pack_chroma(lo.c, hi.c));
            } else {
                const auto c = px::load_px16<3, 8, true>(src + 3 * ptrdiff_t(x));
                const V3 o = q15_direct_simd(c[0], c[1], c[2]);
                storel(y + x, pack(o.a, o.a));
                storel(u + x, pack_chroma(o.b, o.b));
                storel(v + x, pack_chroma(o.c, o.c));
            }
        },
        [&](int x) {
            const Group<1> p(s, x);
            tail(p.r, p.g, p.b, y + x, u[x], v[x]);
        });
}

KVR_IMPL void q4_innerRGBToYUV_8u_P3R(const u8* r, const u8* g, const u8* b, u8* y, u8* u, u8* v, int w) {
    const __m128i z = _mm_setzero_si128();
    int x = 0;
    for (; x < (w & ~15); x += 16) {
        const __m128i vr = loadu(r + x), vg = loadu(g + x), vb = loadu(b + x);
        const V3 lo = q15_direct_simd(_mm_unpacklo_epi8(z, vr), _mm_unpacklo_epi8(z, vg), _mm_unpacklo_epi8(z, vb));
        const V3 hi = q15_direct_simd(_mm_unpackhi_epi8(z, vr), _mm_unpackhi_epi8(z, vg), _mm_unpackhi_epi8(z, vb));
        storeu(y + x, pack(lo.a, hi.a));
        storeu(u + x, pack_chroma(lo.b, hi.b));
        storeu(v + x, pack_chroma(lo.c, hi.c));
    }
    for (; x < w; ++x) q15_direct(r[x], g[x], b[x], y[x], u[x], v[x]);
}

// Four pixels of order O as the byte pairs (R, G) in the low 8 bytes and (G, B)
// in the high 8.
template <class O>
inline constexpr Mask kRgGb = make_mask([](int j) {
    const int p = (j & 7) / 2, second = j & 1;
    return O::size * p + (j < 8 ? (second ? O::g : O::r) : (second ? O::b : O::g));
});

KVR_IMPL void q4_innerRGBToYUV_8u_AC4R(const u8* src, u8* dst, int w) {
    const PackedSrc<RGBA4> s{src};
    const Q16Split& k = kQ16Split;
    const __m128i wh = byte_pairs2(k.hr, k.hg1, k.hg2, k.hb), wl = byte_pairs2(k.lr, k.lg, 0, k.lb);
    const __m128i wrb = byte_pairs2(1, 0, 0, 1);
    // Y, U and V of 8 pixels (two vectors of 4) in 16-bit lanes; U and V before
    // their offset of 128.
    auto eight = [&](__m128i a, __m128i b) {
        const __m128i qa = kvr::shuffle(a, kRgGb<RGBA4>), qb = kvr::shuffle(b, kRgGb<RGBA4>);
        auto halves = [&](__m128i wt) {  // pixels 0..3 in the low half of each product, 4..7 of the other
            const __m128i x = _mm_maddubs_epi16(qa, wt), y = _mm_maddubs_epi16(qb, wt);
            return std::pair{_mm_unpacklo_epi64(x, y), _mm_unpackhi_epi64(x, y)};
        };
        const auto [h1, h2] = halves(wh);
        const auto [l1, l2] = halves(wl);
        const auto [r, b16] = halves(wrb);
        const Q16Parts pt{_mm_add_epi16(h1, h2), _mm_add_epi16(l1, l2)};
        // Y = floor((yp + 32768) / 65536); the differences take floor((yp + 32767) / 65536).
        const __m128i y = _mm_srli_epi16(q16_y256(pt, 128), 8);
        const __m128i yd = _mm_srli_epi16(q16_y256({pt.h, _mm_sub_epi16(pt.l, px::set16(1))}, 128), 8);
        return V3{y, _mm_mulhi_epi16(_mm_sub_epi16(b16, yd), px::set16(kQ16.ku)), q16_mul_kv(_mm_sub_epi16(r, yd))};
    };
    const Q16Diff<1> form{0x8000, 0x8000};
    drive_columns<16, false>(
        0, w,
        [&](int x, auto) {
            const u8* p = src + 4 * ptrdiff_t(x);
            const V3 lo = eight(loadu(p), loadu(p + 16)), hi = eight(loadu(p + 32), loadu(p + 48));
            store3_keep4(dst + 4 * ptrdiff_t(x),
                         {pack(lo.a, hi.a), pack_chroma(lo.b, hi.b), pack_chroma(lo.c, hi.c)});
        },
        [&](int x) {
            const Group<1> p(s, x);
            u8* d = dst + 4 * ptrdiff_t(x);
            form(p.r, p.g, p.b, d, d[1], d[2]);
        });
}

// Rows and kernel in one: Q2 widened single pixels (X' = 4X) in blocks of 8,
// the rest in the Q16 difference form; the A plane receives the fourth byte.
KVR_IMPL void q4_myRGBToYUV_8u_AC4P4R(const u8* src, ptrdiff_t srcStep, u8* const dst[4], ptrdiff_t dstStep,
                                      ImageSize roi) {
    const Q16Diff<1> tail{0x8000, 0x8000};
    drive(
        roi.height,
        [&tail](const u8* sp, u8* y, u8* u, u8* v, u8* a, int w) {
            int x = 0;
            for (; x < (w & ~7); x += 8) {
                const auto c = px::load_px<4, 8>(sp + 4 * ptrdiff_t(x));
                const __m128i r = px::lo16(c[0]), g = px::lo16(c[1]), b = px::lo16(c[2]);
                const __m128i y2 = _mm_add_epi16(
                    q2_y2(_mm_slli_epi16(r, 2), _mm_slli_epi16(g, 2), _mm_slli_epi16(b, 2)), px::set16(1));
                const __m128i yv = _mm_srai_epi16(y2, 1);
                const __m128i uv = q15_chroma<0>(_mm_sub_epi16(_mm_slli_epi16(b, 1), y2), kQ15.ku);
                const __m128i vv = q15_chroma<0>(_mm_sub_epi16(_mm_slli_epi16(r, 1), y2), kQ15.kv);
                storel(y + x, pack(yv, yv));
                storel(u + x, pack(uv, uv));
                storel(v + x, pack(vv, vv));
                storel(a + x, c[3]);
            }
            const PackedSrc<RGBA4> s{sp};
            for (; x < w; ++x) {
                const Group<1> p(s, x);
                tail(p.r, p.g, p.b, y + x, u[x], v[x]);
                a[x] = sp[4 * ptrdiff_t(x) + 3];
            }
        },
        roi.width, rows(src, srcStep), rows(dst[0], dstStep), rows(dst[1], dstStep), rows(dst[2], dstStep),
        rows(dst[3], dstStep));
}

// ---------------------------------------------------------------------------
// 4:2:2 kernels.

// U and V bytes of a pair body interleaved: U0 V0 U1 V1 ...
inline constexpr Mask kUvPairs = make_mask([](int j) { return (j & 1) * 8 + j / 2; });

KVR_IMPL void q4_innerRGBToYUV422_8u_C3C2R(const u8* src, u8* dst, int w) {
    const PackedSrc<RGB3> s{src};
    int x = 0;
    for (; x < (w & ~15); x += 16) {
        const Out16 o = q15_split16<true>(src + 3 * ptrdiff_t(x));
        const __m128i uv = kvr::shuffle(o.uv, kUvPairs);
        storeu(dst + 2 * ptrdiff_t(x), _mm_unpacklo_epi8(o.y, uv));
        storeu(dst + 2 * ptrdiff_t(x) + 16, _mm_unpackhi_epi8(o.y, uv));
    }
    const Q16Diff<2> pair{0x8000, 0x8000};
    for (; x + 1 < w; x += 2) {
        const Group<2> p(s, x);
        u8 y[2];
        u8* d = dst + 2 * ptrdiff_t(x);
        pair(p.r, p.g, p.b, y, d[1], d[3]);
        d[0] = y[0];
        d[2] = y[1];
    }
    if (x < w) {  // the odd last pixel: its luma and a U byte only
        const Group<1> p(s, x);
        u8* d = dst + 2 * ptrdiff_t(x);
        u8 v;
        Q16Diff<1>{0x8000, 0x8000}(p.r, p.g, p.b, d, d[1], v);
    }
}

KVR_IMPL void q4_innerRGBToYUV422_8u_C3P3R(const u8* src, u8* y, u8* u, u8* v, int w) {
    row422_planar(PackedSrc<RGB3>{src}, y, u, v, w,
                  [src](const auto&, int x) { return q15_split16<false>(src + 3 * ptrdiff_t(x)); }, Q16Diff<2>{0, 0xFFFF, true},
                  Q15Odd{0x3FFF, 0x7FFF, true});
}

KVR_IMPL void q4_inner_H6_RGBToYUV422_8u_C3P3R(const u8* src, u8* y, u8* u, u8* v, int w) {
    row422_planar(PackedSrc<RGB3>{src}, y, u, v, w,
                  [src](const auto&, int x) { return q6_pairs16(src + 3 * ptrdiff_t(x)); }, q15_split_trunc, Q15Odd{0x3FFF, 0x7FFF});
}

KVR_IMPL void q4_innerRGBToYUV422_8u_P3R(const u8* r, const u8* g, const u8* b, u8* y, u8* u, u8* v, int w) {
    row422_planar(PlanarSrc{r, g, b}, y, u, v, w,
                  q2_pairs16, Q16Diff<2>{0, 0xFFFF, true}, Q15Odd{0, 0, true});
}

// ---------------------------------------------------------------------------
// 4:2:0 kernels (one row pair, n blocks).

namespace {

// Q6 term-rounded 2x2 blocks in SIMD (8 and then 4 blocks per step), the last
// n & 3 blocks in the Q14 difference form with luma rounding Ry.
template <int Ry>
void row420_c3(const u8* s0p, const u8* s1p, u8* y0, u8* y1, u8* u, u8* v, int n) {
    const PackedSrc<RGB3> s0{s0p}, s1{s1p};
    const int w8 = (n & ~7) * 2;
    int x = 0;
    auto blocks = [](const Lanes16& a, const Lanes16& b, __m128i& yu, __m128i& yl, __m128i& uo,
                     __m128i& vo) __attribute__((always_inline)) {
        const __m128i a6l = q6_y6<true>(a.rl, a.gl, a.bl), a6h = q6_y6<true>(a.rh, a.gh, a.bh);
        const __m128i b6l = q6_y6<true>(b.rl, b.gl, b.bl), b6h = q6_y6<true>(b.rh, b.gh, b.bh);
        yu = pack(_mm_srai_epi16(a6l, 6), _mm_srai_epi16(a6h, 6));
        yl = pack(_mm_srai_epi16(b6l, 6), _mm_srai_epi16(b6h, 6));
        // The four-pixel luma sum is held unsigned and halved by a logical shift.
        const __m128i sy = _mm_srli_epi16(px::pair_sums(_mm_add_epi16(a6l, b6l), _mm_add_epi16(a6h, b6h)), 1);
        auto diff = [&](__m128i xl0, __m128i xh0, __m128i xl1, __m128i xh1) {
            return _mm_sub_epi16(_mm_slli_epi16(px::pair_sums(_mm_add_epi16(xl0, xl1), _mm_add_epi16(xh0, xh1)), 5),
                                 sy);
        };
        uo = pack(q6_chroma(diff(a.bl, a.bh, b.bl, b.bh), kQ14.ku), _mm_setzero_si128());
        vo = pack(q6_chroma(diff(a.rl, a.rh, b.rl, b.rh), kQ14.kv), _mm_setzero_si128());
    };
    for (; x < w8; x += 16) {
        const EvenOdd a = even_odd<64>(s0p + 3 * ptrdiff_t(x)), b = even_odd<64>(s1p + 3 * ptrdiff_t(x));
        const __m128i a6e = q6_y6_64(a.e), a6o = q6_y6_64(a.o), b6e = q6_y6_64(b.e), b6o = q6_y6_64(b.o);
        storeu(y0 + x, join_luma6(a6e, a6o));
        storeu(y1 + x, join_luma6(b6e, b6o));
        // The four-pixel sums of luma and of a channel (times 64) are held
        // unsigned and halved by a logical shift: the latter gives 32 times the
        // channel sum. Even and odd lanes of a row are the block's two columns.
        static_assert(4 * (255 * 64 + 3) <= 65535 && 4 * 255 * 64 <= 65535);
        auto sum4 = [](__m128i e0, __m128i o0, __m128i e1, __m128i o1) {
            return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(e0, o0), _mm_add_epi16(e1, o1)), 1);
        };
        const __m128i sy = sum4(a6e, a6o, b6e, b6o);
        const __m128i du = _mm_sub_epi16(sum4(a.e.b, a.o.b, b.e.b, b.o.b), sy);
        const __m128i dv = _mm_sub_epi16(sum4(a.e.r, a.o.r, b.e.r, b.o.r), sy);
        const __m128i uv = pack(q6_chroma(du, kQ14.ku), q6_chroma(dv, kQ14.kv));
        storel(u + x / 2, uv);
        storeh(v + x / 2, uv);
    }
    if (n & 4) {
        const Lanes8 a8 = s0.lanes8(x), b8 = s1.lanes8(x);
        const Lanes16 a{a8.r, a8.r, a8.g, a8.g, a8.b, a8.b}, b{b8.r, b8.r, b8.g, b8.g, b8.b, b8.b};
        __m128i yu, yl, uo, vo;
        blocks(a, b, yu, yl, uo, vo);
        storel(y0 + x, yu);
        storel(y1 + x, yl);
        store4(u + x / 2, uo);
        store4(v + x / 2, vo);
        x += 8;
    }
    const Q14Diff tail{Ry};
    for (; x < 2 * n; x += 2) {
        const Group<4> p(s0, s1, x);
        u8 y[4];
        tail(p.r, p.g, p.b, y, u[x / 2], v[x / 2]);
        y0[x] = y[0];
        y0[x + 1] = y[1];
        y1[x] = y[2];
        y1[x + 1] = y[3];
    }
}

// One scalar Q16 difference block (groups of four, s = 18) written to both luma rows.
template <class Src>
inline void block_q16(const Src& s0, const Src& s1, int x, u8* y0, u8* y1, u8& u, u8& v) {
    const Group<4> p(s0, s1, x);
    u8 y[4];
    Q16Diff<4>{0, 0x1FFFF, std::is_same_v<Src, PlanarSrc>}(p.r, p.g, p.b, y, u, v);
    y0[x] = y[0];
    y0[x + 1] = y[1];
    y1[x] = y[2];
    y1[x + 1] = y[3];
}

}  // namespace

KVR_IMPL void q4_innerRGBToYUV420_8u_C3P3R(const u8* s0, const u8* s1, u8* y0, u8* y1, u8* u, u8* v, int n) {
    row420_c3<2>(s0, s1, y0, y1, u, v, n);
}
KVR_IMPL void q4_innerAlRGBToYUV420_8u_C3P3R(const u8* s0, const u8* s1, u8* y0, u8* y1, u8* u, u8* v, int n) {
    row420_c3<0>(s0, s1, y0, y1, u, v, n);
}

// Q16 difference blocks, 8 per step (16 pixels of each row), the rest one by one
// in the same form. Per block the chroma takes floor(sy / 65536) of the four
// 32-bit luma sums yp = 256 S + l (S = floor(yp / 256), l = yp mod 256), formed
// as multiply-adds of S - 32768 by 256 and of l by 1 (less 2^25 for the offsets);
// db = sb + 1 - floor(sy / 65536), and likewise dr.
KVR_IMPL void q4_innerRGBToYUV420_8u_P3R(const u8* r0, const u8* r1, const u8* g0, const u8* g1, const u8* b0,
                                         const u8* b1, u8* y0, u8* y1, u8* u, u8* v, int n) {
    const PlanarSrc s0{r0, g0, b0}, s1{r1, g1, b1};
    const __m128i bias = px::set16(-32768), w256 = px::set16(256), ones = px::set16(1), lo8 = px::set16(0xFF);
    const __m128i ones8 = _mm_set1_epi8(1);
    struct Row {  // one row of 16 pixels: luma bytes, and per half S - 32768 and l
        __m128i y, s[2], l[2];
    };
    auto row = [&](const u8* r, const u8* g, const u8* b, int x) {
        const __m128i vr = loadu(r + x), vg = loadu(g + x), vb = loadu(b + x);
        const Q16Parts p0 = q16_parts(_mm_unpacklo_epi8(vr, vg), _mm_unpacklo_epi8(vg, vb));
        const Q16Parts p1 = q16_parts(_mm_unpackhi_epi8(vr, vg), _mm_unpackhi_epi8(vg, vb));
        const __m128i sl = q16_y256(p0, 0), sh = q16_y256(p1, 0);
        return Row{pack(_mm_srli_epi16(sl, 8), _mm_srli_epi16(sh, 8)),
                   {_mm_xor_si128(sl, bias), _mm_xor_si128(sh, bias)},
                   {_mm_and_si128(p0.l, lo8), _mm_and_si128(p1.l, lo8)}};
    };
    int k = 0;
    for (; k < (n & ~7); k += 8) {
        const int x = 2 * k;
        const Row a = row(r0, g0, b0, x), b = row(r1, g1, b1, x);
        storeu(y0 + x, a.y);
        storeu(y1 + x, b.y);
        __m128i q[2];
        for (int h = 0; h < 2; ++h) {
            const __m128i m = _mm_add_epi32(_mm_add_epi32(_mm_madd_epi16(a.s[h], w256), _mm_madd_epi16(b.s[h], w256)),
                                            _mm_madd_epi16(_mm_add_epi16(a.l[h], b.l[h]), ones));
            q[h] = _mm_srai_epi32(m, 16);
        }
        // floor(sy / 65536) - 512 for the 8 blocks.
        const __m128i qy = _mm_packs_epi32(q[0], q[1]);
        auto diff = [&](const u8* c0, const u8* c1) {
            const __m128i sum = _mm_add_epi16(_mm_maddubs_epi16(loadu(c0 + x), ones8),
                                              _mm_maddubs_epi16(loadu(c1 + x), ones8));
            return _mm_sub_epi16(_mm_sub_epi16(sum, px::set16(511)), qy);
        };
        const __m128i du = _mm_srai_epi16(_mm_mulhi_epi16(diff(b0, b1), px::set16(kQ16.ku)), 2);
        const __m128i dv = _mm_srai_epi16(q16_mul_kv(diff(r0, r1)), 2);
        const __m128i uv = pack_chroma(du, dv);
        storel(u + k, uv);
        storel(v + k, _mm_unpackhi_epi64(uv, uv));
    }
    for (; k < n; ++k) block_q16(s0, s1, 2 * k, y0, y1, u[k], v[k]);
}

// Rows and kernel in one: Q2 widened blocks (X' = 4X, raw sums for the
// differences) in steps of 16 pixels over the first width & ~15 pixels, the
// remaining blocks in the Q16 difference form.
KVR_IMPL void q4_myBGRToYUV420_8u_AC4P3R(const u8* src, ptrdiff_t srcStep, u8* const dst[3], const int dstSteps[3],
                                         ImageSize roi) {
    const int n = roi.width / 2, simd = roi.width & ~15;
    drive(
        roi.height / 2,
        [n, simd](const u8* r0, const u8* r1, u8* y0, u8* y1, u8* u, u8* v, int) {
            const PackedSrc<BGRA4> s0{r0}, s1{r1};
            int x = 0;
            // 16 pixels of each row per step as their even and odd samples
            // times 4 (X'); Y2 is at most 509, and a block's four X' sum to 4 S,
            // so S >> 1 is that sum >> 3.
            static_assert(((1020 * kQ15.wr) >> 16) + ((1020 * kQ15.wg) >> 16) + ((1020 * kQ15.wb) >> 16) < 512);
            for (; x < simd; x += 16) {
                auto split = [x](const PackedSrc<BGRA4>& s) {
                    const RgbBytes c = s.bytes16(x);
                    return split_even_odd<4>(c.r, c.g, c.b);
                };
                const EvenOdd a = split(s0), b = split(s1);
                const __m128i ae = q2_y2(a.e.r, a.e.g, a.e.b), ao = q2_y2(a.o.r, a.o.g, a.o.b);
                const __m128i be = q2_y2(b.e.r, b.e.g, b.e.b), bo = q2_y2(b.o.r, b.o.g, b.o.b);
                storeu(y0 + x, join_luma2(ae, ao));
                storeu(y1 + x, join_luma2(be, bo));
                auto sum4 = [](__m128i e0, __m128i o0, __m128i e1, __m128i o1) {
                    return _mm_add_epi16(_mm_add_epi16(e0, o0), _mm_add_epi16(e1, o1));
                };
                const __m128i sy = _mm_srai_epi16(sum4(ae, ao, be, bo), 2);
                const __m128i du = _mm_sub_epi16(_mm_srai_epi16(sum4(a.e.b, a.o.b, b.e.b, b.o.b), 3), sy);
                const __m128i dv = _mm_sub_epi16(_mm_srai_epi16(sum4(a.e.r, a.o.r, b.e.r, b.o.r), 3), sy);
                const __m128i uv = pack(q15_chroma<0>(du, kQ15.ku), q15_chroma<0>(dv, kQ15.kv));
                storel(u + x / 2, uv);
                storeh(v + x / 2, uv);
            }
            for (; x < 2 * n; x += 2) block_q16(s0, s1, x, y0, y1, u[x / 2], v[x / 2]);
        },
        roi.width, pairs(src, srcStep), pairs(dst[0], ptrdiff_t(dstSteps[0])), rows(dst[1], ptrdiff_t(dstSteps[1])),
        rows(dst[2], ptrdiff_t(dstSteps[2])));
}

// ---------------------------------------------------------------------------
// Drivers.

namespace {

// Row driver of the 4:2:2 planar-output kernels (steps Y, U, V per plane).
template <class Kernel, class... SrcPlanes>
void drive422(Kernel kernel, ImageSize roi, u8* const dst[3], const ptrdiff_t ds[3], const SrcPlanes&... src) {
    drive(roi.height, kernel, roi.width, src..., rows(dst[0], ds[0]), rows(dst[1], ds[1]), rows(dst[2], ds[2]));
}

}  // namespace

KVR_IMPL void q4_myRGBToYUV_8u_C3R(const u8* src, int srcStep, u8* dst, int dstStep, ImageSize roi) {
    drive(roi.height, q4_innerRGBToYUV_8u_C3R, roi.width, rows(src, srcStep), rows(dst, dstStep));
}
KVR_IMPL void q4_myRGBToYUV_8u_AC4R(const u8* src, int srcStep, u8* dst, int dstStep, ImageSize roi) {
    drive(roi.height, q4_innerRGBToYUV_8u_AC4R, roi.width, rows(src, srcStep), rows(dst, dstStep));
}
KVR_IMPL void q4_myRGBToYUV_8u_C3P3R(const u8* src, int srcStep, u8* const dst[3], int dstStep, ImageSize roi) {
    drive(roi.height, q4_innerRGBToYUV_8u_C3P3R, roi.width, rows(src, srcStep), rows(dst[0], dstStep),
          rows(dst[1], dstStep), rows(dst[2], dstStep));
}
KVR_IMPL void q4_myRGBToYUV_8u_P3R(const u8* const src[3], int srcStep, u8* const dst[3], int dstStep, ImageSize roi) {
    drive(roi.height, q4_innerRGBToYUV_8u_P3R, roi.width, rows(src[0], srcStep), rows(src[1], srcStep),
          rows(src[2], srcStep), rows(dst[0], dstStep), rows(dst[1], dstStep), rows(dst[2], dstStep));
}

// 4:2:2 from interleaved RGB: the aligned kernel when every pointer and step is
// a multiple of 16.
KVR_IMPL void q4_myRGBToYUV422_8u_C3P3R(const u8* src, ptrdiff_t srcStep, u8* const dst[3], const ptrdiff_t ds[3],
                                        ImageSize roi) {
    const bool al = all_aligned16({src, dst[0], dst[1], dst[2]}, {srcStep, ds[0], ds[1], ds[2]});
    drive422(al ? q4_inner_H6_RGBToYUV422_8u_C3P3R : q4_innerRGBToYUV422_8u_C3P3R, roi, dst, ds, rows(src, srcStep));
}
KVR_IMPL void q4_myRGBToYUV422_8u_P3R(const u8* const src[3], ptrdiff_t srcStep, u8* const dst[3],
                                      const ptrdiff_t ds[3], ImageSize roi) {
    drive422(q4_innerRGBToYUV422_8u_P3R, roi, dst, ds, rows(src[0], srcStep), rows(src[1], srcStep),
             rows(src[2], srcStep));
}
// One run over a contiguous image (the caller has checked one_run_422).
KVR_IMPL void q4_myRGBToYUV422_8u_C3P3(const u8* src, u8* const dst[3], ImageSize roi) {
    q4_innerRGBToYUV422_8u_C3P3R(src, dst[0], dst[1], dst[2], roi.width * roi.height);
}
KVR_IMPL void q4_myRGBToYUV422_8u_P3(const u8* const src[3], u8* const dst[3], ImageSize roi) {
    q4_innerRGBToYUV422_8u_P3R(src[0], src[1], src[2], dst[0], dst[1], dst[2], roi.width * roi.height);
}

KVR_IMPL void q4_myRGBToYUV420_8u_C3P3R(const u8* src, ptrdiff_t srcStep, u8* const dst[3], const ptrdiff_t ds[3],
                                        ImageSize roi) {
    const bool al = all_aligned16({src, dst[0], dst[1], dst[2]}, {srcStep, ds[0], ds[1], ds[2]});
    drive(roi.height / 2, al ? q4_innerAlRGBToYUV420_8u_C3P3R : q4_innerRGBToYUV420_8u_C3P3R, roi.width / 2,
          pairs(src, srcStep), pairs(dst[0], ds[0]), rows(dst[1], ds[1]), rows(dst[2], ds[2]));
}
KVR_IMPL void q4_myRGBToYUV420_8u_P3R(const u8* const src[3], ptrdiff_t srcStep, u8* const dst[3],
                                      const ptrdiff_t ds[3], ImageSize roi) {
    drive(roi.height / 2, q4_innerRGBToYUV420_8u_P3R, roi.width / 2, pairs(src[0], srcStep), pairs(src[1], srcStep),
          pairs(src[2], srcStep), pairs(dst[0], ds[0]), rows(dst[1], ds[1]), rows(dst[2], ds[2]));
}

// ---------------------------------------------------------------------------
// Implementations.

KVR_IMPL Status q4_kvriRGBToYUV_8u_C3R(const u8* src, int srcStep, u8* dst, int dstStep, ImageSize roi) {
    return checked_walk<q4_myRGBToYUV_8u_C3R>(src, srcStep, dst, dstStep, roi);
}

KVR_IMPL Status q4_kvriRGBToYUV_8u_AC4R(const u8* src, int srcStep, u8* dst, int dstStep, ImageSize roi) {
    return checked_walk<q4_myRGBToYUV_8u_AC4R>(src, srcStep, dst, dstStep, roi);
}

KVR_IMPL Status q4_kvriRGBToYUV_8u_C3P3R(const u8* src, int srcStep, u8* const dst[3], int dstStep, ImageSize roi) {
    return checked_walk<q4_myRGBToYUV_8u_C3P3R>(src, srcStep, dst, dstStep, roi, {planes(dst, 3)});
}

KVR_IMPL Status q4_kvriRGBToYUV_8u_P3R(const u8* const src[3], int srcStep, u8* const dst[3], int dstStep,
                                       ImageSize roi) {
    return checked_walk<q4_myRGBToYUV_8u_P3R>(src, srcStep, dst, dstStep, roi, {planes(src, 3), planes(dst, 3)});
}

KVR_IMPL Status q4_kvriRGBToYUV_8u_AC4P4R(const u8* src, int srcStep, u8* const dst[4], int dstStep, ImageSize roi) {
    return checked_walk<q4_myRGBToYUV_8u_AC4P4R>(src, srcStep, dst, dstStep, roi, {planes(dst, 4)});
}

KVR_IMPL Status q4_kvriRGBToYUV422_8u_C3C2R(const u8* src, int srcStep, u8* dst, int dstStep, ImageSize roi) {
    if (const Status st = check(kPtrsSizePlanes, roi, {src, dst})) return st;
    drive(roi.height, q4_innerRGBToYUV422_8u_C3C2R, roi.width, rows(src, srcStep), rows(dst, dstStep));
    return StatusOk;
}

KVR_IMPL Status q4_kvriRGBToYUV422_8u_C3P3R(const u8* src, int srcStep, u8* const dst[3], const int dstSteps[3],
                                            ImageSize roi) {
    return checked_walk_to_planes<q4_myRGBToYUV422_8u_C3P3R, converted_all>(src, srcStep, dst, dstSteps, roi,
                                                                            {planes(dst, 3)});
}

KVR_IMPL Status q4_kvriRGBToYUV422_8u_C3P3(const u8* src, u8* const dst[3], ImageSize roi) {
    if (const Status st = check(kPtrsSizePlanes, roi, {src, dst}, {planes(dst, 3)})) return st;
    if (one_run_422(roi)) {
        q4_myRGBToYUV422_8u_C3P3(src, dst, roi);
    } else {
        q4_myRGBToYUV422_8u_C3P3R(src, 3 * ptrdiff_t(roi.width), dst, derived(roi.width, chroma422(roi.width)).s, roi);
    }
    return StatusOk;
}

KVR_IMPL Status q4_kvriRGBToYUV422_8u_P3R(const u8* const src[3], int srcStep, u8* const dst[3], const int dstSteps[3],
                                          ImageSize roi) {
    return checked_walk_to_planes<q4_myRGBToYUV422_8u_P3R, converted_all>(src, srcStep, dst, dstSteps, roi,
                                                                          {planes(src, 3), planes(dst, 3)});
}

KVR_IMPL Status q4_kvriRGBToYUV422_8u_P3(const u8* const src[3], u8* const dst[3], ImageSize roi) {
    if (const Status st = check(kPtrsSizePlanes, roi, {src, dst}, {planes(src, 3), planes(dst, 3)})) return st;
    if (one_run_422(roi)) {
        q4_myRGBToYUV422_8u_P3(src, dst, roi);
    } else {
        q4_myRGBToYUV422_8u_P3R(src, roi.width, dst, derived(roi.width, chroma422(roi.width)).s, roi);
    }
    return StatusOk;
}

KVR_IMPL Status q4_kvriRGBToYUV420_8u_C3P3R(const u8* src, int srcStep, u8* const dst[3], const int dstSteps[3],
                                            ImageSize roi) {
    return checked_walk_to_planes<q4_myRGBToYUV420_8u_C3P3R, odd420_status>(src, srcStep, dst, dstSteps, roi,
                                                                            {planes(dst, 3)});
}

KVR_IMPL Status q4_kvriRGBToYUV420_8u_C3P3(const u8* src, u8* const dst[3], ImageSize roi) {
    return checked_walk<q4_myRGBToYUV420_8u_C3P3R, odd420_status>(
        src, 3 * ptrdiff_t(roi.width), dst, derived(roi.width, roi.width / 2).s, roi, {planes(dst, 3)});
}

KVR_IMPL Status q4_kvriRGBToYUV420_8u_P3R(const u8* const src[3], int srcStep, u8* const dst[3], const int dstSteps[3],
                                          ImageSize roi) {
    return checked_walk_to_planes<q4_myRGBToYUV420_8u_P3R, odd420_status>(src, srcStep, dst, dstSteps, roi,
                                                                          {planes(src, 3), planes(dst, 3)});
}

KVR_IMPL Status q4_kvriRGBToYUV420_8u_P3(const u8* const src[3], u8* const dst[3], ImageSize roi) {
    return checked_walk<q4_myRGBToYUV420_8u_P3R, odd420_status>(
        src, roi.width, dst, derived(roi.width, roi.width / 2).s, roi, {planes(src, 3), planes(dst, 3)});
}

KVR_IMPL Status q4_kvriBGRToYUV420_8u_AC4P3R(const u8* src, int srcStep, u8* const dst[3], const int dstSteps[3],
                                             ImageSize roi) {
    if (const Status st = check(kPtrsSizePlanes, roi, {src, dst}, {planes(dst, 3)}, {dstSteps})) return st;
    q4_myBGRToYUV420_8u_AC4P3R(src, srcStep, dst, dstSteps, roi);
    return odd420_status(roi);
}
