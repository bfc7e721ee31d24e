// Planar re-sampling between 4:2:0 chroma and 16:2:0 (one sample per 4 x 4
// pixels) or 4:1:1 (one sample per 4 pixels of every row). Luma is copied; each
// chroma plane goes through one row-pair kernel per direction. Upsampling uses
// pair averages that round up on the wide column blocks and down on the columns
// after them; downsampling keeps every other sample or averages two rows.
#include "chroma/interlace_api.h"
#include "chroma/interlace_simd.h"
#include "frame/checks.h"
#include "frame/drivers.h"
#include "frame/primitives.h"

#include <kvrcc.h>

namespace {

using namespace kvr;
using ci::AvgDown;
using ci::AvgUp;

// Horizontal doubling of one row of n samples: D[2i] = S[i], D[2i+1] the average
// of S[i] and S[i+1], rounding up for i below 16 * floor((n - 1) / 16) and down
// after; the last sample is repeated.
void double_row(const u8* s, u8* d, int n) {
    const int lim = 16 * ((n - 1) / 16);
    int i = 0;
    for (; i < lim; i += 16) {
        const __m128i a = loadu(s + i);
        const __m128i h = AvgUp::v(a, loadu(s + i + 1));
        storeu(d + 2 * i, _mm_unpacklo_epi8(a, h));
        storeu(d + 2 * i + 16, _mm_unpackhi_epi8(a, h));
    }
    for (; i < n - 1; ++i) {
        d[2 * i] = s[i];
        d[2 * i + 1] = AvgDown::one(s[i], s[i + 1]);
    }
    d[2 * n - 2] = d[2 * n - 1] = s[n - 1];
}

// The row between two doubled rows a and b (16:2:0 -> 4:2:0): D[2i] = avg(a[i], b[i]),
// D[2i+1] = avg(avg(b[i], b[i+1]), avg(a[i], a[i+1])), the averages rounding up for
// i below 16 * floor((n - 1) / 16) and down after; the last pair takes the mean of
// a[n-1] and b[n-1] twice.
template <class A>
inline void between_block(const u8* a, const u8* b, u8* d, int i) {
    const __m128i va = loadu(a + i), vb = loadu(b + i);
    const __m128i ha = A::v(va, loadu(a + i + 1)), hb = A::v(vb, loadu(b + i + 1));
    const __m128i e = A::v(va, vb), o = A::v(hb, ha);
    storeu(d + 2 * i, _mm_unpacklo_epi8(e, o));
    storeu(d + 2 * i + 16, _mm_unpackhi_epi8(e, o));
}
void between_rows(const u8* a, const u8* b, u8* d, int n) {
    const int lim = 16 * ((n - 1) / 16);
    int i = 0;
    for (; i < lim; i += 16) between_block<AvgUp>(a, b, d, i);
    for (; i + 16 <= n - 1; i += 16) between_block<AvgDown>(a, b, d, i);
    for (; i < n - 1; ++i) {
        d[2 * i] = AvgDown::one(a[i], b[i]);
        d[2 * i + 1] = AvgDown::one(AvgDown::one(b[i], b[i + 1]), AvgDown::one(a[i], a[i + 1]));
    }
    d[2 * n - 2] = d[2 * n - 1] = AvgDown::one(a[n - 1], b[n - 1]);
}

// The average of the even samples of rows a and b: n outputs, rounding up for i
// below 32 * floor(n / 32) and down after.
void even_mean_row(const u8* a, const u8* b, u8* d, int n) {
    const int lim = 32 * (n / 32);
    int i = 0;
    auto block = [&](auto avg) {
        storeu(d + i, avg.v(cc::even_bytes(loadu(a + 2 * i), loadu(a + 2 * i + 16)),
                            cc::even_bytes(loadu(b + 2 * i), loadu(b + 2 * i + 16))));
    };
    for (; i < lim; i += 16) block(AvgUp{});
    for (; i + 16 <= n; i += 16) block(AvgDown{});
    for (; i < n; ++i) d[i] = AvgDown::one(a[2 * i], b[2 * i]);
}

using Kernel = void (*)(const u8*, int, u8*, int, int, int);

// Checks in order: the arrays, the source planes, the destination planes, then the
// size; then the luma copy and the kernel for plane 1 and for plane 2.
Status resample(const u8* const pSrc[3], const int srcStep[3], u8* const pDst[3], const int dstStep[3], ImageSize roi,
                int hMultiple, Kernel kernel) {
    if (!pSrc || !srcStep || !pDst || !dstStep) return StatusNullPointer;
    if (any_plane_null<3>(pSrc) || any_plane_null<3>(pDst)) return StatusNullPointer;
    const int W = roi.width, H = roi.height;
    if (W < 4 || W % 4 != 0 || H < hMultiple || H % hMultiple != 0) return StatusSizeError;
    q4_kvriCopy_8u_C1R(pSrc[0], srcStep[0], pDst[0], dstStep[0], roi);
    for (int pl = 1; pl <= 2; ++pl) kernel(pSrc[pl], srcStep[pl], pDst[pl], dstStep[pl], H, W);
    return StatusOk;
}

// The export form: the row multiple its height must be, and its chroma kernel.
template <int hMultiple, Kernel kernel>
Status resample_export(const u8* const pSrc[3], const int srcStep[3], u8* const pDst[3], const int dstStep[3],
                       ImageSize roi) {
    return resample(pSrc, srcStep, pDst, dstStep, roi, hMultiple, kernel);
}

}  // namespace

// ---------------------------------------------------------------------------
// Chroma kernels: (source plane, step, destination plane, step, luma height,
// luma width). Steps are signed row distances.

// 4:1:1 (W/4 by H) to 4:2:0 (W/2 by H/2): the even source rows doubled horizontally.
KVR_IMPL void q4_yvu411toyuv420_sse2_asm(const u8* pSrc, int srcStep, u8* pDst, int dstStep, int H, int W) {
    drive(H / 2, double_row, W / 4, rows(pSrc, 2 * ptrdiff_t(srcStep)), rows(pDst, dstStep));
}

// 4:2:0 (W/2 by H/2) to 16:2:0 (W/4 by H/4): even samples of the even rows.
KVR_IMPL void q4_yuv420toyuv1620_sse2_asm(const u8* pSrc, int srcStep, u8* pDst, int dstStep, int H, int W) {
    drive(H / 4, cc::even_row, W / 4, rows(pSrc, 2 * ptrdiff_t(srcStep)), rows(pDst, dstStep));
}

// 4:2:0 (W/2 by H/2) to 4:1:1 (W/4 by H): even samples; odd rows the mean of the
// rows around them, the last source row twice.
KVR_IMPL void q4_yuv420toyuv411_sse2_asm(const u8* pSrc, int srcStep, u8* pDst, int dstStep, int H, int W) {
    const int m = H / 2, n = W / 4;
    for (int k = 0; k + 1 < m; ++k) {
        const u8* a = row_at(pSrc, srcStep, k);
        cc::even_row(a, row_at(pDst, dstStep, 2 * k), n);
        even_mean_row(a, row_at(pSrc, srcStep, k + 1), row_at(pDst, dstStep, 2 * k + 1), n);
    }
    const u8* last = row_at(pSrc, srcStep, m - 1);
    cc::even_row(last, row_at(pDst, dstStep, 2 * m - 2), n);
    cc::even_row(last, row_at(pDst, dstStep, 2 * m - 1), n);
}

// 16:2:0 (W/4 by H/4) to 4:2:0 (W/2 by H/2): each source row doubled horizontally,
// the row after it interpolated towards the next source row (the last source row
// repeated sample by sample).
KVR_IMPL void q4_yvu1620toyuv420_sse2_asm(const u8* pSrc, int srcStep, u8* pDst, int dstStep, int H, int W) {
    const int m = H / 4, n = W / 4;
    for (int k = 0; k < m; ++k) {
        const u8* a = row_at(pSrc, srcStep, k);
        double_row(a, row_at(pDst, dstStep, 2 * k), n);
        if (k + 1 < m) between_rows(a, row_at(pSrc, srcStep, k + 1), row_at(pDst, dstStep, 2 * k + 1), n);
        else cc::twice_row(a, row_at(pDst, dstStep, 2 * k + 1), n);
    }
}

// ---------------------------------------------------------------------------
// Implementations

// Each export with the row multiple its height must be and its chroma kernel.
#include "bind/chroma/exports_chroma_interlace.inc"
