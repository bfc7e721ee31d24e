// 4:2:0 to planar 4:2:2 with interpolated chroma rows: every source chroma row
// becomes an even destination row unchanged, every odd destination row takes the
// four-tap filter (-1, 9, 9, -1) / 16 over the two rows around it and the next row
// beyond each (clamped at the top and bottom of the plane). Luma is copied.
#include "chroma/interlace_api.h"
#include "chroma/interlace_simd.h"
#include "frame/checks.h"
#include "frame/primitives.h"

#include <kvrcc.h>

#include <algorithm>

namespace {

using namespace kvr;

// The four taps in sixteenths, applied to rows k-1, k, k+1, k+2, and the rounding term.
constexpr int kTaps[4] = {-1, 9, 9, -1};
constexpr int kTapRound = 8, kTapShift = 4;
static_assert(kTaps[0] + kTaps[1] + kTaps[2] + kTaps[3] == (1 << kTapShift), "taps sum to one");
static_assert(kTaps[1] * 510 + kTapRound <= 32767 && kTaps[0] * 510 >= -32768, "sums fit signed 16-bit lanes");

inline int tap_sum(int a, int b, int c, int d) {
    return (kTaps[1] * (b + c) + kTaps[0] * (a + d) + kTapRound) >> kTapShift;  // arithmetic shift
}

inline __m128i tap_half(__m128i a, __m128i b, __m128i c, __m128i d) {
    const __m128i bc = _mm_add_epi16(b, c), ad = _mm_add_epi16(a, d);
    const __m128i s = _mm_sub_epi16(_mm_add_epi16(_mm_slli_epi16(bc, 3), bc), ad);  // 9 (b + c) - (a + d)
    return _mm_srai_epi16(_mm_add_epi16(s, _mm_set1_epi16(kTapRound)), kTapShift);
}
static_assert(kTaps[1] == 9 && kTaps[0] == -1, "tap_half computes 9 (b + c) - (a + d)");

// One interpolated row of n samples from rows a, b, c, d, saturated to 0..255.
void tap_row(const u8* a, const u8* b, const u8* c, const u8* d, u8* o, int n) {
    const __m128i z = _mm_setzero_si128();
    int i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m128i va = loadu(a + i), vb = loadu(b + i), vc = loadu(c + i), vd = loadu(d + i);
        const __m128i lo = tap_half(_mm_unpacklo_epi8(va, z), _mm_unpacklo_epi8(vb, z), _mm_unpacklo_epi8(vc, z),
                                    _mm_unpacklo_epi8(vd, z));
        const __m128i hi = tap_half(_mm_unpackhi_epi8(va, z), _mm_unpackhi_epi8(vb, z), _mm_unpackhi_epi8(vc, z),
                                    _mm_unpackhi_epi8(vd, z));
        storeu(o + i, _mm_packus_epi16(lo, hi));
    }
    for (; i < n; ++i) o[i] = CHOP_ARRAY[tap_sum(a[i], b[i], c[i], d[i])];
}

// Odd row 2k+1 of a destination chroma plane whose even rows 0, 2, .. 2(n-1) hold
// the source rows: from even rows k-1, k, k+1, k+2 (clamped to 0..n-1).
void filter_row(u8* d, ptrdiff_t step, int k, int n, int m) {
    auto even = [&](int j) { return row_at(d, step, 2 * std::clamp(j, 0, n - 1)); };
    tap_row(even(k - 1), even(k), even(k + 1), even(k + 2), row_at(d, step, 2 * k + 1), m);
}

// The copy pass and the filter pass over the chroma planes. Odd row k is filtered
// as soon as the even rows it reads (up to k + 2) have been copied, while they are
// still in cache; every odd row reads only even destination rows already written.
template <class CopyRow>
void chroma_passes(CopyRow copy_row, const cc::Dst& d, int first, int last, int n, int m) {
    auto filter = [&](int k) {
        for (int pl = first; pl <= last; ++pl) filter_row(d.p[pl], d.s[pl], k, n, m);
    };
    for (int k = 0; k < n; ++k) {
        copy_row(k);
        if (k >= 2) filter(k - 2);
    }
    for (int k = std::max(n - 2, 0); k < n; ++k) filter(k);
}

// Copy of a planar source row to an even destination row.
void copy_row(const u8* a, u8* o, int m) {
    int i = 0;
    for (; i + 16 <= m; i += 16) storeu(o + i, loadu(a + i));
    for (; i < m; ++i) o[i] = a[i];
}

ImageSize working(ImageSize r) { return {r.width & ~1, r.height & ~7}; }
Status size_status(ImageSize r) { return size_below(r, 2, 8) ? StatusSizeError : StatusOk; }

}  // namespace

// Semi-planar source: luma plane and interleaved Cb, Cr plane.
KVR_IMPL void q4_ownYCbCr420ToYCbCr422Filter_8u_P2P3R(const u8* pSrcY, int srcYStep, const u8* pSrcCbCr,
                                                      int srcCbCrStep, u8* const pDst[3], const int dstStep[3], int W,
                                                      int H) {
    const cc::Dst d = planar_side(pDst, dstStep);
    cc::copy_rows(pSrcY, srcYStep, d.p[0], d.s[0], W, H, false);
    const int n = H / 2, m = W / 2;
    chroma_passes([&](int k) { cc::unzip_row(row_at(pSrcCbCr, srcCbCrStep, k), d.row(1, 2 * k), d.row(2, 2 * k), m); },
                  d, 1, 2, n, m);
}

// Planar source; order 1: source plane 1 holds Cr and plane 2 Cb.
KVR_IMPL void q4_ownYCbCr420ToYCbCr422Filter_8u_P3R(const u8* const pSrc[3], const int srcStep[3], u8* const pDst[3],
                                                    const int dstStep[3], int W, int H, int order) {
    cc::Src s = planar_side(pSrc, srcStep);
    if (order) s = swap_chroma(s);
    const cc::Dst d = planar_side(pDst, dstStep);
    cc::copy_rows(s.p[0], s.s[0], d.p[0], d.s[0], W, H, false);
    const int n = H / 2, m = W / 2;
    for (int pl = 1; pl <= 2; ++pl)
        chroma_passes([&](int k) { copy_row(s.row(pl, k), d.row(pl, 2 * k), m); }, d, pl, pl, n, m);
}

KVR_IMPL Status q4_kvriYCbCr420ToYCbCr422_Filter_8u_P2P3R(const u8* pSrcY, int srcYStep, const u8* pSrcCbCr,
                                                          int srcCbCrStep, u8* const pDst[3], const int dstStep[3],
                                                          ImageSize roi) {
    if (!pDst || !dstStep || any_plane_null<3>(pDst)) return StatusNullPointer;
    if (!pSrcY || !pSrcCbCr) return StatusNullPointer;
    if (Status st = size_status(roi)) return st;
    const ImageSize w = working(roi);
    q4_ownYCbCr420ToYCbCr422Filter_8u_P2P3R(pSrcY, srcYStep, pSrcCbCr, srcCbCrStep, pDst, dstStep, w.width, w.height);
    return StatusOk;
}

namespace {
Status planar_filter(const u8* const pSrc[3], const int srcStep[3], u8* const pDst[3], const int dstStep[3],
                     ImageSize roi, int order) {
    if (!pSrc || !srcStep || !pDst || !dstStep || any_plane_null<3>(pSrc) || any_plane_null<3>(pDst))
        return StatusNullPointer;
    if (Status st = size_status(roi)) return st;
    const ImageSize w = working(roi);
    q4_ownYCbCr420ToYCbCr422Filter_8u_P3R(pSrc, srcStep, pDst, dstStep, w.width, w.height, order);
    return StatusOk;
}
}  // namespace

KVR_IMPL Status q4_kvriYCbCr420ToYCbCr422_Filter_8u_P3R(const u8* const pSrc[3], const int srcStep[3],
                                                        u8* const pDst[3], const int dstStep[3], ImageSize roi) {
    return planar_filter(pSrc, srcStep, pDst, dstStep, roi, 0);
}

KVR_IMPL Status q4_kvriYCrCb420ToYCbCr422_Filter_8u_P3R(const u8* const pSrc[3], const int srcStep[3],
                                                        u8* const pDst[3], const int dstStep[3], ImageSize roi) {
    return planar_filter(pSrc, srcStep, pDst, dstStep, roi, 1);
}
