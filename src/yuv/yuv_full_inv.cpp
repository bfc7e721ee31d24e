// Full-range YUV to RGB: 4:4:4, 4:2:2 and 4:2:0 row kernels, drivers and
// implementations.
#include "yuv/yuv_full_impl.h"
#include "yuv/yuv_full_src.h"

#include "frame/drivers.h"

using namespace kvr;
using namespace kvr::yuvf;

namespace {

using px::load2;
using px::load4;

// Half-unit form with set Q13A (the common vector form of the 4:2:2 kernels).
constexpr InvForm kHalfA = half_unit(kInvQ13A);

// Four pixels of four bytes (R, G, B from the low 4 bytes of each channel, A = 0).
inline void store_rgb0_x4(u8* p, const px::Vecs<3>& rgb) {
    // The zero vector becomes the fourth byte of each pixel. Four pixels of four bytes fill one
    // 16-byte store, so only the low 4 bytes of each channel are used.
    const px::Vecs<4> c{{rgb[0], rgb[1], rgb[2], _mm_setzero_si128()}};
    storeu(p, px::scatter<4, 0>(c, std::make_index_sequence<4>{}));
}

// Sixteenth-unit form on 8 (or the first 4) pixels whose chroma pairs are the
// first 4 (or 2) lanes of u and v.
inline px::Vecs<3> sixteenth_pairs8(__m128i ybytes, __m128i ubytes, __m128i vbytes) {
    // The terms are worked out once per chroma sample and only then doubled, so lane k ends up
    // serving pixels 2k and 2k + 1. With 4 pixels just lanes 0 and 1 of the chroma matter, and the
    // caller must store only the first 4 results.
    const V3 t = inv_terms(kSixteenth, px::lo16(ubytes), px::lo16(vbytes));
    return inv_apply8(kSixteenth, px::lo16(ybytes), {px::dup_lo(t.a), px::dup_lo(t.b), px::dup_lo(t.c)});
}

// A 4:2:2 row from planes: the vector form on the pixels below width & ~15
// (8 chroma samples per 16 pixels), then pairs by `pair`, then the odd last
// pixel by `odd` with chroma sample (width - 1) / 2.
template <class Dst, class Pair, class Odd>
void row422_planes(const u8* y, const u8* u, const u8* v, const Dst& d, int w, Pair pair, Odd odd) {
    // x runs through all three stages without being reset. For w = 21 the vector loop takes pixels
    // 0..15, the pair loop 16..19 with chroma samples 8 and 9, and the last step pixel 20 with
    // chroma sample 10.
    int x = 0;
    for (; x < (w & ~15); x += 16) {
        // Each block reads chroma bytes x / 2 to x / 2 + 7, so x = 16 takes samples 8..15. The
        // 8-byte load matters near the row end, where a 16-byte one would run past the samples
        // these pixels own.
        const auto [lo, hi] = inv_terms_pairs(kHalfA, px::lo16(loadl(u + x / 2)), px::lo16(loadl(v + x / 2)));
        d.store16(x, inv_apply16(kHalfA, loadu(y + x), lo, hi));
    }
    // The scalar forms write three adjacent bytes, while d may be planar or packed. The small
    // buffer lets d.put place them in either layout.
    u8 rgb[3];
    for (; x + 1 < w; x += 2) {
        for (int i = 0; i < 2; ++i) {
            pair(y[x + i], u[x / 2], v[x / 2], rgb);
            d.put(x + i, rgb);
        }
    }
    // The pair loop leaves x at w for an even width and at w - 1 for an odd one. In the odd case x
    // is even, so x / 2 is the extra chroma sample that chroma422 counts.
    if (x < w) {
        odd(y[x], u[x / 2], v[x / 2], rgb);
        d.put(x, rgb);
    }
}

// A 4:2:0 row pair in the half-unit form with set K: blocks of 8 pairs, then
// pair by pair in the same form, stored in order O.
template <class O>
void row420_half(const InvForm& f, const u8* y0, const u8* y1, const u8* u, const u8* v, u8* d0, u8* d1, int n) {
    // n counts chroma samples, so each row holds 2 * n pixels: chroma and loop indexes use j, luma
    // and destination use 2 * j.
    const PackedDst<O> a{d0}, b{d1};
    int j = 0;
    for (; j < (n & ~7); j += 8) {
        // Both rows share these terms, since one chroma sample covers a 2x2 block of pixels. At j
        // = 8, chroma samples 8..15 serve pixels 16..31 of y0 and of y1.
        const auto [lo, hi] = inv_terms_pairs(f, px::lo16(loadl(u + j)), px::lo16(loadl(v + j)));
        a.store16(2 * j, inv_apply16(f, loadu(y0 + 2 * j), lo, hi));
        b.store16(2 * j, inv_apply16(f, loadu(y1 + 2 * j), lo, hi));
    }
    u8 rgb[3];
    for (; j < n; ++j) {
        for (int i = 0; i < 2; ++i) {
            // One buffer serves both rows, so each result has to be put away before the next
            // conversion overwrites it.
            inv_form_scalar(f, y0[2 * j + i], u[j], v[j], rgb);
            a.put(2 * j + i, rgb);
            inv_form_scalar(f, y1[2 * j + i], u[j], v[j], rgb);
            b.put(2 * j + i, rgb);
        }
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// 4:4:4 kernels.

KVR_IMPL void q4_innerYUVToRGB_8u_C3R(const u8* src, u8* dst, int w) {
    // Two 8-pixel blocks per step share one load and one store pattern.
    drive_columns<16, true>(
        0, w,
        [&](int x, auto n) {
            // The block size arrives as a compile-time constant, so each size gets its own branch:
            // 48 bytes in and out for 16 pixels, 24 for 8. A size other than 16 would fall into
            // the 8-pixel branch.
            if constexpr (n == 16) {
                // The widened lanes come in pairs per channel: c[0] and c[1] are Y of pixels 0..7
                // and 8..15, c[2] and c[3] are U, c[4] and c[5] are V. That is why lo takes the
                // even entries and hi the odd ones.
                const auto c = c3x16_widen<false>(src + 3 * ptrdiff_t(x));
                const V3 lo = inv_terms(kUnit, c[2], c[4]), hi = inv_terms(kUnit, c[3], c[5]);
                const V3 a = inv_apply(kUnit, c[0], lo), b = inv_apply(kUnit, c[1], hi);
                // G and B of pixels 0..7 share one pack, those of pixels 8..15 another.
                c3x16_store_split(dst + 3 * ptrdiff_t(x), _mm_packus_epi16(a.a, b.a), _mm_packus_epi16(a.b, a.c),
                                  _mm_packus_epi16(b.b, b.c));
            } else {
                const auto c = px::load_px16<3, 8, false>(src + 3 * ptrdiff_t(x));
                // This branch keeps the kUnit form of the 16-pixel branch, so both block sizes
                // compute a pixel in the same form. Single pixels use kExactRBRounded instead.
                px::store_px<3, 8>(dst + 3 * ptrdiff_t(x), inv_apply8(kUnit, c[0], inv_terms(kUnit, c[1], c[2])));
            }
        },
        [&](int x) {
            const u8* s = src + 3 * ptrdiff_t(x);
            kExactRBRounded(s[0], s[1], s[2], dst + 3 * ptrdiff_t(x));
        });
}

namespace {
// Channel C of pixels 8G..8G+7 of sixteen 4-byte pixels in 16-bit lanes, from
// the two vectors holding them.
template <int C, int G>
inline __m128i c4_lanes(const __m128i (&v)[4]) {
    using px::kWiden;
    // Vector 2G holds the first four pixels of the group and vector 2G + 1 the other four. Each
    // shuffle leaves zeros in the lanes the other one fills, so the OR joins them without mixing.
    // For G = 1 these are v[2] with pixels 8..11 and v[3] with pixels 12..15.
    return _mm_or_si128(_mm_shuffle_epi8(v[2 * G], px::mask(kWiden<4, C, G, 2 * G, false>)),
                        _mm_shuffle_epi8(v[2 * G + 1], px::mask(kWiden<4, C, G, 2 * G + 1, false>)));
}
}  // namespace

// Blocks and single pixels both use kExactRBRounded, so a pixel's form does not depend on its
// column. The fourth source byte is never used as a colour channel, and no alpha value is supplied
// to either store.
KVR_IMPL void q4_innerYUVToRGB_8u_AC4R(const u8* src, u8* dst, int w) {
    drive_columns<16, false>(
        0, w,
        [&](int x, auto) {
            const u8* p = src + 4 * ptrdiff_t(x);
            // Four loads cover 64 bytes, which is sixteen 4-byte pixels, four to a vector.
            const __m128i v[4] = {loadu(p), loadu(p + 16), loadu(p + 32), loadu(p + 48)};
            // Channels 1 and 2 are U and V, and channel 0 is Y. lo holds the chroma terms of
            // pixels 0..7 and hi those of pixels 8..15, and exact_apply16 needs the Y lanes in
            // that same order.
            const V3 lo = exact_terms_simd<kExactRBRounded>(c4_lanes<1, 0>(v), c4_lanes<2, 0>(v));
            const V3 hi = exact_terms_simd<kExactRBRounded>(c4_lanes<1, 1>(v), c4_lanes<2, 1>(v));
            store3_keep4(dst + 4 * ptrdiff_t(x), exact_apply16(c4_lanes<0, 0>(v), c4_lanes<0, 1>(v), lo, hi));
        },
        [&](int x) {
            const u8* s = src + 4 * ptrdiff_t(x);
            kExactRBRounded(s[0], s[1], s[2], dst + 4 * ptrdiff_t(x));
        });
}

// Blocks use the half-unit form and single pixels kExactTruncB, so changing the block size also
// changes which columns get which form.
KVR_IMPL void q4_innerYUVToRGB_8u_P3C3R(const u8* y, const u8* u, const u8* v, u8* dst, int w) {
    const PackedDst<RGB3> d{dst};
    drive_columns<16, false>(
        0, w,
        [&](int x, auto) {
            const __m128i yb = loadu(y + x), ub = loadu(u + x), vb = loadu(v + x);
            // At 4:4:4 every pixel has its own chroma, so the low and high 8 bytes of U and V are
            // widened just like Y and no term is doubled.
            const V3 a = inv_apply(kHalfA, px::lo16(yb), inv_terms(kHalfA, px::lo16(ub), px::lo16(vb)));
            const V3 b = inv_apply(kHalfA, px::hi16(yb), inv_terms(kHalfA, px::hi16(ub), px::hi16(vb)));
            c3x16_store_split(d.pixel(x), _mm_packus_epi16(a.a, b.a), _mm_packus_epi16(a.b, a.c),
                              _mm_packus_epi16(b.b, b.c));
        },
        [&](int x) { kExactTruncB(y[x], u[x], v[x], d.pixel(x)); });
}

KVR_IMPL void q4_innerYUVToRGB_8u_P3R(const u8* y, const u8* u, const u8* v, u8* r, u8* g, u8* b, int w) {
    const PlanarDst d{r, g, b};
    int x = 0;
    // Here the blocks and the remaining pixels both use kExactTruncB. A change to the constant has
    // to be made in the loop below as well, or the last w & 15 columns would follow another rule.
    for (; x < (w & ~15); x += 16) {
        const __m128i ub = loadu(u + x), vb = loadu(v + x);
        d.store16(x, exact_apply16(loadu(y + x), exact_terms_simd<kExactTruncB>(px::lo16(ub), px::lo16(vb)),
                                   exact_terms_simd<kExactTruncB>(px::hi16(ub), px::hi16(vb))));
    }
    // The terms are split from the luma step because Exact::apply takes one pointer per channel,
    // as three separate planes need.
    for (; x < w; ++x) Exact::apply(y[x], kExactTruncB.terms(u[x], v[x]), r + x, g + x, b + x);
}

// Rows and kernel in one: the eighth-unit form on the pixels below width & ~7, in
// blocks of 16 while both row addresses are 16-byte aligned (else of 8), then
// the exact form, all rounded; alpha in every fourth byte.
KVR_IMPL void q4_ownYUVToRGB_8u_C3C4R(const u8* src, int srcStep, u8* dst, int dstStep, ImageSize roi, u8 alpha) {
    drive(
        roi.height,
        [alpha](const u8* s, u8* dp, int w) {
            const PackedDst<RGBA4> d{dp, alpha};
            int x = 0;
            // Alignment is tested for each row because the steps can change it: with a step of
            // 100, a row that starts aligned is followed by one that is 4 bytes off. The result
            // form does not depend on the test. For w = 29 an aligned row runs as 16 + 8 + 5
            // pixels and another as 8 + 8 + 8 + 5, with the eighth-unit form on the first 24 both
            // ways.
            if (aligned16(s) && aligned16(dp)) {
                for (; x < (w & ~15); x += 16) {
                    const auto c = px::load_px16<3, 16, false>(s + 3 * ptrdiff_t(x));
                    const V3 a = inv_apply(kEighth, c[0], inv_terms(kEighth, c[2], c[4]));
                    const V3 b = inv_apply(kEighth, c[1], inv_terms(kEighth, c[3], c[5]));
                    d.store16(x, {_mm_packus_epi16(a.a, b.a), _mm_packus_epi16(a.b, b.b), _mm_packus_epi16(a.c, b.c)});
                }
            }
            for (; x < (w & ~7); x += 8) {
                const auto c = px::load_px16<3, 8, false>(s + 3 * ptrdiff_t(x));
                d.store8(x, inv_apply8(kEighth, c[0], inv_terms(kEighth, c[1], c[2])));
            }
            for (; x < w; ++x) {
                const u8* p = s + 3 * ptrdiff_t(x);
                kExactRounded(p[0], p[1], p[2], d.pixel(x));
                // kExactRounded writes only the three colour bytes, so the alpha byte needs this
                // separate step. The block stores take alpha from d themselves.
                d.finish(x);
            }
        },
        roi.width, rows(src, srcStep), rows(dst, dstStep));
}

// ---------------------------------------------------------------------------
// 4:2:0 kernels (one row pair, n chroma pairs).

KVR_IMPL void q4_innerYUV420ToRGB_8u_P3R(const u8* y0, const u8* y1, const u8* u, const u8* v, u8* r, u8* g, u8* b,
                                         ptrdiff_t dstStep, int n) {
    // The kernel gets only the upper row of each plane and finds the lower one a single step
    // below. The caller must therefore pass the distance between neighbouring rows here, not the
    // distance between row pairs.
    u8 *r1 = r + dstStep, *g1 = g + dstStep, *b1 = b + dstStep;
    const PlanarDst d0{r, g, b}, d1{r1, g1, b1};
    int j = 0;
    for (; j < (n & ~7); j += 8) {  // 8 chroma pairs, 16 pixels of each row
        // Eight chroma samples give eight sets of terms, which are spread to 16 lanes so that
        // neighbouring pixels share a sample. lo then serves pixels 0..7 of the block and hi
        // pixels 8..15, in both rows.
        const auto [lo, hi] = spread_pairs(exact_terms_simd<kExactTrunc>(px::lo16(loadl(u + j)), px::lo16(loadl(v + j))));
        d0.store16(2 * j, exact_apply16(loadu(y0 + 2 * j), lo, hi));
        d1.store16(2 * j, exact_apply16(loadu(y1 + 2 * j), lo, hi));
    }
    for (; j < n; ++j) {
        // One set of terms serves four pixels: j = 3 covers columns 6 and 7 of both rows.
        const ExactTerms t = kExactTrunc.terms(u[j], v[j]);
        for (int x = 2 * j; x < 2 * j + 2; ++x) {
            Exact::apply(y0[x], t, r + x, g + x, b + x);
            Exact::apply(y1[x], t, r1 + x, g1 + x, b1 + x);
        }
    }
}

// `aligned` allows 16-byte stores; the bytes written are the same either way.
KVR_IMPL void q4_inner_H6_YUV420ToRGB_8u_P3C3R(const u8* y0, const u8* y1, const u8* u, const u8* v, u8* d0, u8* d1,
                                               int n, int aligned) {
    (void)aligned;
    row420_half<RGB3>(kHalfA, y0, y1, u, v, d0, d1, n);
}

KVR_IMPL void q4_innerYUV420ToRGB_8u_P3AC4R(const u8* y0, const u8* y1, const u8* u, const u8* v, u8* d0, u8* d1,
                                            int n) {
    // Both destinations carry alpha 0, matching the zero that store_rgb0_x4 writes for the 4-pixel
    // step below.
    const PackedDst<RGBA4> a{d0, 0}, b{d1, 0};
    int j = 0;
    // The pairs are taken in steps of 4, 2 and 1. For n = 7 this loop converts pairs 0..3, the
    // next step pairs 4 and 5, and the last one pair 6, which alone uses the exact rounded form.
    for (; j < (n & ~3); j += 4) {
        const __m128i ub = load4(u + j), vb = load4(v + j);
        a.store8(2 * j, sixteenth_pairs8(loadl(y0 + 2 * j), ub, vb));
        b.store8(2 * j, sixteenth_pairs8(loadl(y1 + 2 * j), ub, vb));
    }
    // Two pairs are 4 pixels, or 16 bytes per destination row. An 8-pixel store would write 32
    // bytes and overrun the row, and the short loads likewise read just 4 luma and 2 chroma bytes.
    if (n & 2) {
        const __m128i ub = load2(u + j), vb = load2(v + j);
        store_rgb0_x4(a.pixel(2 * j), sixteenth_pairs8(load4(y0 + 2 * j), ub, vb));
        store_rgb0_x4(b.pixel(2 * j), sixteenth_pairs8(load4(y1 + 2 * j), ub, vb));
        j += 2;
    }
    // The exact form fills three bytes, so finish has to add the fourth byte for each of the four
    // pixels.
    if (j < n) {  // the last pair of an odd count
        for (int i = 0; i < 2; ++i) {
            kExactRounded(y0[2 * j + i], u[j], v[j], a.pixel(2 * j + i));
            a.finish(2 * j + i);
            kExactRounded(y1[2 * j + i], u[j], v[j], b.pixel(2 * j + i));
            b.finish(2 * j + i);
        }
    }
}

// Row pairs and kernel in one: the half-unit form with set Q13B, stored B, G, R.
KVR_IMPL void q4_ownYUV420ToBGR_8u_P3C3R(const u8* const src[3], const int srcSteps[3], u8* dst, int dstStep,
                                         ImageSize roi) {
    constexpr InvForm f = half_unit(kInvQ13B);
    // Both halvings round down, so a last odd row or column is left unwritten: a 5x5 image has its
    // 4x4 corner converted. Luma and destination move on two rows per call, chroma one.
    drive(
        roi.height / 2,
        [&](const u8* y0, const u8* y1, const u8* u, const u8* v, u8* d0, u8* d1, int n) {
            row420_half<BGR3>(f, y0, y1, u, v, d0, d1, n);
        },
        roi.width / 2, pairs(src[0], srcSteps[0]), rows(src[1], srcSteps[1]), rows(src[2], srcSteps[2]),
        pairs(dst, dstStep));
}

// ---------------------------------------------------------------------------
// 4:2:2 kernels.

KVR_IMPL void q4_innerYUV422ToRGB_8u_C2C3R(const u8* src, u8* dst, int w) {
    const PackedDst<RGB3> d{dst};
    // The source bytes run Y0 U Y1 V. An index of -1 makes the shuffle write zero, which widens
    // each byte to a 16-bit lane. Every U (bytes 1, 5, 9, 13) and V (bytes 3, 7, 11, 15) appears
    // twice, so the chroma is already doubled and needs no spreading.
    alignas(16) static constexpr int8_t kU[16] = {1, -1, 1, -1, 5, -1, 5, -1, 9, -1, 9, -1, 13, -1, 13, -1};
    alignas(16) static constexpr int8_t kV[16] = {3, -1, 3, -1, 7, -1, 7, -1, 11, -1, 11, -1, 15, -1, 15, -1};
    const __m128i mu = _mm_load_si128(reinterpret_cast<const __m128i*>(kU));
    const __m128i mv = _mm_load_si128(reinterpret_cast<const __m128i*>(kV));
    auto block8 = [&](int at) {  // 8 pixels from 16 bytes: R, G, B in 16-bit lanes
        const __m128i p = loadu(src + 2 * ptrdiff_t(at));
        const V3 t = inv_terms(kHalfA, _mm_shuffle_epi8(p, mu), _mm_shuffle_epi8(p, mv));
        // Y sits in the even bytes, so masking each 16-bit lane with 0xFF clears the chroma byte
        // above it and leaves Y widened in pixel order.
        return inv_apply(kHalfA, _mm_and_si128(p, px::set16(0xFF)), t);
    };
    int x = 0;
    for (; x < (w & ~15); x += 16) {  // two blocks of 8 per store
        const V3 a = block8(x), b = block8(x + 8);
        d.store16(x, {_mm_packus_epi16(a.a, b.a), _mm_packus_epi16(a.b, b.b), _mm_packus_epi16(a.c, b.c)});
    }
    // One 4-byte group gives two pixels: s[0] and s[2] are their Y values, s[1] the shared U and
    // s[3] the shared V.
    for (; x + 1 < w; x += 2) {
        const u8* s = src + 2 * ptrdiff_t(x);
        kExactRounded(s[0], s[1], s[3], d.pixel(x));
        kExactRounded(s[2], s[1], s[3], d.pixel(x + 1));
    }
    // At w = 17, x is 16 and s points at byte 32, so s[-1] is byte 31, the V of pixels 14 and 15.
    // This needs a pair before it, so the kernel must not be called with w = 1; the driver handles
    // that width itself.
    if (x < w) {  // the odd last pixel: its Y and U bytes and the V byte of the pair before
        const u8* s = src + 2 * ptrdiff_t(x);
        kExactRounded(s[0], s[1], s[-1], d.pixel(x));
    }
}

KVR_IMPL void q4_innerYUV422ToRGB_8u_P3R(const u8* y, const u8* u, const u8* v, u8* r, u8* g, u8* b, int w) {
    // The even remainder and the odd last pixel use different forms here: kExactTrunc for pairs
    // and q13_scalar for the single pixel. The packed variant below uses kExactTrunc for both.
    row422_planes(y, u, v, PlanarDst{r, g, b}, w, kExactTrunc, q13_scalar);
}

KVR_IMPL void q4_innerYUV422ToRGB_8u_P3C3R(const u8* y, const u8* u, const u8* v, u8* dst, int w) {
    row422_planes(y, u, v, PackedDst<RGB3>{dst}, w, kExactTrunc, kExactTrunc);
}

KVR_IMPL void q4_innerYUV422ToRGB_8u_P3AC4R(const u8* y, const u8* u, const u8* v, u8* dst, int w) {
    const PackedDst<RGBA4> d{dst, 0};
    int x = 0;
    // Eight pixels take 8 luma bytes but only 4 chroma bytes from each plane, starting at x / 2.
    for (; x < (w & ~7); x += 8) d.store8(x, sixteenth_pairs8(loadl(y + x), load4(u + x / 2), load4(v + x / 2)));
    // After the loop fewer than 8 pixels remain, so this step runs at most once. For w = 15 it
    // converts pixels 8..11 and leaves 12..14 to the scalar loop.
    if (w & 4) {
        store_rgb0_x4(d.pixel(x), sixteenth_pairs8(load4(y + x), load2(u + x / 2), load2(v + x / 2)));
        x += 4;
    }
    for (; x < w; ++x) {
        // x / 2 also covers an odd width: with w = 15 pixels 12 and 13 share sample 6 and pixel 14
        // takes sample 7, the last of the 8 in the row.
        kExactTrunc(y[x], u[x / 2], v[x / 2], d.pixel(x));
        d.finish(x);
    }
}

// ---------------------------------------------------------------------------
// Drivers.

KVR_IMPL void q4_myYUVToRGB_8u_C3R(const u8* src, int srcStep, u8* dst, int dstStep, ImageSize roi) {
    // The row cursors are passed in the order of the kernel's pointer parameters, with the width
    // last in the kernel. Since they are all byte pointers, swapping two cursors of one constness
    // would still compile.
    drive(roi.height, q4_innerYUVToRGB_8u_C3R, roi.width, rows(src, srcStep), rows(dst, dstStep));
}
KVR_IMPL void q4_myYUVToRGB_8u_AC4R(const u8* src, int srcStep, u8* dst, int dstStep, ImageSize roi) {
    drive(roi.height, q4_innerYUVToRGB_8u_AC4R, roi.width, rows(src, srcStep), rows(dst, dstStep));
}
KVR_IMPL void q4_myYUVToRGB_8u_P3C3R(const u8* const src[3], int srcStep, u8* dst, int dstStep, ImageSize roi) {
    // One source step serves all three planes, which suits 4:4:4 because the planes are equally
    // wide.
    drive(roi.height, q4_innerYUVToRGB_8u_P3C3R, roi.width, rows(src[0], srcStep), rows(src[1], srcStep),
          rows(src[2], srcStep), rows(dst, dstStep));
}
KVR_IMPL void q4_myYUVToRGB_8u_P3R(const u8* const src[3], int srcStep, u8* const dst[3], int dstStep, ImageSize roi) {
    drive(roi.height, q4_innerYUVToRGB_8u_P3R, roi.width, rows(src[0], srcStep), rows(src[1], srcStep),
          rows(src[2], srcStep), rows(dst[0], dstStep), rows(dst[1], dstStep), rows(dst[2], dstStep));
}

KVR_IMPL void q4_myYUV420ToRGB_8u_P3R(const u8* const src[3], const ptrdiff_t ss[3], u8* const dst[3],
                                      ptrdiff_t dstStep, ImageSize roi) {
    // Each call writes two rows per plane, so the destination cursors move by 2 * dstStep while
    // the lambda hands the plain dstStep to the kernel for the lower row. Luma uses pairs because
    // the kernel takes both of its row pointers.
    drive(
        roi.height / 2,
        [&](const u8* y0, const u8* y1, const u8* u, const u8* v, u8* r, u8* g, u8* b, int n) {
            q4_innerYUV420ToRGB_8u_P3R(y0, y1, u, v, r, g, b, dstStep, n);
        },
        roi.width / 2, pairs(src[0], ss[0]), rows(src[1], ss[1]), rows(src[2], ss[2]), rows(dst[0], 2 * dstStep),
        rows(dst[1], 2 * dstStep), rows(dst[2], 2 * dstStep));
}

KVR_IMPL void q4_myYUV420ToRGB_8u_P3C3R(const u8* const src[3], const ptrdiff_t ss[3], u8* dst, ptrdiff_t dstStep,
                                        ImageSize roi) {
    // Every row is 16-byte aligned only if the first address and the step both are, so one test
    // before the walk answers for the whole image.
    const int al = aligned16(dst) && aligned16(dstStep);
    drive(
        roi.height / 2,
        [&](const u8* y0, const u8* y1, const u8* u, const u8* v, u8* d0, u8* d1, int n) {
            q4_inner_H6_YUV420ToRGB_8u_P3C3R(y0, y1, u, v, d0, d1, n, al);
        },
        roi.width / 2, pairs(src[0], ss[0]), rows(src[1], ss[1]), rows(src[2], ss[2]), pairs(dst, dstStep));
}

KVR_IMPL void q4_myYUV422ToRGB_8u_C2C3R(const u8* src, int srcStep, u8* dst, int dstStep, ImageSize roi) {
    // This case must come before the general walk: the kernel's odd-pixel step takes V from the
    // byte before the pixel, which for a one-pixel row lies outside the row.
    if (roi.width == 1) {
        // One pixel per row: its Y byte, and its U byte standing for both U and V,
        // so that G takes the sum of the two green weights. Truncated.
        drive(
            roi.height, [](const u8* s, u8* d, int) { kExactTrunc(s[0], s[1], s[1], d); }, 1, rows(src, srcStep),
            rows(dst, dstStep));
        return;
    }
    drive(roi.height, q4_innerYUV422ToRGB_8u_C2C3R, roi.width, rows(src, srcStep), rows(dst, dstStep));
}

KVR_IMPL void q4_myYUV422ToRGB_8u_P3R(const u8* const src[3], const ptrdiff_t ss[3], u8* const dst[3],
                                      ptrdiff_t dstStep, ImageSize roi) {
    // At 4:2:2 chroma is halved only across, so the chroma cursors move one row for each luma row,
    // and the full width goes to the kernel, which finds the samples itself.
    drive(roi.height, q4_innerYUV422ToRGB_8u_P3R, roi.width, rows(src[0], ss[0]), rows(src[1], ss[1]),
          rows(src[2], ss[2]), rows(dst[0], dstStep), rows(dst[1], dstStep), rows(dst[2], dstStep));
}
KVR_IMPL void q4_myYUV422ToRGB_8u_P3C3R(const u8* const src[3], const ptrdiff_t ss[3], u8* dst, ptrdiff_t dstStep,
                                        ImageSize roi) {
    drive(roi.height, q4_innerYUV422ToRGB_8u_P3C3R, roi.width, rows(src[0], ss[0]), rows(src[1], ss[1]),
          rows(src[2], ss[2]), rows(dst, dstStep));
}
KVR_IMPL void q4_myYUV422ToRGB_8u_P3AC4R(const u8* const src[3], const ptrdiff_t ss[3], u8* dst, ptrdiff_t dstStep,
                                         ImageSize roi) {
    drive(roi.height, q4_innerYUV422ToRGB_8u_P3AC4R, roi.width, rows(src[0], ss[0]), rows(src[1], ss[1]),
          rows(src[2], ss[2]), rows(dst, dstStep));
}

// One run over a contiguous image of n pixels (the caller has checked
// one_run_422): the first n & ~7 pixels, then the last n & 7.
KVR_IMPL void q4_myYUV422ToRGB_8u_P3(const u8* const src[3], u8* const dst[3], int n) {
    // one_run_422 requires an even width, so n is even and both parts hold whole chroma pairs. For
    // n = 300, m is 296 and the last 4 pixels start at luma 296 and chroma 148. The kernel's
    // odd-pixel step is therefore never reached from here.
    const int m = n & ~7;
    q4_innerYUV422ToRGB_8u_P3R(src[0], src[1], src[2], dst[0], dst[1], dst[2], m);
    if (n & 7)
        q4_innerYUV422ToRGB_8u_P3R(src[0] + m, src[1] + m / 2, src[2] + m / 2, dst[0] + m, dst[1] + m, dst[2] + m,
                                   n & 7);
}
KVR_IMPL void q4_myYUV422ToRGB_8u_P3C3(const u8* const src[3], u8* dst, int n) {
    const int m = n & ~7;
    q4_innerYUV422ToRGB_8u_P3C3R(src[0], src[1], src[2], dst, m);
    // Luma moves on by m, chroma by m / 2 and the packed destination by 3 * m bytes. That product
    // is taken in 64 bits because n may come close to INT32_MAX, where 3 * m no longer fits an
    // int.
    if (n & 7) q4_innerYUV422ToRGB_8u_P3C3R(src[0] + m, src[1] + m / 2, src[2] + m / 2, dst + 3 * ptrdiff_t(m), n & 7);
}

// ---------------------------------------------------------------------------
// Implementations.

KVR_IMPL Status q4_kvriYUVToRGB_8u_C3R(const u8* src, int srcStep, u8* dst, int dstStep, ImageSize roi) {
    // The walk is a template argument and runs only after the check has passed, so a failed check
    // returns its status with no pixel written.
    return checked_walk<q4_myYUVToRGB_8u_C3R>(src, srcStep, dst, dstStep, roi);
}

KVR_IMPL Status q4_kvriYUVToRGB_8u_AC4R(const u8* src, int srcStep, u8* dst, int dstStep, ImageSize roi) {
    return checked_walk<q4_myYUVToRGB_8u_AC4R>(src, srcStep, dst, dstStep, roi);
}

KVR_IMPL Status q4_kvriYUVToRGB_8u_C3C4R(const u8* src, int srcStep, u8* dst, int dstStep, ImageSize roi, u8 alpha) {
    // The check is written out here because the walk takes an extra alpha argument that
    // checked_walk has no way to pass on.
    if (const Status st = check(kPtrsSizePlanes, roi, {src, dst})) return st;
    q4_ownYUVToRGB_8u_C3C4R(src, srcStep, dst, dstStep, roi, alpha);
    return StatusOk;
}

KVR_IMPL Status q4_kvriYUVToRGB_8u_P3C3R(const u8* const src[3], int srcStep, u8* dst, int dstStep, ImageSize roi) {
    // The plane list lets the check look at the three pointers inside src as well as at src
    // itself, before the walk reads them.
    return checked_walk<q4_myYUVToRGB_8u_P3C3R>(src, srcStep, dst, dstStep, roi, {planes(src, 3)});
}

KVR_IMPL Status q4_kvriYUVToRGB_8u_P3R(const u8* const src[3], int srcStep, u8* const dst[3], int dstStep,
                                       ImageSize roi) {
    return checked_walk<q4_myYUVToRGB_8u_P3R>(src, srcStep, dst, dstStep, roi, {planes(src, 3), planes(dst, 3)});
}

KVR_IMPL Status q4_kvriYUV420ToRGB_8u_P3R(const u8* const src[3], const int srcSteps[3], u8* const dst[3], int dstStep,
                                          ImageSize roi) {
    // odd420_status supplies the result after the walk because an odd size is not fully converted:
    // for 7x5 only 6x4 pixels are written.
    return checked_walk_from_planes<q4_myYUV420ToRGB_8u_P3R, odd420_status>(src, srcSteps, dst, dstStep, roi,
                                                                            {planes(src, 3), planes(dst, 3)});
}

KVR_IMPL Status q4_kvriYUV420ToRGB_8u_P3(const u8* const src[3], u8* const dst[3], ImageSize roi) {
    // The contiguous chroma step is w / 2 rounded down, so width 7 gives 3 bytes per chroma row,
    // whereas the 4:2:2 calls round up to 4. The derived array is a temporary, but it lives until
    // the end of this full expression and so outlasts the walk.
    return checked_walk<q4_myYUV420ToRGB_8u_P3R, odd420_status>(src, derived(roi.width, roi.width / 2).s, dst,
                                                                roi.width, roi, {planes(src, 3), planes(dst, 3)});
}

KVR_IMPL Status q4_kvriYUV420ToRGB_8u_P3C3R(const u8* const src[3], const int srcSteps[3], u8* dst, int dstStep,
                                            ImageSize roi) {
    return checked_walk_from_planes<q4_myYUV420ToRGB_8u_P3C3R, odd420_status>(src, srcSteps, dst, dstStep, roi,
                                                                              {planes(src, 3)});
}

KVR_IMPL Status q4_kvriYUV420ToRGB_8u_P3C3(const u8* const src[3], u8* dst, ImageSize roi) {
    // The packed row length is computed in 64 bits, and the walk takes a ptrdiff_t step, so a very
    // large width does not overflow the product.
    return checked_walk<q4_myYUV420ToRGB_8u_P3C3R, odd420_status>(src, derived(roi.width, roi.width / 2).s, dst,
                                                                  3 * ptrdiff_t(roi.width), roi, {planes(src, 3)});
}

KVR_IMPL Status q4_kvriYUV420ToBGR_8u_P3C3R(const u8* const src[3], const int srcSteps[3], u8* dst, int dstStep,
                                            ImageSize roi) {
    // The rule passed here is kPtrsSizePlanes2x2, where the other 4:2:0 calls pass
    // kPtrsSizePlanes, so this body cannot simply be swapped for checked_walk_from_planes.
    if (const Status st = check(kPtrsSizePlanes2x2, roi, {src, dst}, {planes(src, 3)}, {srcSteps})) return st;
    q4_ownYUV420ToBGR_8u_P3C3R(src, srcSteps, dst, dstStep, roi);
    return odd420_status(roi);
}

KVR_IMPL Status q4_kvriYUV420ToRGB_8u_P3AC4R(const u8* const src[3], const int srcSteps[3], u8* dst, int dstStep,
                                             ImageSize roi) {
    if (const Status st = check(kPtrsSizePlanes, roi, {src, dst}, {planes(src, 3)}, {srcSteps})) return st;
    // The kernel goes to drive directly because pairs supplies both destination rows; no step has
    // to be captured, unlike in the planar 4:2:0 walk.
    drive(roi.height / 2, q4_innerYUV420ToRGB_8u_P3AC4R, roi.width / 2, pairs(src[0], srcSteps[0]),
          rows(src[1], srcSteps[1]), rows(src[2], srcSteps[2]), pairs(dst, dstStep));
    return odd420_status(roi);
}

KVR_IMPL Status q4_kvriYUV422ToRGB_8u_C2C3R(const u8* src, int srcStep, u8* dst, int dstStep, ImageSize roi) {
    return checked_walk<q4_myYUV422ToRGB_8u_C2C3R>(src, srcStep, dst, dstStep, roi);
}

KVR_IMPL Status q4_kvriYUV422ToRGB_8u_P3R(const u8* const src[3], const int srcSteps[3], u8* const dst[3], int dstStep,
                                          ImageSize roi) {
    // The 4:2:2 walks cover every row and also an odd last column, so converted_all can report
    // success for any size that passed the check.
    return checked_walk_from_planes<q4_myYUV422ToRGB_8u_P3R, converted_all>(src, srcSteps, dst, dstStep, roi,
                                                                            {planes(src, 3), planes(dst, 3)});
}

KVR_IMPL Status q4_kvriYUV422ToRGB_8u_P3(const u8* const src[3], u8* const dst[3], ImageSize roi) {
    if (const Status st = check(kPtrsSizePlanes, roi, {src, dst}, {planes(src, 3), planes(dst, 3)})) return st;
    // The int product is within range because one_run_422 has already compared it with INT32_MAX
    // in 64 bits. A 64x4 image (256 pixels) runs as one row, a 16x15 one (240) row by row. One run
    // also lets vector blocks cross row ends: at 20x16 all 320 pixels take the vector form, while
    // row by row columns 16..19 would use the scalar one.
    if (one_run_422(roi)) {
        q4_myYUV422ToRGB_8u_P3(src, dst, roi.width * roi.height);
    } else {
        // Odd widths always come here, since their rows end in half a chroma pair. Width 5 has 3
        // chroma samples per row, so the next chroma row starts 3 bytes on, not where one
        // continuous run would look for it.
        q4_myYUV422ToRGB_8u_P3R(src, derived(roi.width, chroma422(roi.width)).s, dst, roi.width, roi);
    }
    return StatusOk;
}

KVR_IMPL Status q4_kvriYUV422ToRGB_8u_P3C3R(const u8* const src[3], const int srcSteps[3], u8* dst, int dstStep,
                                            ImageSize roi) {
    return checked_walk_from_planes<q4_myYUV422ToRGB_8u_P3C3R, converted_all>(src, srcSteps, dst, dstStep, roi,
                                                                              {planes(src, 3)});
}

KVR_IMPL Status q4_kvriYUV422ToRGB_8u_P3C3(const u8* const src[3], u8* dst, ImageSize roi) {
    if (const Status st = check(kPtrsSizePlanes, roi, {src, dst}, {planes(src, 3)})) return st;
    if (one_run_422(roi)) {
        q4_myYUV422ToRGB_8u_P3C3(src, dst, roi.width * roi.height);
    } else {
        // The source steps match the planar case, but the destination is one packed image, so its
        // row is 3 bytes per pixel.
        q4_myYUV422ToRGB_8u_P3C3R(src, derived(roi.width, chroma422(roi.width)).s, dst, 3 * ptrdiff_t(roi.width), roi);
    }
    return StatusOk;
}

KVR_IMPL Status q4_kvriYUV422ToRGB_8u_P3AC4R(const u8* const src[3], const int srcSteps[3], u8* dst, int dstStep,
                                             ImageSize roi) {
    return checked_walk_from_planes<q4_myYUV422ToRGB_8u_P3AC4R, converted_all>(src, srcSteps, dst, dstStep, roi,
                                                                               {planes(src, 3)});
}
