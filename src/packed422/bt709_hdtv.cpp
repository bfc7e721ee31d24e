// BT.709 with full-range luma: B, G, R to packed Cb, Y0, Cr, Y1 and to planar
// 4:2:0 (every output in 1..254), and both back to B, G, R.
#include "packed422/bt709.h"
#include "packed422/bt709_kernels.h"
#include "yuv/ycbcr601_inv_simd.h"

using namespace kvr;
using namespace kvr::bt709;

namespace {

using u8 = uint8_t;
using A = HdtvFwdArith;

// ---------------------------------------------------------------------------
// B, G, R rows (layout L) to Cb, Y0, Cr, Y1 rows. The columns below bEnd take the
// block arithmetic (16 or 8 at a time, chroma in form F), the remaining pairs the
// exact one; an odd row ends with the last pixel's own Cb and its Y.
template <class L, Form F, bool Aligned>
struct Fwd422 {
    template <int N>
    static void block(const u8* s, u8* d) {
        const Bytes16 c = channel_bytes<L, N>(s);
        const __m128i luma = A::finish(fwd_luma_bytes<A>(c));
        __m128i cb, cr;
        fwd_chroma_shifted<A, F>(pair_sums_shifted<6>(c.b), pair_sums_shifted<6>(c.g), pair_sums_shifted<6>(c.r), cb,
                                 cr);
        const __m128i chroma =
            _mm_unpacklo_epi8(A::finish(_mm_packus_epi16(cb, cb)), A::finish(_mm_packus_epi16(cr, cr)));
        store16<Aligned>(d, _mm_unpacklo_epi8(chroma, luma));
        if constexpr (N == 16) store16<Aligned>(d + 16, _mm_unpackhi_epi8(chroma, luma));
    }

    static void row(const u8* s, u8* d, int w, int bEnd) {
        constexpr int P = L::size;
        int x = 0;
        for (; x + 16 <= bEnd; x += 16) block<16>(s + x * P, d + 2 * x);
        if (bEnd - x >= 8) {
            block<8>(s + x * P, d + 2 * x);
            x += 8;
        }
        for (; x + 2 <= w; x += 2) {
            const u8* p0 = s + x * P;
            const u8* p1 = p0 + P;
            const int sb = p0[L::b] + p1[L::b], sg = p0[L::g] + p1[L::g], sr = p0[L::r] + p1[L::r];
            d[2 * x] = u8(A::cb422(sb, sg, sr));
            d[2 * x + 1] = u8(A::y(p0[L::r], p0[L::g], p0[L::b]));
            d[2 * x + 2] = u8(A::cr422(sb, sg, sr));
            d[2 * x + 3] = u8(A::y(p1[L::r], p1[L::g], p1[L::b]));
        }
        if (x < w) {
            const u8* p = s + x * P;
            d[2 * x] = u8(A::cb1(p[L::b], p[L::g], p[L::r]));
            d[2 * x + 1] = u8(A::y(p[L::r], p[L::g], p[L::b]));
        }
    }
};

template <class L, Form F, bool Aligned, int (*Split)(int)>
void fwd422(const u8* src, u8* dst, int width, int height, int srcStep, int dstStep) {
    const int bEnd = Split(width);
    drive(
        height, [bEnd](const u8* s, u8* d, int w) { Fwd422<L, F, Aligned>::row(s, d, w, bEnd); }, width,
        rows(src, srcStep), rows(dst, dstStep));
}

int split_by8(int w) { return w & ~7; }
int split_c3(int w) { return block_cols_32(w); }

// ---------------------------------------------------------------------------
// Cb, Y0, Cr, Y1 rows to B, G, R (and alpha): 8 * floor(w / 8) columns in the block
// arithmetic (negative-coefficient green), the remaining pairs exact, then the
// last pixel of an odd row with its own Cb and the Cr of the pair before it.

// The exact arithmetic of both inverses: Q16 weights on Y and the centred
// chroma (luma Y << 16), rounded by 32768, saturated through the shared table.
constexpr ycc::ScalarForm kHdtvExact{
    {65536, HdtvInv::eRcr, HdtvInv::eGcb, HdtvInv::eGcr, HdtvInv::eBcb}, 0, 128, 32768, 32768, 32768, 16};
static_assert(ycc::scalar_in_table(kHdtvExact));

// Bytes 0, 4, 8, 12 (Cb) then 2, 6, 10, 14 (Cr) of eight packed pixels.
constexpr Mask kChromaBytes = {{0, 4, 8, 12, 2, 6, 10, 14, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80}};

template <class L, bool Aligned>
void inv422_row(const u8* s, u8* d, int w, u8 alpha) {
    constexpr int P = L::size;
    const __m128i a = _mm_set1_epi8(char(alpha)), cm = kChromaBytes.v();
    const int bEnd = w & ~7;
    int x = 0;
    for (; x + 16 <= bEnd; x += 16) {
        const __m128i v0 = load16<Aligned>(s + 2 * x), v1 = load16<Aligned>(s + 2 * x + 16);
        const __m128i u = _mm_unpacklo_epi32(_mm_shuffle_epi8(v0, cm), _mm_shuffle_epi8(v1, cm));
        const InvTerms t = inv_terms<HdtvInv, Form::Negative>(widen_lo(u), widen_hi(u));
        store_bgr16<L, Aligned>(d + x * P, inv_combine(HdtvLuma::y4(_mm_srli_epi16(v0, 8)), dup_lo(t)),
                                inv_combine(HdtvLuma::y4(_mm_srli_epi16(v1, 8)), dup_hi(t)), a);
    }
    if (bEnd - x >= 8) {
        const __m128i v = load16<Aligned>(s + 2 * x);
        const __m128i u = _mm_shuffle_epi8(v, cm);
        const InvTerms t = inv_terms<HdtvInv, Form::Negative>(widen_lo(u), widen_lo(_mm_srli_si128(u, 4)));
        store_bgr8<L, Aligned>(d + x * P, inv_combine(HdtvLuma::y4(_mm_srli_epi16(v, 8)), dup_lo(t)), a);
        x += 8;
    }
    auto exact = [&](u8* q, int Y, int Cb, int Cr) {
        const ycc::Rgb c = ycc::eval(kHdtvExact, Y, Cb, Cr);
        store_pixel<L>(q, c.b, c.g, c.r, alpha);
    };
    for (; x + 2 <= w; x += 2) {
        const u8* p = s + 2 * x;
        exact(d + x * P, p[1], p[0], p[2]);
        exact(d + (x + 1) * P, p[3], p[0], p[2]);
    }
    if (x < w) {
        // A longer odd row takes the Cr of the pair before its last pixel; a row of
        // one pixel has no Cr byte and uses its own Cb.
        const u8* p = s + 2 * x;
        exact(d + x * P, p[1], p[0], w == 1 ? p[0] : p[-2]);
    }
}

template <class L, bool Aligned>
void inv422(const u8* src, u8* dst, int width, int height, int srcStep, int dstStep, u8 alpha) {
    drive(
        height, [alpha](const u8* s, u8* d, int w) { inv422_row<L, Aligned>(s, d, w, alpha); }, width,
        rows(src, srcStep), rows(dst, dstStep));
}

}  // namespace

// ---------------------------------------------------------------------------
// B, G, R to Cb, Y0, Cr, Y1.

KVR_IMPL void q4_myAlBGRToCbYCr422_709HDTV_8u_AC4C2R(const u8* pSrc, u8* pDst, int width, int height, int srcStep,
                                                     int dstStep) {
    fwd422<BGRA4, Form::Negative, true, split_by8>(pSrc, pDst, width, height, srcStep, dstStep);
}
KVR_IMPL void q4_myBGRToCbYCr422_709HDTV_8u_AC4C2R(const u8* pSrc, u8* pDst, int width, int height, int srcStep,
                                                   int dstStep) {
    fwd422<BGRA4, Form::Negative, false, split_by8>(pSrc, pDst, width, height, srcStep, dstStep);
}
KVR_IMPL void q4_myBGRToCbYCr422_709HDTV_8u_C3C2R(const u8* pSrc, u8* pDst, int width, int height, int srcStep,
                                                  int dstStep) {
    fwd422<BGR3, Form::Subtracted, false, split_c3>(pSrc, pDst, width, height, srcStep, dstStep);
}

KVR_IMPL Status q4_kvriBGRToCbYCr422_709HDTV_8u_AC4C2R(const u8* pSrc, int srcStep, u8* pDst, int dstStep,
                                                       ImageSize roiSize) {
    if (const Status s = check_ptrs_size(roiSize, 1, 1, pSrc, pDst)) return s;
    walk_by_alignment(q4_myAlBGRToCbYCr422_709HDTV_8u_AC4C2R, q4_myBGRToCbYCr422_709HDTV_8u_AC4C2R, pSrc, srcStep, pDst,
                      dstStep, roiSize);
    return StatusOk;
}
KVR_IMPL Status q4_kvriBGRToCbYCr422_709HDTV_8u_C3C2R(const u8* pSrc, int srcStep, u8* pDst, int dstStep,
                                                      ImageSize roiSize) {
    if (const Status s = check_ptrs_size(roiSize, 1, 1, pSrc, pDst)) return s;
    q4_myBGRToCbYCr422_709HDTV_8u_C3C2R(pSrc, pDst, roiSize.width, roiSize.height, srcStep, dstStep);
    return StatusOk;
}

// ---------------------------------------------------------------------------
// B, G, R, unused to planar 4:2:0.

KVR_IMPL void q4_ownBGRToYCbCr420_709HDTV_8u_AC4P3R(const u8* pSrc, int srcStep, u8* const pDst[3],
                                                    const int dstStep[3], ImageSize roiSize) {
    drive(roiSize.height / 2, Fwd420<A, BGRA4, false>::row, roiSize.width, pairs(pSrc, srcStep),
          pairs(pDst[0], dstStep[0]), rows(pDst[1], dstStep[1]), rows(pDst[2], dstStep[2]));
}

KVR_IMPL Status q4_kvriBGRToYCbCr420_709HDTV_8u_AC4P3R(const u8* pSrc, int srcStep, u8* const pDst[3],
                                                       const int dstStep[3], ImageSize roiSize) {
    if (const Status s = check(kPtrsPlanesSize2x2, roiSize, {pSrc, pDst, dstStep}, {planes(pDst, 3)})) return s;
    q4_ownBGRToYCbCr420_709HDTV_8u_AC4P3R(pSrc, srcStep, pDst, dstStep, roiSize);
    return odd420_status(roiSize);
}

// ---------------------------------------------------------------------------
// Cb, Y0, Cr, Y1 to B, G, R and B, G, R, alpha.

KVR_IMPL void q4_myCbYCr422ToBGR_709HDTV_8u_C2C3R(const u8* pSrc, u8* pDst, int width, int height, int srcStep,
                                                  int dstStep) {
    inv422<BGR3, false>(pSrc, pDst, width, height, srcStep, dstStep, 0);
}
KVR_IMPL void q4_myAlCbYCr422ToBGR_709HDTV_8u_C2C4R(const u8* pSrc, u8* pDst, int width, int height, int srcStep,
                                                    int dstStep, u8 alpha) {
    inv422<BGRA4, true>(pSrc, pDst, width, height, srcStep, dstStep, alpha);
}
KVR_IMPL void q4_myCbYCr422ToBGR_709HDTV_8u_C2C4R(const u8* pSrc, u8* pDst, int width, int height, int srcStep,
                                                  int dstStep, u8 alpha) {
    inv422<BGRA4, false>(pSrc, pDst, width, height, srcStep, dstStep, alpha);
}

KVR_IMPL Status q4_kvriCbYCr422ToBGR_709HDTV_8u_C2C3R(const u8* pSrc, int srcStep, u8* pDst, int dstStep,
                                                      ImageSize roiSize) {
    if (const Status s = check_ptrs_size(roiSize, 1, 1, pSrc, pDst)) return s;
    q4_myCbYCr422ToBGR_709HDTV_8u_C2C3R(pSrc, pDst, roiSize.width, roiSize.height, srcStep, dstStep);
    return StatusOk;
}
KVR_IMPL Status q4_kvriCbYCr422ToBGR_709HDTV_8u_C2C4R(const u8* pSrc, int srcStep, u8* pDst, int dstStep,
                                                      ImageSize roiSize, u8 alpha) {
    if (const Status s = check_ptrs_size(roiSize, 1, 1, pSrc, pDst)) return s;
    walk_by_alignment(q4_myAlCbYCr422ToBGR_709HDTV_8u_C2C4R, q4_myCbYCr422ToBGR_709HDTV_8u_C2C4R, pSrc, srcStep, pDst,
                      dstStep, roiSize, alpha);
    return StatusOk;
}

// ---------------------------------------------------------------------------
// Planar 4:2:0 to B, G, R, alpha.

// Columns below 8 * floor(2n / 8) in the Q4 block arithmetic (luma 16 Y, the
// green products subtracted) through the row engine of the BT.601 inverses, the
// rest in the exact arithmetic (kHdtvExact), each chroma sample serving two
// pixels of both rows. A luma weight of 8192 gives floor(Y 8192 / 512) = 16 Y.
namespace {
constexpr ycc::BlockForm kHdtvSubtracted{
    0, 128, 8192, s16(HdtvInv::bRcr), s16(HdtvInv::bGcb), s16(HdtvInv::bGcr), s16(HdtvInv::bBcb), true, 8, 8, 8, 4};
static_assert(ycc::block_fits(kHdtvSubtracted) && ycc::m512(255, 8192) == 16 * 255);
}  // namespace

KVR_IMPL void q4_innerYCbCr420ToBGR_709HDTV_8u_P3C4R(const u8* y0, const u8* y1, const u8* cb, const u8* cr, u8* d0,
                                                     u8* d1, int n, u8 alpha) {
    ycc::convert_row<kHdtvSubtracted, kHdtvExact>(ycc::PlanarSource<2, 2>{{y0, y1}, cb, cr},
                                                  ycc::PixelSink<BGR3, 4, 2>{{d0, d1}, alpha}, (2 * n) & ~7, 2 * n);
}

KVR_IMPL void q4_myYCbCr420ToBGR_709HDTV_8u_P3C4R(const u8* y, const u8* cb, const u8* cr, u8* dst, int n, int m,
                                                  int yStep, int cbStep, int crStep, int dstStep, u8 alpha) {
    drive(
        m,
        [alpha](const u8* y0, const u8* y1, const u8* u, const u8* v, u8* d0, u8* d1, int w) {
            q4_innerYCbCr420ToBGR_709HDTV_8u_P3C4R(y0, y1, u, v, d0, d1, w, alpha);
        },
        n, pairs(y, yStep), rows(cb, cbStep), rows(cr, crStep), pairs(dst, dstStep));
}

KVR_IMPL Status q4_kvriYCbCr420ToBGR_709HDTV_8u_P3C4R(const u8* const pSrc[3], const int srcStep[3], u8* pDst,
                                                      int dstStep, ImageSize roiSize, u8 alpha) {
    if (const Status s = check(kPtrsSizePlanes, roiSize, {pSrc, pDst}, {planes(pSrc, 3)}, {srcStep})) return s;
    q4_myYCbCr420ToBGR_709HDTV_8u_P3C4R(pSrc[0], pSrc[1], pSrc[2], pDst, roiSize.width / 2, roiSize.height / 2,
                                        srcStep[0], srcStep[1], srcStep[2], dstStep, alpha);
    return odd420_status(roiSize);
}
