// Deinterlacing conversions of semi-planar 4:2:0 (luma plane, interleaved Cb,Cr
// plane) to packed Y0, Cb, Y1, Cr 4:2:2 and to planar 4:2:0.
//
// Luma is filtered vertically 1, 2, 1; the first and last rows of the frame take
// the filter with their missing neighbour replaced by the row itself (3, 1 and
// 1, 3). Each chroma row is the mean of two neighbouring source chroma rows, the
// last one repeating the mean before it. Wide column blocks use rounding-up pair
// averages instead ("averaging forms"), the rest of each row the exact filters;
// which columns of which rows take which form is fixed per kernel below.
//
// A frame may come as slices (top, middles, bottom): every call filters the rows
// it can and finishes the two luma rows (one chroma row) the call before it had
// to leave open, reading the rows around the slice from the caller's frame.
#include "chroma/interlace_api.h"
#include "chroma/interlace_simd.h"
#include "frame/checks.h"
#include "frame/drivers.h"

#include <kvrcc.h>

namespace {

using namespace kvr;

// Averaging forms of an inner luma row u, m, d (above, itself, below).
enum class Form { TwoSided, Centre };

template <Form F>
inline __m128i luma_avg(__m128i u, __m128i m, __m128i d) {
    if constexpr (F == Form::TwoSided) return ci::avg_up_v(ci::avg_up_v(u, m), ci::avg_up_v(m, d));
    else return ci::avg_up_v(m, ci::avg_up_v(u, d));
}

// One luma row of W pixels: pixels below vlim (a multiple of 16) by the averaging
// form F, the rest by the exact filter. A first row passes u == m, a last row
// m == d: both forms then reduce to the first- and last-row forms.
template <Form F>
void luma_row(const u8* u, const u8* m, const u8* d, u8* o, int vlim, int W) {
    int x = 0;
    for (; x + 16 <= vlim; x += 16) storeu(o + x, luma_avg<F>(loadu(u + x), loadu(m + x), loadu(d + x)));
    for (; x + 16 <= W; x += 16) storeu(o + x, ci::f121_v(loadu(u + x), loadu(m + x), loadu(d + x)));
    for (; x < W; ++x) o[x] = ci::f121(u[x], m[x], d[x]);
}

// One planar chroma row of n pairs: the mean of interleaved rows a and b, first
// bytes to p1, second bytes to p2. Pairs below vlim (a multiple of 16) round up.
void chroma_row(const u8* a, const u8* b, u8* p1, u8* p2, int vlim, int n) {
    int j = 0;
    for (; j + 16 <= vlim; j += 16)
        ci::split_pairs(ci::avg_up_v(loadu(a + 2 * j), loadu(b + 2 * j)),
                        ci::avg_up_v(loadu(a + 2 * j + 16), loadu(b + 2 * j + 16)), p1 + j, p2 + j);
    for (; j + 16 <= n; j += 16)
        ci::split_pairs(ci::avg_down_v(loadu(a + 2 * j), loadu(b + 2 * j)),
                        ci::avg_down_v(loadu(a + 2 * j + 16), loadu(b + 2 * j + 16)), p1 + j, p2 + j);
    for (; j < n; ++j) {
        p1[j] = ci::avg_down(a[2 * j], b[2 * j]);
        p2[j] = ci::avg_down(a[2 * j + 1], b[2 * j + 1]);
    }
}

// One packed row of W pixels, Y0, Cb, Y1, Cr: luma from rows u, m, d and chroma
// the mean of interleaved rows a and b. Pixels below vlim (a multiple of 8) take
// the two-sided averaging form and the rounding-up chroma mean.
void packed_row(const u8* u, const u8* m, const u8* d, const u8* a, const u8* b, u8* o, int vlim, int W) {
    constexpr Form F = Form::TwoSided;
    int x = 0;
    for (; x + 16 <= vlim; x += 16) {
        const __m128i y = luma_avg<F>(loadu(u + x), loadu(m + x), loadu(d + x));
        const __m128i c = ci::avg_up_v(loadu(a + x), loadu(b + x));
        storeu(o + 2 * x, _mm_unpacklo_epi8(y, c));
        storeu(o + 2 * x + 16, _mm_unpackhi_epi8(y, c));
    }
    if (x + 8 <= vlim) {
        const __m128i y = luma_avg<F>(loadl(u + x), loadl(m + x), loadl(d + x));
        storeu(o + 2 * x, _mm_unpacklo_epi8(y, ci::avg_up_v(loadl(a + x), loadl(b + x))));
        x += 8;
    }
    for (; x + 16 <= W; x += 16) {
        const __m128i y = ci::f121_v(loadu(u + x), loadu(m + x), loadu(d + x));
        const __m128i c = ci::avg_down_v(loadu(a + x), loadu(b + x));
        storeu(o + 2 * x, _mm_unpacklo_epi8(y, c));
        storeu(o + 2 * x + 16, _mm_unpackhi_epi8(y, c));
    }
    for (; x < W; x += 2) {
        u8* p = o + 2 * x;
        p[0] = ci::f121(u[x], m[x], d[x]);
        p[1] = ci::avg_down(a[x], b[x]);
        p[2] = ci::f121(u[x + 1], m[x + 1], d[x + 1]);
        p[3] = ci::avg_down(a[x + 1], b[x + 1]);
    }
}

// The source of a call: luma plane and interleaved chroma plane.
struct P2 {
    const u8* y;
    ptrdiff_t ys;
    const u8* c;
    ptrdiff_t cs;
    int W;
    const u8* Y(ptrdiff_t r) const { return row_at(y, ys, r); }
    const u8* C(ptrdiff_t p) const { return row_at(c, cs, p); }
};

// Packed writer over a source.
struct ToPacked {
    P2 s;
    u8* d;
    ptrdiff_t ds;
    // Output row r from luma rows u, m, e and chroma rows a, b.
    void row(ptrdiff_t r, ptrdiff_t u, ptrdiff_t m, ptrdiff_t e, ptrdiff_t a, ptrdiff_t b, int vlim) const {
        packed_row(s.Y(u), s.Y(m), s.Y(e), s.C(a), s.C(b), row_at(d, ds, r), vlim, s.W);
    }
};

// Planar writer over a source: luma plane 0, chroma planes 1 and 2.
struct ToPlanar {
    P2 s;
    u8* d[3];
    ptrdiff_t ds[3];
    template <Form F>
    void luma(ptrdiff_t r, ptrdiff_t u, ptrdiff_t m, ptrdiff_t e, int vlim) const {
        luma_row<F>(s.Y(u), s.Y(m), s.Y(e), row_at(d[0], ds[0], r), vlim, s.W);
    }
    void chroma(ptrdiff_t p, ptrdiff_t a, ptrdiff_t b, int vlim) const {
        chroma_row(s.C(a), s.C(b), row_at(d[1], ds[1], p), row_at(d[2], ds[2], p), vlim, s.W / 2);
    }
};

P2 source(const u8* pY, int yStep, const u8* pC, int cStep, int W) { return {pY, yStep, pC, cStep, W}; }

// A planar destination moved up by two luma rows and one chroma row.
ToPlanar planar_moved_up(const P2& s, u8* const pDst[3], const int dstStep[3]) {
    return {s,
            {row_at(pDst[0], dstStep[0], -2), row_at(pDst[1], dstStep[1], -1), row_at(pDst[2], dstStep[2], -1)},
            {dstStep[0], dstStep[1], dstStep[2]}};
}
ToPlanar planar_at(const P2& s, u8* const pDst[3], const int dstStep[3]) {
    return {s, {pDst[0], pDst[1], pDst[2]}, {dstStep[0], dstStep[1], dstStep[2]}};
}

// Planar kernels on a writer. Column limits: vl for luma pixels, vc for chroma pairs.

// Top slice: luma rows 0..H-3 (row 0 alone when H = 2), chroma rows 0..H/2-2.
template <Form F>
void planar_top(const ToPlanar& t, int H, int vl, int vc) {
    // Row 0 repeats itself above; rows 1..H-3 have both neighbours.
    drive_window<1, BorderClamp>(0, std::max(H - 2, 1), H, [&](ptrdiff_t r, ptrdiff_t u, ptrdiff_t m, ptrdiff_t e) {
        t.luma<F>(r, u, m, e, vl);
    });
    drive_span<0, 1, BorderNone>(0, H / 2 - 1, H / 2, [&](ptrdiff_t p, ptrdiff_t a, ptrdiff_t b) { t.chroma(p, a, b, vc); });
}
// Middle slice, on a source and destination moved up: luma rows 0..H-1, chroma 0..H/2-1.
void planar_middle(const ToPlanar& t, int H, int vl, int vc) {
    drive_window<1, BorderNone>(
        0, H, H, [&](ptrdiff_t r, ptrdiff_t u, ptrdiff_t m, ptrdiff_t e) { t.luma<Form::TwoSided>(r, u, m, e, vl); });
    drive_span<0, 1, BorderNone>(0, H / 2, H / 2, [&](ptrdiff_t p, ptrdiff_t a, ptrdiff_t b) { t.chroma(p, a, b, vc); });
}
// Bottom slice, moved up: luma rows 0..H+1 (the last one the frame's last row),
// chroma rows 0..H/2 (the last one repeating the mean before it).
void planar_bottom(const ToPlanar& t, int H, int vl, int vc) {
    // The rows above the slice exist; the frame's last row repeats itself below.
    drive_window<1, BorderClampBottom>(0, H + 2, H + 2, [&](ptrdiff_t r, ptrdiff_t u, ptrdiff_t m, ptrdiff_t e) {
        t.luma<Form::TwoSided>(r, u, m, e, vl);
    });
    drive_span<0, 1, BorderNone>(0, H / 2, H / 2, [&](ptrdiff_t p, ptrdiff_t a, ptrdiff_t b) { t.chroma(p, a, b, vc); });
    t.chroma(H / 2, H / 2 - 1, H / 2, vc);
}

}  // namespace

// ---------------------------------------------------------------------------
// Packed kernels

// Inner rows of slices: rows 0..H-1, each with its neighbours above and below;
// pixels below W rounded down to 32 by the averaging forms.
KVR_IMPL void q4_innerNV12ToYUY2Deinterlace_P2C2R(const u8* pSrcY, int srcYStep, const u8* pSrcCbCr, int srcCbCrStep,
                                                  u8* pDst, int dstStep, ImageSize roi) {
    const ToPacked t{source(pSrcY, srcYStep, pSrcCbCr, srcCbCrStep, roi.width), pDst, dstStep};
    const int vlim = roi.width & ~31;
    drive_window<1, BorderNone>(0, roi.height, roi.height, [&](ptrdiff_t r, ptrdiff_t u, ptrdiff_t m, ptrdiff_t e) {
        t.row(r, u, m, e, r >> 1, (r >> 1) + 1, vlim);
    });
}

// The edges of a slice sequence: code SliceTop writes frame rows 0 and 1 and then
// the slice's inner rows; code SliceBottom (pointers moved up by the caller) the
// inner rows and then the frame's last two rows. Edge rows take the averaging
// forms below W rounded down to 8.
KVR_IMPL void q4_myNV12ToYUY2Deinterlace_edge_P2C2R(const u8* pSrcY, int srcYStep, const u8* pSrcCbCr, int srcCbCrStep,
                                                    u8* pDst, int dstStep, ImageSize roi, int code) {
    const int W = roi.width, H = roi.height, v8 = W & ~7;
    const ToPacked t{source(pSrcY, srcYStep, pSrcCbCr, srcCbCrStep, W), pDst, dstStep};
    if (code == SliceTop) {
        t.row(0, 0, 0, 1, 0, 1, v8);
        t.row(1, 0, 1, 2, 0, 1, v8);
        if (H - 4 >= 1)
            q4_innerNV12ToYUY2Deinterlace_P2C2R(row_at(pSrcY, srcYStep, 2), srcYStep, row_at(pSrcCbCr, srcCbCrStep, 1),
                                                srcCbCrStep, row_at(pDst, dstStep, 2), dstStep, ImageSize{W, H - 4});
    } else {
        q4_innerNV12ToYUY2Deinterlace_P2C2R(pSrcY, srcYStep, pSrcCbCr, srcCbCrStep, pDst, dstStep, roi);
        t.row(H, H - 1, H, H + 1, H / 2 - 1, H / 2, v8);
        t.row(H + 1, H, H + 1, H + 1, H / 2 - 1, H / 2, v8);
    }
}

// Whole frame: rows 2..H-3 take the averaging forms below W rounded down to 32;
// rows 0, 1, H-2 and H-1 and two-row frames are exact throughout.
KVR_IMPL void q4_myNV12ToYUY2Deinterlace_All_P2C2R(const u8* pSrcY, int srcYStep, const u8* pSrcCbCr, int srcCbCrStep,
                                                   u8* pDst, int dstStep, ImageSize roi) {
    const int W = roi.width, H = roi.height;
    const ToPacked t{source(pSrcY, srcYStep, pSrcCbCr, srcCbCrStep, W), pDst, dstStep};
    if (H == 2) {
        t.row(0, 0, 0, 1, 0, 0, 0);
        t.row(1, 0, 1, 1, 0, 0, 0);
        return;
    }
    const int v32 = W & ~31;
    t.row(0, 0, 0, 1, 0, 1, 0);
    t.row(1, 0, 1, 2, 0, 1, 0);
    drive_window<1, BorderNone>(2, H - 2, H, [&](ptrdiff_t r, ptrdiff_t u, ptrdiff_t m, ptrdiff_t e) {
        t.row(r, u, m, e, r / 2, r / 2 + 1, v32);
    });
    t.row(H - 2, H - 3, H - 2, H - 1, H / 2 - 2, H / 2 - 1, 0);
    t.row(H - 1, H - 2, H - 1, H - 1, H / 2 - 2, H / 2 - 1, 0);
}

// ---------------------------------------------------------------------------
// Planar kernels. The middle and bottom kernels take the source moved up (two
// luma rows, one chroma row) and move each destination plane up themselves.

KVR_IMPL void q4_innerNV12ToYV12Deinterlace_first_P2P3R(const u8* pSrcY, int srcYStep, const u8* pSrcCbCr,
                                                        int srcCbCrStep, u8* const pDst[3], const int dstStep[3],
                                                        ImageSize roi) {
    const P2 s = source(pSrcY, srcYStep, pSrcCbCr, srcCbCrStep, roi.width);
    planar_top<Form::Centre>(planar_at(s, pDst, dstStep), roi.height, roi.width & ~15, (roi.width / 2) & ~15);
}
KVR_IMPL void q4_innerNV12ToYV12Deinterlace_P2P3R(const u8* pSrcY, int srcYStep, const u8* pSrcCbCr, int srcCbCrStep,
                                                  u8* const pDst[3], const int dstStep[3], ImageSize roi) {
    const P2 s = source(pSrcY, srcYStep, pSrcCbCr, srcCbCrStep, roi.width);
    planar_middle(planar_moved_up(s, pDst, dstStep), roi.height, roi.width & ~15, (roi.width / 2) & ~15);
}
KVR_IMPL void q4_innerNV12ToYV12Deinterlace_last_P2P3R(const u8* pSrcY, int srcYStep, const u8* pSrcCbCr,
                                                       int srcCbCrStep, u8* const pDst[3], const int dstStep[3],
                                                       ImageSize roi) {
    const P2 s = source(pSrcY, srcYStep, pSrcCbCr, srcCbCrStep, roi.width);
    planar_bottom(planar_moved_up(s, pDst, dstStep), roi.height, 0, 0);
}

// Aligned kernels: the averaging forms on every column (W a multiple of 64).
KVR_IMPL void q4_innerNV12ToYV12DeinterlaceHDTV_first_P2P3R(const u8* pSrcY, int srcYStep, const u8* pSrcCbCr,
                                                            int srcCbCrStep, u8* const pDst[3], const int dstStep[3],
                                                            ImageSize roi) {
    const P2 s = source(pSrcY, srcYStep, pSrcCbCr, srcCbCrStep, roi.width);
    planar_top<Form::TwoSided>(planar_at(s, pDst, dstStep), roi.height, roi.width, roi.width / 2);
}
KVR_IMPL void q4_innerNV12ToYV12DeinterlaceHDTV_P2P3R(const u8* pSrcY, int srcYStep, const u8* pSrcCbCr,
                                                      int srcCbCrStep, u8* const pDst[3], const int dstStep[3],
                                                      ImageSize roi) {
    const P2 s = source(pSrcY, srcYStep, pSrcCbCr, srcCbCrStep, roi.width);
    planar_middle(planar_moved_up(s, pDst, dstStep), roi.height, roi.width, roi.width / 2);
}
KVR_IMPL void q4_innerNV12ToYV12DeinterlaceHDTV_last_P2P3R(const u8* pSrcY, int srcYStep, const u8* pSrcCbCr,
                                                           int srcCbCrStep, u8* const pDst[3], const int dstStep[3],
                                                           ImageSize roi) {
    const P2 s = source(pSrcY, srcYStep, pSrcCbCr, srcCbCrStep, roi.width);
    planar_bottom(planar_moved_up(s, pDst, dstStep), roi.height, roi.width, roi.width / 2);
}

// Whole frame, both paths: luma rows 1..H-2 averaging below W rounded down to 16,
// chroma rows 0..H/2-2 below W/2 rounded down to 16; luma rows 0 and H-1, the
// last chroma row and two-row frames exact.
KVR_IMPL void q4_innerNV12ToYV12DeinterlaceAll_P2P3R(const u8* pSrcY, int srcYStep, const u8* pSrcCbCr, int srcCbCrStep,
                                                     u8* const pDst[3], const int dstStep[3], ImageSize roi) {
    const int W = roi.width, H = roi.height;
    const ToPlanar t = planar_at(source(pSrcY, srcYStep, pSrcCbCr, srcCbCrStep, W), pDst, dstStep);
    constexpr Form F = Form::TwoSided;
    if (H == 2) {
        t.luma<F>(0, 0, 0, 1, 0);
        t.luma<F>(1, 0, 1, 1, 0);
        t.chroma(0, 0, 0, 0);
        return;
    }
    const int vl = W & ~15, vc = (W / 2) & ~15;
    t.luma<F>(0, 0, 0, 1, 0);
    drive_window<1, BorderNone>(1, H - 1, H,
                                [&](ptrdiff_t r, ptrdiff_t u, ptrdiff_t m, ptrdiff_t e) { t.luma<F>(r, u, m, e, vl); });
    t.luma<F>(H - 1, H - 2, H - 1, H - 1, 0);
    drive_span<0, 1, BorderNone>(0, H / 2 - 1, H / 2, [&](ptrdiff_t p, ptrdiff_t a, ptrdiff_t b) { t.chroma(p, a, b, vc); });
    t.chroma(H / 2 - 1, H / 2 - 2, H / 2 - 1, 0);
}

// ---------------------------------------------------------------------------
// Implementations

namespace {

enum class Slice { Top, Middle, Bottom, Whole, Invalid };

// 1, 4 and 16 are the three slices; any code with all three bits set is the
// whole frame; anything else is refused.
Slice slice_of(int code) {
    constexpr int kAll = SliceTop | SliceMiddle | SliceBottom;
    if (code == SliceTop) return Slice::Top;
    if (code == SliceMiddle) return Slice::Middle;
    if (code == SliceBottom) return Slice::Bottom;
    if ((code & kAll) == kAll) return Slice::Whole;
    return Slice::Invalid;
}

// The aligned planar kernels: W a multiple of 64, H of 16, the source luma step
// of 16, the source chroma step and every destination step of 32, and the
// destination planes and both source pointers 16-byte aligned.
bool planar_aligned(int W, int H, const u8* pY, int yStep, const u8* pC, int cStep, u8* const pDst[3],
                    const int dstStep[3]) {
    bool ok =
        (W & 63) == 0 && (H & 15) == 0 && (yStep & 15) == 0 && (cStep & 31) == 0 && aligned16(pY) && aligned16(pC);
    for (int i = 0; i < 3; ++i) ok = ok && (dstStep[i] & 31) == 0 && aligned16(pDst[i]);
    return ok;
}

}  // namespace

KVR_IMPL Status q4_kvriYCbCr420ToYCbCr422_Filter_8u_P2C2R(const u8* pSrcY, int srcYStep, const u8* pSrcCbCr,
                                                          int srcCbCrStep, u8* pDst, int dstStep, ImageSize roi,
                                                          int sliceCode) {
    if (any_null(pSrcY, pSrcCbCr, pDst)) return StatusNullPointer;
    if (size_below(roi, 2, 2)) return StatusSizeError;
    const Slice slice = slice_of(sliceCode);
    if (slice == Slice::Invalid) return StatusBadArgument;
    const ImageSize w{roi.width & ~1, roi.height & ~1};
    const u8* upY = row_at(pSrcY, srcYStep, -2);
    const u8* upC = row_at(pSrcCbCr, srcCbCrStep, -1);
    u8* upD = row_at(pDst, dstStep, -2);
    switch (slice) {
    case Slice::Top:
        q4_myNV12ToYUY2Deinterlace_edge_P2C2R(pSrcY, srcYStep, pSrcCbCr, srcCbCrStep, pDst, dstStep, w, SliceTop);
        break;
    case Slice::Middle: q4_innerNV12ToYUY2Deinterlace_P2C2R(upY, srcYStep, upC, srcCbCrStep, upD, dstStep, w); break;
    case Slice::Bottom:
        q4_myNV12ToYUY2Deinterlace_edge_P2C2R(upY, srcYStep, upC, srcCbCrStep, upD, dstStep, w, SliceBottom);
        break;
    default: q4_myNV12ToYUY2Deinterlace_All_P2C2R(pSrcY, srcYStep, pSrcCbCr, srcCbCrStep, pDst, dstStep, w); break;
    }
    return StatusOk;
}

KVR_IMPL Status q4_kvriYCbCr420ToYCrCb420_Filter_8u_P2P3R(const u8* pSrcY, int srcYStep, const u8* pSrcCbCr,
                                                          int srcCbCrStep, u8* const pDst[3], const int dstStep[3],
                                                          ImageSize roi, int sliceCode) {
    if (!pSrcY || !pSrcCbCr || !pDst || !dstStep) return StatusNullPointer;
    if (size_below(roi, 1, 1)) return StatusSizeError;
    if (any_plane_null<3>(pDst)) return StatusNullPointer;
    if (size_below(roi, 2, 2)) return StatusSizeError;
    const Slice slice = slice_of(sliceCode);
    if (slice == Slice::Invalid) return StatusBadArgument;
    const ImageSize w{roi.width & ~1, roi.height & ~1};
    if (slice == Slice::Whole) {
        q4_innerNV12ToYV12DeinterlaceAll_P2P3R(pSrcY, srcYStep, pSrcCbCr, srcCbCrStep, pDst, dstStep, w);
        return StatusOk;
    }
    const bool al = planar_aligned(w.width, w.height, pSrcY, srcYStep, pSrcCbCr, srcCbCrStep, pDst, dstStep);
    if (slice == Slice::Top) {
        (al ? q4_innerNV12ToYV12DeinterlaceHDTV_first_P2P3R : q4_innerNV12ToYV12Deinterlace_first_P2P3R)(
            pSrcY, srcYStep, pSrcCbCr, srcCbCrStep, pDst, dstStep, w);
        return StatusOk;
    }
    const u8* upY = row_at(pSrcY, srcYStep, -2);
    const u8* upC = row_at(pSrcCbCr, srcCbCrStep, -1);
    if (slice == Slice::Middle)
        (al ? q4_innerNV12ToYV12DeinterlaceHDTV_P2P3R : q4_innerNV12ToYV12Deinterlace_P2P3R)(
            upY, srcYStep, upC, srcCbCrStep, pDst, dstStep, w);
    else
        (al ? q4_innerNV12ToYV12DeinterlaceHDTV_last_P2P3R : q4_innerNV12ToYV12Deinterlace_last_P2P3R)(
            upY, srcYStep, upC, srcCbCrStep, pDst, dstStep, w);
    return StatusOk;
}
