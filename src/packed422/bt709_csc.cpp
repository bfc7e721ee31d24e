// BT.709 studio-range conversions: B, G, R to 4:2:0 (planar and semi-planar) and
// planar 4:2:0 and 4:4:4 back to B, G, R.
#include "packed422/bt709.h"
#include "packed422/bt709_kernels.h"
#include "yuv/ycbcr601_inv_simd.h"

using namespace kvr;
using namespace kvr::bt709;

namespace {

using u8 = uint8_t;

// ---------------------------------------------------------------------------
// Forward: rows 2i, 2i+1 of the source to luma rows 2i, 2i+1 and chroma row i.

template <class L>
void fwd_planar(const u8* src, int srcStep, u8* const dst[3], const int dstStep[3], ImageSize roi) {
    // Each call gets two source rows, two luma rows and one row of each chroma plane. A height of
    // 5 gives two calls, and the fifth row is left alone.
    drive(roi.height / 2, Fwd420<CscFwdArith, L, false>::row, roi.width, pairs(src, srcStep), pairs(dst[0], dstStep[0]),
          rows(dst[1], dstStep[1]), rows(dst[2], dstStep[2]));
}

template <class L>
void fwd_semi(const u8* src, int srcStep, u8* dstY, int dstYStep, u8* dstCbCr, int dstCbCrStep, ImageSize roi) {
    // The kernel has one signature for both chroma layouts. The interleaved form has a single
    // chroma row, so this adapter fills the second chroma pointer with null and lets drive walk
    // one chroma plane.
    auto row = [](const u8* s0, const u8* s1, u8* y0, u8* y1, u8* c, int w) {
        Fwd420<CscFwdArith, L, true>::row(s0, s1, y0, y1, c, nullptr, w);
    };
    drive(roi.height / 2, row, roi.width, pairs(src, srcStep), pairs(dstY, dstYStep), rows(dstCbCr, dstCbCrStep));
}

// ---------------------------------------------------------------------------
// Inverse 4:4:4: every pixel in the Q4 block arithmetic (16- and 8-pixel vector
// steps, then the same arithmetic per pixel), through the row engine of the
// BT.601 inverses: the same sums of floor(v w / 512) terms, rounded by 8 and
// shifted by 4. The 3-byte form adds the products of the negated green weights,
// the 4-byte form subtracts the products of the weights.

constexpr ycc::BlockForm csc_form(Form f) {
    using K = CscInv;
    const bool sub = f == Form::Subtracted;
    // The sign sits either in the weight or in the operation, never in both. The choice shows in
    // the rounding: for a centred Cb of 1, floor(-1745 / 512) adds -4, while subtracting
    // floor(1745 / 512) takes away 3.
    const s16 gCb = s16(sub ? K::bGcb : -K::bGcb), gCr = s16(sub ? K::bGcr : -K::bGcr);
    // The initialiser is positional, so the order of the values matters. Worked case: Y = 235 with
    // neutral chroma gives floor(219 * 9535 / 512) = 4078, and (4078 + 8) >> 4 = 255.
    return {s16(K::yOff), 128, s16(K::bY), s16(K::bRcr), gCb, gCr, s16(K::bBcb), sub, 8, 8, 8, 4};
}
// These need static storage because the row templates take them by reference as template
// arguments.
constexpr ycc::BlockForm kCscNegative = csc_form(Form::Negative), kCscSubtracted = csc_form(Form::Subtracted);
static_assert(ycc::block_fits(kCscNegative) && ycc::block_fits(kCscSubtracted));
// The exact arithmetic: Q16 weights on Y - 16 and the centred chroma, rounded by 32768.
constexpr ycc::ScalarForm kCscExact =
    ycc::rounded({CscInv::eY, CscInv::eRcr, CscInv::eGcb, CscInv::eGcr, CscInv::eBcb});
// Results are saturated through a table, so a changed weight must keep every sum inside it. Before
// saturation B spans -289 (Y = 0, Cb = 0) to 547 (Y = 255, Cb = 255).
static_assert(ycc::scalar_in_table(kCscExact));

// Bytes is the output pixel size. The sink keeps the BGR3 channel order for both sizes, and alpha
// matters only when Bytes is 4.
template <const ycc::BlockForm& F, int Bytes>
void inv444(const u8* const src[3], int srcStep, u8* dst, int dstStep, ImageSize roi, u8 alpha) {
    drive(
        roi.height,
        [alpha](const u8* y, const u8* cb, const u8* cr, u8* d, int w) {
            // The span covers 0 to w with no exact tail, so a pixel's result does not depend on
            // its column, unlike in the 4:2:0 inverse. alpha is captured because drive hands over
            // only row pointers and the width.
            ycc::block_span<F>(ycc::PlanarSource<1>{{y}, cb, cr}, ycc::PixelSink<BGR3, Bytes>{{d}, alpha}, 0, w);
        },
        roi.width, rows(src[0], srcStep), rows(src[1], srcStep), rows(src[2], srcStep), rows(dst, dstStep));
}

}  // namespace

// ---------------------------------------------------------------------------
// B, G, R to 4:2:0.

KVR_IMPL void q4_ownBGRToYCbCr420_709CSC_8u_AC4P2R(const u8* pSrc, int srcStep, u8* pDstY, int dstYStep, u8* pDstCbCr,
                                                   int dstCbCrStep, ImageSize roiSize) {
    fwd_semi<BGRA4>(pSrc, srcStep, pDstY, dstYStep, pDstCbCr, dstCbCrStep, roiSize);
}
KVR_IMPL void q4_ownBGRToYCbCr420_709CSC_8u_C3P2R(const u8* pSrc, int srcStep, u8* pDstY, int dstYStep, u8* pDstCbCr,
                                                  int dstCbCrStep, ImageSize roiSize) {
    fwd_semi<BGR3>(pSrc, srcStep, pDstY, dstYStep, pDstCbCr, dstCbCrStep, roiSize);
}
KVR_IMPL void q4_ownBGRToYCbCr420_709CSC_8u_AC4P3R(const u8* pSrc, int srcStep, u8* const pDst[3], const int dstStep[3],
                                                   ImageSize roiSize) {
    fwd_planar<BGRA4>(pSrc, srcStep, pDst, dstStep, roiSize);
}
KVR_IMPL void q4_ownBGRToYCbCr420_709CSC_8u_C3P3R(const u8* pSrc, int srcStep, u8* const pDst[3], const int dstStep[3],
                                                  ImageSize roiSize) {
    fwd_planar<BGR3>(pSrc, srcStep, pDst, dstStep, roiSize);
}

KVR_IMPL Status q4_kvriBGRToYCbCr420_709CSC_8u_AC4P2R(const u8* pSrc, int srcStep, u8* pDstY, int dstYStep,
                                                      u8* pDstCbCr, int dstCbCrStep, ImageSize roiSize) {
    // A nonzero status leaves here before any pixel is converted.
    if (const Status s = check_ptrs_size(roiSize, 2, 2, pSrc, pDstY, pDstCbCr)) return s;
    q4_ownBGRToYCbCr420_709CSC_8u_AC4P2R(pSrc, srcStep, pDstY, dstYStep, pDstCbCr, dstCbCrStep, roiSize);
    // Worked out from the size after the driver has run, so the destination is already written
    // whatever status comes back.
    return odd420_status(roiSize);
}
KVR_IMPL Status q4_kvriBGRToYCbCr420_709CSC_8u_C3P2R(const u8* pSrc, int srcStep, u8* pDstY, int dstYStep, u8* pDstCbCr,
                                                     int dstCbCrStep, ImageSize roiSize) {
    if (const Status s = check_ptrs_size(roiSize, 2, 2, pSrc, pDstY, pDstCbCr)) return s;
    q4_ownBGRToYCbCr420_709CSC_8u_C3P2R(pSrc, srcStep, pDstY, dstYStep, pDstCbCr, dstCbCrStep, roiSize);
    return odd420_status(roiSize);
}
KVR_IMPL Status q4_kvriBGRToYCbCr420_709CSC_8u_AC4P3R(const u8* pSrc, int srcStep, u8* const pDst[3],
                                                      const int dstStep[3], ImageSize roiSize) {
    // Covers the two arrays themselves as well as the three plane pointers held in pDst, which the
    // driver reads without further tests.
    if (const Status s = check(kPtrsPlanesSize2x2, roiSize, {pSrc, pDst, dstStep}, {planes(pDst, 3)})) return s;
    q4_ownBGRToYCbCr420_709CSC_8u_AC4P3R(pSrc, srcStep, pDst, dstStep, roiSize);
    return odd420_status(roiSize);
}
KVR_IMPL Status q4_kvriBGRToYCbCr420_709CSC_8u_C3P3R(const u8* pSrc, int srcStep, u8* const pDst[3],
                                                     const int dstStep[3], ImageSize roiSize) {
    if (const Status s = check(kPtrsPlanesSize2x2, roiSize, {pSrc, pDst, dstStep}, {planes(pDst, 3)})) return s;
    q4_ownBGRToYCbCr420_709CSC_8u_C3P3R(pSrc, srcStep, pDst, dstStep, roiSize);
    return odd420_status(roiSize);
}

// The Y, Cr, Cb names: the caller's planes 0, 2, 1 (and their steps) are Y, Cb, Cr.
template <void (*Driver)(const u8*, int, u8* const[3], const int[3], ImageSize)>
static Status to_ycrcb420(const u8* pSrc, int srcStep, u8* const pDst[3], const int dstStep[3], ImageSize roiSize) {
    // Has to come first: the lines below read entries of pDst and dstStep, and the local array
    // named planes hides the planes() helper used here.
    if (const Status s = check(kPtrsPlanesSize2x2, roiSize, {pSrc, pDst, dstStep}, {planes(pDst, 3)})) return s;
    u8* const planes[3] = {pDst[0], pDst[2], pDst[1]};
    // Steps must be swapped exactly like the pointers, since the two chroma planes may have
    // different pitches: {64, 32, 40} becomes {64, 40, 32}.
    const int steps[3] = {dstStep[0], dstStep[2], dstStep[1]};
    Driver(pSrc, srcStep, planes, steps, roiSize);
    return odd420_status(roiSize);
}
KVR_IMPL Status q4_kvriBGRToYCrCb420_709CSC_8u_AC4P3R(const u8* pSrc, int srcStep, u8* const pDst[3],
                                                      const int dstStep[3], ImageSize roiSize) {
    return to_ycrcb420<q4_ownBGRToYCbCr420_709CSC_8u_AC4P3R>(pSrc, srcStep, pDst, dstStep, roiSize);
}
KVR_IMPL Status q4_kvriBGRToYCrCb420_709CSC_8u_C3P3R(const u8* pSrc, int srcStep, u8* const pDst[3],
                                                     const int dstStep[3], ImageSize roiSize) {
    return to_ycrcb420<q4_ownBGRToYCbCr420_709CSC_8u_C3P3R>(pSrc, srcStep, pDst, dstStep, roiSize);
}

// ---------------------------------------------------------------------------
// Planar 4:2:0 to B, G, R.

// Columns below 8 * floor(2n / 8) in the Q4 block arithmetic with the negated
// green weights (16- and 8-pixel steps of the row engine), the rest in the exact
// Q16 arithmetic, each chroma sample serving two pixels of both rows.
KVR_IMPL void q4_innerYCbCr420ToBGR_709CSC_8u_P3C3R(const u8* y0, const u8* y1, const u8* cb, const u8* cr, u8* d0,
                                                    u8* d1, int n) {
    // (2 * n) & ~7 is where the arithmetic changes, and equal samples can differ by one level
    // across it: Y = 141 with neutral chroma gives (2327 + 8) >> 4 = 145 in the block form but
    // (125 * 76284 + 32768) >> 16 = 146 in the exact one. Moving the split therefore changes
    // output. The 0 fills the alpha slot, which 3-byte pixels do not use.
    ycc::convert_row<kCscNegative, kCscExact>(ycc::PlanarSource<2, 2>{{y0, y1}, cb, cr},
                                              ycc::PixelSink<BGR3, 3, 2>{{d0, d1}, 0}, (2 * n) & ~7, 2 * n);
}

KVR_IMPL void q4_myYCbCr420ToBGR_709CSC_8u_P3C3R(const u8* y, const u8* cb, const u8* cr, u8* dst, int n, int m,
                                                 int yStep, int cbStep, int crStep, int dstStep) {
    // Luma and destination advance two rows per step while Cb and Cr advance one. The width handed
    // through is n, still in chroma samples; the inner kernel doubles it.
    drive(
        m,
        [](const u8* y0, const u8* y1, const u8* u, const u8* v, u8* d0, u8* d1, int w) {
            q4_innerYCbCr420ToBGR_709CSC_8u_P3C3R(y0, y1, u, v, d0, d1, w);
        },
        n, pairs(y, yStep), rows(cb, cbStep), rows(cr, crStep), pairs(dst, dstStep));
}

KVR_IMPL Status q4_kvriYCbCr420ToBGR_709CSC_8u_P3C3R(const u8* const pSrc[3], const int srcStep[3], u8* pDst,
                                                     int dstStep, ImageSize roiSize) {
    if (const Status s = check(kPtrsSizePlanes, roiSize, {pSrc, pDst}, {planes(pSrc, 3)}, {srcStep})) return s;
    // The halving rounds down, so a 7x5 size converts 6 columns and 4 rows, and the last column
    // and row of the destination keep their old contents.
    q4_myYCbCr420ToBGR_709CSC_8u_P3C3R(pSrc[0], pSrc[1], pSrc[2], pDst, roiSize.width / 2, roiSize.height / 2,
                                       srcStep[0], srcStep[1], srcStep[2], dstStep);
    return odd420_status(roiSize);
}

// ---------------------------------------------------------------------------
// Planar 4:4:4 to B, G, R.

KVR_IMPL void q4_ownYCbCrToBGR_709CSC_8u_P3C3R(const u8* const pSrc[3], int srcStep, u8* pDst, int dstStep,
                                               ImageSize roiSize) {
    // The alpha argument is a filler here, as the 3-byte sink has no place for it.
    inv444<kCscNegative, 3>(pSrc, srcStep, pDst, dstStep, roiSize, 0);
}
KVR_IMPL void q4_ownYCbCrToBGR_709CSC_8u_P3C4R(const u8* const pSrc[3], int srcStep, u8* pDst, int dstStep,
                                               ImageSize roiSize, u8 alpha) {
    // Must pair the subtracted form with 4 bytes; using the negated form would shift some green
    // values by a rounding step.
    inv444<kCscSubtracted, 4>(pSrc, srcStep, pDst, dstStep, roiSize, alpha);
}

KVR_IMPL Status q4_kvriYCbCrToBGR_709CSC_8u_P3C3R(const u8* const pSrc[3], int srcStep, u8* pDst, int dstStep,
                                                  ImageSize roiSize) {
    if (const Status s = check(kPtrsPlanesSize, roiSize, {pSrc, pDst}, {planes(pSrc, 3)})) return s;
    q4_ownYCbCrToBGR_709CSC_8u_P3C3R(pSrc, srcStep, pDst, dstStep, roiSize);
    // Every pixel has its own chroma sample, so odd sizes convert in full and need no special
    // status.
    return StatusOk;
}
KVR_IMPL Status q4_kvriYCbCrToBGR_709CSC_8u_P3C4R(const u8* const pSrc[3], int srcStep, u8* pDst, int dstStep,
                                                  ImageSize roiSize, u8 alpha) {
    // The single srcStep is passed by value, so unlike the 4:2:0 entry there is no step array to
    // check.
    if (const Status s = check(kPtrsPlanesSize, roiSize, {pSrc, pDst}, {planes(pSrc, 3)})) return s;
    q4_ownYCbCrToBGR_709CSC_8u_P3C4R(pSrc, srcStep, pDst, dstStep, roiSize, alpha);
    return StatusOk;
}
