// Field-aware (interlaced) 4:2:2 <-> 4:2:0 conversions. The even rows (top
// field) and the odd rows (bottom field) are re-sampled separately with fixed
// vertical weights; luma is copied; horizontal chroma sampling is unchanged.
#include "chroma/interlace_api.h"
#include "chroma/interlace_simd.h"
#include "frame/checks.h"
#include "frame/primitives.h"

#include <kvrcc.h>

namespace {

using namespace kvr;
using ci::Blend;

// 4:2:2 -> 4:2:0 inside a field, in quarters: the top field weights its rows
// (3, 1), the bottom field (1, 3).
using Q31 = Blend<3, 1, 2>;
using Q13 = Blend<1, 3, 2>;
// 4:2:0 -> 4:2:2 inside a field, in eighths: top field (5, 3) then (1, 7),
// bottom field (7, 1) then (3, 5).
using E53 = Blend<5, 3, 3>;
using E17 = Blend<1, 7, 3>;
using E71 = Blend<7, 1, 3>;
using E35 = Blend<3, 5, 3>;

// The first row unchanged (the repeated first and last rows of each field).
struct Same {
    static u8 one(int a, int) { return u8(a); }
    static __m128i v(__m128i a, __m128i) { return a; }
};

// Working size: width rounded down to even, height to a multiple of 4.
ImageSize working(ImageSize r) { return {r.width & ~1, r.height & ~3}; }

// 16 packed Cb, Y0, Cr, Y1 pixels: 16 luma bytes, and 8 Cb then 8 Cr bytes.
inline void split_cbycr(const u8* p, __m128i& y, __m128i& c) {
    const __m128i m = _mm_setr_epi8(1, 3, 5, 7, 9, 11, 13, 15, 0, 4, 8, 12, 2, 6, 10, 14);
    const __m128i s0 = _mm_shuffle_epi8(loadu(p), m);
    const __m128i s1 = _mm_shuffle_epi8(loadu(p + 16), m);
    y = _mm_unpacklo_epi64(s0, s1);
    c = _mm_unpackhi_epi32(s0, s1);
}

// One packed output row of W pixels: Cb, Y0, Cr, Y1 from luma row y and the
// chroma of rows (cb0, cb1) and (cr0, cr1) blended by B.
template <class B>
void pack_cbycr_row(const u8* y, const u8* cb0, const u8* cb1, const u8* cr0, const u8* cr1, u8* d, int W) {
    int x = 0;
    for (; x + 32 <= W; x += 32) {
        const int j = x / 2;
        const __m128i cb = B::v(loadu(cb0 + j), loadu(cb1 + j));
        const __m128i cr = B::v(loadu(cr0 + j), loadu(cr1 + j));
        const __m128i c0 = _mm_unpacklo_epi8(cb, cr), c1 = _mm_unpackhi_epi8(cb, cr);
        const __m128i y0 = loadu(y + x), y1 = loadu(y + x + 16);
        u8* o = d + 2 * x;
        storeu(o, _mm_unpacklo_epi8(c0, y0));
        storeu(o + 16, _mm_unpackhi_epi8(c0, y0));
        storeu(o + 32, _mm_unpacklo_epi8(c1, y1));
        storeu(o + 48, _mm_unpackhi_epi8(c1, y1));
    }
    if (x + 16 <= W) {
        const int j = x / 2;
        const __m128i c = _mm_unpacklo_epi8(B::v(loadl(cb0 + j), loadl(cb1 + j)), B::v(loadl(cr0 + j), loadl(cr1 + j)));
        const __m128i y0 = loadu(y + x);
        storeu(d + 2 * x, _mm_unpacklo_epi8(c, y0));
        storeu(d + 2 * x + 16, _mm_unpackhi_epi8(c, y0));
        x += 16;
    }
    for (; x < W; x += 2) {
        const int j = x / 2;
        u8* o = d + 2 * x;
        o[0] = B::one(cb0[j], cb1[j]);
        o[1] = y[x];
        o[2] = B::one(cr0[j], cr1[j]);
        o[3] = y[x + 1];
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// Kernels

namespace {

// Two packed rows a and b of one field: their luma to rows ya and yb, their chroma
// blended by B to rows cb and cr.
template <class B>
void field_rows_cbycr(const u8* a, const u8* b, u8* ya, u8* yb, u8* cb, u8* cr, int W) {
    int x = 0;
    for (; x + 16 <= W; x += 16) {
        __m128i y0, y1, c0, c1;
        split_cbycr(a + 2 * x, y0, c0);
        split_cbycr(b + 2 * x, y1, c1);
        storeu(ya + x, y0);
        storeu(yb + x, y1);
        const __m128i c = B::v(c0, c1);
        storel(cb + x / 2, c);
        storel(cr + x / 2, _mm_srli_si128(c, 8));
    }
    for (; x < W; x += 2) {
        const u8* p = a + 2 * x;
        const u8* q = b + 2 * x;
        ya[x] = p[1];
        ya[x + 1] = p[3];
        yb[x] = q[1];
        yb[x + 1] = q[3];
        cb[x / 2] = B::one(p[0], q[0]);
        cr[x / 2] = B::one(p[2], q[2]);
    }
}

// The four interpolated rows between two rows of each field: from top-field rows
// a0, a1 and bottom-field rows b0, b1 the rows (5,3), (7,1), (1,7), (3,5) to o[0..3].
void field_rows_420_to_422(const u8* a0, const u8* b0, const u8* a1, const u8* b1, u8* const o[4], int n) {
    int i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m128i va0 = loadu(a0 + i), va1 = loadu(a1 + i), vb0 = loadu(b0 + i), vb1 = loadu(b1 + i);
        storeu(o[0] + i, E53::v(va0, va1));
        storeu(o[1] + i, E71::v(vb0, vb1));
        storeu(o[2] + i, E17::v(va0, va1));
        storeu(o[3] + i, E35::v(vb0, vb1));
    }
    for (; i < n; ++i) {
        o[0][i] = E53::one(a0[i], a1[i]);
        o[1][i] = E71::one(b0[i], b1[i]);
        o[2][i] = E17::one(a0[i], a1[i]);
        o[3][i] = E35::one(b0[i], b1[i]);
    }
}

}  // namespace

// Packed Cb, Y0, Cr, Y1 4:2:2 to planar 4:2:0, four rows at a time: rows 4k and
// 4k+2 give top-field chroma row 2k, rows 4k+1 and 4k+3 bottom-field row 2k+1.
KVR_IMPL void q4_ownCbYCr422ToYCbCr420_Interlace_C2P3R(const u8* pSrc, int srcStep, u8* const pDst[3],
                                                       const int dstStep[3], int W, int H) {
    const cc::Dst d = planar_side(pDst, dstStep);
    drive(
        H / 4,
        [](const u8* s0, const u8* s1, const u8* s2, const u8* s3, u8* y0, u8* y1, u8* y2, u8* y3, u8* cb0, u8* cb1,
           u8* cr0, u8* cr1, int w) {
            field_rows_cbycr<Q31>(s0, s2, y0, y2, cb0, cr0, w);
            field_rows_cbycr<Q13>(s1, s3, y1, y3, cb1, cr1, w);
        },
        W, groups<4>(pSrc, srcStep), groups<4>(d.p[0], d.s[0]), d.pairs_of(1), d.pairs_of(2));
}

// Planar 4:2:2 to planar 4:2:0: luma copied, then the Cb plane, then the Cr plane.
KVR_IMPL void q4_ownYCbCr422To420_Interlace_P3R(const u8* const pSrc[3], const int srcStep[3], u8* const pDst[3],
                                                const int dstStep[3], int W, int H) {
    q4_kvriCopy_8u_C1R(pSrc[0], srcStep[0], pDst[0], dstStep[0], ImageSize{W, H});
    const cc::Src s = planar_side(pSrc, srcStep);
    const cc::Dst d = planar_side(pDst, dstStep);
    for (int pl = 1; pl <= 2; ++pl)
        drive(
            H / 4,
            [](const u8* s0, const u8* s1, const u8* s2, const u8* s3, u8* top, u8* bottom, int n) {
                ci::blend_row<Q31>(s0, s2, top, n);
                ci::blend_row<Q13>(s1, s3, bottom, n);
            },
            W / 2, groups<4>(s.p[pl], s.s[pl]), d.pairs_of(pl));
}

// Planar 4:2:0 to planar 4:2:2: luma copied, then the Cb plane, then the Cr plane.
KVR_IMPL void q4_ownYCbCr420To422_Interlace_P3R(const u8* const pSrc[3], const int srcStep[3], u8* const pDst[3],
                                                const int dstStep[3], int W, int H) {
    q4_kvriCopy_8u_C1R(pSrc[0], srcStep[0], pDst[0], dstStep[0], ImageSize{W, H});
    const cc::Src s = planar_side(pSrc, srcStep);
    const cc::Dst d = planar_side(pDst, dstStep);
    const int n = W / 2;
    for (int pl = 1; pl <= 2; ++pl) {
        // The first and the last row of each field are repeated.
        q4_kvriCopy_8u_C1R(s.p[pl], srcStep[pl], d.p[pl], dstStep[pl], ImageSize{n, 2});
        q4_kvriCopy_8u_C1R(s.row(pl, H / 2 - 2), srcStep[pl], d.row(pl, H - 2), dstStep[pl], ImageSize{n, 2});
        // Rows 2t..2t+3 of the source give rows 4t+2..4t+5.
        drive(
            H / 4 - 1,
            [](const u8* s0, const u8* s1, const u8* s2, const u8* s3, u8* o0, u8* o1, u8* o2, u8* o3, int w) {
                u8* o[4] = {o0, o1, o2, o3};
                field_rows_420_to_422(s0, s1, s2, s3, o, w);
            },
            n, groups<4, 2>(s.p[pl], s.s[pl]), groups<4>(d.row(pl, 2), d.s[pl]));
    }
}

// Planar 4:2:0 to packed Cb, Y0, Cr, Y1 4:2:2, row by row.
KVR_IMPL void q4_ownYCbCr420ToCbYCr422_Interlace_P3C2R(const u8* const pSrc[3], const int srcStep[3], u8* pDst,
                                                       int dstStep, int W, int H) {
    const cc::Src s = planar_side(pSrc, srcStep);
    auto out = [&](int r) { return row_at(pDst, dstStep, r); };
    auto copy_row = [&](int r, int k) {
        pack_cbycr_row<Same>(s.row(0, r), s.row(1, k), s.row(1, k), s.row(2, k), s.row(2, k), out(r), W);
    };
    copy_row(0, 0);
    copy_row(1, 1);
    // Luma rows 4t+2..4t+5 with chroma rows 2t..2t+3 (a, c, b, e): each field's
    // rows between its chroma rows a and b (c and e).
    drive(
        H / 4 - 1,
        [](const u8* y0, const u8* y1, const u8* y2, const u8* y3, const u8* cba, const u8* cbc, const u8* cbb,
           const u8* cbe, const u8* cra, const u8* crc, const u8* crb, const u8* cre, u8* o0, u8* o1, u8* o2, u8* o3,
           int w) {
            pack_cbycr_row<E53>(y0, cba, cbb, cra, crb, o0, w);
            pack_cbycr_row<E71>(y1, cbc, cbe, crc, cre, o1, w);
            pack_cbycr_row<E17>(y2, cba, cbb, cra, crb, o2, w);
            pack_cbycr_row<E35>(y3, cbc, cbe, crc, cre, o3, w);
        },
        W, groups<4>(s.row(0, 2), s.s[0]), groups<4, 2>(s.p[1], s.s[1]), groups<4, 2>(s.p[2], s.s[2]),
        groups<4>(out(2), ptrdiff_t(dstStep)));
    copy_row(H - 2, H / 2 - 2);
    copy_row(H - 1, H / 2 - 1);
}

// ---------------------------------------------------------------------------
// Drivers: the working size to the kernel.

KVR_IMPL void q4_myCbYCr422ToYCbCr420_Interlace_C2P3R(const u8* pSrc, int srcStep, u8* const pDst[3],
                                                      const int dstStep[3], ImageSize roi) {
    const ImageSize w = working(roi);
    q4_ownCbYCr422ToYCbCr420_Interlace_C2P3R(pSrc, srcStep, pDst, dstStep, w.width, w.height);
}
KVR_IMPL void q4_myYCbCr422To420_Interlace_P3R(const u8* const pSrc[3], const int srcStep[3], u8* const pDst[3],
                                               const int dstStep[3], ImageSize roi) {
    const ImageSize w = working(roi);
    q4_ownYCbCr422To420_Interlace_P3R(pSrc, srcStep, pDst, dstStep, w.width, w.height);
}
KVR_IMPL void q4_myYCbCr420To422_Interlace_P3R(const u8* const pSrc[3], const int srcStep[3], u8* const pDst[3],
                                               const int dstStep[3], ImageSize roi) {
    const ImageSize w = working(roi);
    q4_ownYCbCr420To422_Interlace_P3R(pSrc, srcStep, pDst, dstStep, w.width, w.height);
}
KVR_IMPL void q4_myYCbCr420ToCbYCr422_Interlace_P3C2R(const u8* const pSrc[3], const int srcStep[3], u8* pDst,
                                                      int dstStep, ImageSize roi) {
    const ImageSize w = working(roi);
    q4_ownYCbCr420ToCbYCr422_Interlace_P3C2R(pSrc, srcStep, pDst, dstStep, w.width, w.height);
}

// ---------------------------------------------------------------------------
// Implementations: pointers (source side, destination side, source planes,
// destination planes), then the size; after the conversion, WarningOddSize when
// the caller's size was not whole blocks.

KVR_IMPL Status q4_kvriCbYCr422ToYCbCr420_Interlace_8u_C2P3R(const u8* pSrc, int srcStep, u8* const pDst[3],
                                                             const int dstStep[3], ImageSize roi) {
    if (Status st = check(kPtrsPlanesSize2x4, roi, {pSrc, pDst, dstStep}, {planes(pDst, 3)})) return st;
    q4_myCbYCr422ToYCbCr420_Interlace_C2P3R(pSrc, srcStep, pDst, dstStep, roi);
    return odd_interlaced_status(roi);
}

namespace {
// Planar to planar, in either direction.
template <void (*Walk)(const u8* const*, const int*, u8* const*, const int*, ImageSize)>
Status planar_to_planar(const u8* const pSrc[3], const int srcStep[3], u8* const pDst[3], const int dstStep[3],
                        ImageSize roi) {
    if (Status st = check(kPtrsPlanesSize2x4, roi, {pSrc, srcStep, pDst, dstStep}, {planes(pSrc, 3), planes(pDst, 3)}))
        return st;
    Walk(pSrc, srcStep, pDst, dstStep, roi);
    return odd_interlaced_status(roi);
}
}  // namespace

KVR_IMPL Status q4_kvriYCbCr422To420_Interlace_8u_P3R(const u8* const pSrc[3], const int srcStep[3], u8* const pDst[3],
                                                      const int dstStep[3], ImageSize roi) {
    return planar_to_planar<q4_myYCbCr422To420_Interlace_P3R>(pSrc, srcStep, pDst, dstStep, roi);
}
KVR_IMPL Status q4_kvriYCbCr420To422_Interlace_8u_P3R(const u8* const pSrc[3], const int srcStep[3], u8* const pDst[3],
                                                      const int dstStep[3], ImageSize roi) {
    return planar_to_planar<q4_myYCbCr420To422_Interlace_P3R>(pSrc, srcStep, pDst, dstStep, roi);
}

KVR_IMPL Status q4_kvriYCbCr420ToCbYCr422_Interlace_8u_P3C2R(const u8* const pSrc[3], const int srcStep[3], u8* pDst,
                                                             int dstStep, ImageSize roi) {
    if (Status st = check(kPtrsPlanesSize2x4, roi, {pSrc, srcStep, pDst}, {planes(pSrc, 3)})) return st;
    q4_myYCbCr420ToCbYCr422_Interlace_P3C2R(pSrc, srcStep, pDst, dstStep, roi);
    return odd_interlaced_status(roi);
}
