// BT.601 YCbCr planar 4:2:0 and 4:1:1 to RGB.
#include "frame/checks.h"
#include "frame/drivers.h"
#include "yuv/ycbcr601_inv_simd.h"

using namespace kvr;
using namespace kvr::ycc;

namespace {

using P3 = const u8* const*;

// One row pair: n chroma samples of Cb and Cr serve 2n pixels of both rows; the
// first `blockSamples` samples in form F, the rest in form T.
template <const BlockForm& F, const ScalarForm& T, class O, int Bytes>
void pair420(const u8* y0, const u8* y1, const u8* cb, const u8* cr, u8* d0, u8* d1, int n, int blockSamples,
             u8 alpha) {
    convert_row<F, T>(PlanarSource<2, 2>{{y0, y1}, cb, cr}, PixelSink<O, Bytes, 2>{{d0, d1}, alpha}, 2 * blockSamples,
                      2 * n);
}

// Calls kernel(y0, y1, plane1, plane2, d0, d1, n) for every whole row pair.
template <class Kernel>
void walk_pairs(P3 src, const int* steps, u8* dst, int dstStep, ImageSize roi, Kernel&& kernel) {
    drive(roi.height / 2, kernel, roi.width / 2, pairs(src[0], steps[0]), rows(src[1], steps[1]),
          rows(src[2], steps[2]), pairs(dst, dstStep));
}



// 4:1:1 rows: whole groups in the 12-bit rounded form; 3 leftover pixels in the
// same form, 1 or 2 in the rounded set-C form, all with the last group's chroma.
template <int Bytes>
void rows411(P3 src, const int* steps, u8* dst, int dstStep, ImageSize roi, u8 alpha) {
    const int w = roi.width, groups = w / 4, xb = w % 4 == 3 ? w : 4 * groups;
    drive(
        roi.height,
        [&](const u8* y, const u8* cb, const u8* cr, u8* d, int) {
            convert_row<kRounded12, kRoundedC>(PlanarSource<4>{{y}, cb, cr, groups - 1},
                                               PixelSink<OrderBGR, Bytes>{{d}, alpha}, xb, w);
        },
        w, rows(src[0], steps[0]), rows(src[1], steps[1]), rows(src[2], steps[2]), rows(dst, dstStep));
}

}  // namespace

// Every pixel in the 12-bit folded form.
KVR_IMPL void q4_innerYCbCr420ToBGR_8u_P3C4R(const u8* y0, const u8* y1, const u8* cb, const u8* cr, u8* d0, u8* d1,
                                             int n, u8 alpha) {
    pair420<kFolded12, kRoundedB, OrderBGR, 4>(y0, y1, cb, cr, d0, d1, n, n, alpha);
}

// Whole groups of 4 samples in the 13-bit rounded form, the rest in set B rounded.
KVR_IMPL void q4_innerYCrCb420ToRGB_8u_P3C4R(const u8* y0, const u8* y1, const u8* cr, const u8* cb, u8* d0, u8* d1,
                                             int n, u8 alpha) {
    pair420<kRounded13, kRoundedB, OrderRGB, 4>(y0, y1, cb, cr, d0, d1, n, n & ~3, alpha);
}

KVR_IMPL Status q4_kvriYCbCr420ToBGR_8u_P3C4R(P3 src, const int* srcSteps, u8* dst, int dstStep, ImageSize roi,
                                              u8 alpha) {
    if (Status s = check(kPtrsSizePlanes, roi, {src, srcSteps, dst}, {planes(src, 3)})) return s;
    walk_pairs(src, srcSteps, dst, dstStep, roi, [alpha](auto... a) { q4_innerYCbCr420ToBGR_8u_P3C4R(a..., alpha); });
    return odd420_status(roi);
}

KVR_IMPL Status q4_kvriYCrCb420ToRGB_8u_P3C4R(P3 src, const int* srcSteps, u8* dst, int dstStep, ImageSize roi,
                                              u8 alpha) {
    if (Status s = check(kPtrsSizePlanes, roi, {src, srcSteps, dst}, {planes(src, 3)})) return s;
    walk_pairs(src, srcSteps, dst, dstStep, roi, [alpha](auto... a) { q4_innerYCrCb420ToRGB_8u_P3C4R(a..., alpha); });
    return odd420_status(roi);
}

// Whole groups of 4 samples in the 12-bit rounded form, the rest in set B rounded.
template <class O>
static Status ycbcr420_c3(P3 src, const int* srcSteps, u8* dst, int dstStep, ImageSize roi) {
    if (Status s = check(kPtrsSizePlanes, roi, {src, srcSteps, dst}, {planes(src, 3)})) return s;
    walk_pairs(src, srcSteps, dst, dstStep, roi,
               [](const u8* y0, const u8* y1, const u8* cb, const u8* cr, u8* d0, u8* d1, int n) {
                   pair420<kRounded12, kRoundedB, O, 3>(y0, y1, cb, cr, d0, d1, n, n & ~3, 0);
               });
    return odd420_status(roi);
}

KVR_IMPL Status q4_kvriYCbCr420ToBGR_8u_P3C3R(P3 src, const int* srcSteps, u8* dst, int dstStep, ImageSize roi) {
    return ycbcr420_c3<OrderBGR>(src, srcSteps, dst, dstStep, roi);
}

KVR_IMPL Status q4_kvriYCbCr420ToRGB_8u_P3C3R(P3 src, const int* srcSteps, u8* dst, int dstStep, ImageSize roi) {
    return ycbcr420_c3<OrderRGB>(src, srcSteps, dst, dstStep, roi);
}

// Interpolated chroma: samples below 8 * floor((n - 1) / 8) in the 12-bit
// truncating form (a block also reads the sample after it), the rest, the last
// sample included, in the 12-bit scalar form. With one pixel per row there is
// no chroma sample and nothing to convert.
KVR_IMPL void q4_myYCrCb420ToBGR_8u_P3C4R(P3 src, const int* srcSteps, u8* dst, int dstStep, ImageSize roi, u8 alpha) {
    const int n = roi.width / 2;
    if (n < 1) return;
    const int blockPixels = 16 * ((n - 1) / 8);
    walk_pairs(src, srcSteps, dst, dstStep, roi,
               [&](const u8* y0, const u8* y1, const u8* cr, const u8* cb, u8* d0, u8* d1, int) {
                   convert_row<kTruncating12, kScalar12>(FilteredSource{{y0, y1}, cb, cr, n},
                                                         PixelSink<OrderBGR, 4, 2>{{d0, d1}, alpha}, blockPixels,
                                                         2 * n);
               });
}

KVR_IMPL Status q4_kvriYCrCb420ToBGR_Filter_8u_P3C4R(P3 src, const int* srcSteps, u8* dst, int dstStep, ImageSize roi,
                                                     u8 alpha) {
    if (Status s = check(kPtrsSizePlanes, roi, {src, srcSteps, dst}, {planes(src, 3)})) return s;
    q4_myYCrCb420ToBGR_8u_P3C4R(src, srcSteps, dst, dstStep, roi, alpha);
    return odd420_status(roi);
}

KVR_IMPL void q4_myYCbCr411ToBGR_8u_P3C3R(P3 src, const int* srcSteps, u8* dst, int dstStep, ImageSize roi) {
    rows411<3>(src, srcSteps, dst, dstStep, roi, 0);
}

KVR_IMPL void q4_myYCbCr411ToBGR_8u_P3C4R(P3 src, const int* srcSteps, u8* dst, int dstStep, ImageSize roi, u8 alpha) {
    rows411<4>(src, srcSteps, dst, dstStep, roi, alpha);
}

KVR_IMPL Status q4_kvriYCbCr411ToBGR_8u_P3C3R(P3 src, const int* srcSteps, u8* dst, int dstStep, ImageSize roi) {
    if (Status s = check(kPtrsPlanesSize4x1, roi, {src, srcSteps, dst}, {planes(src, 3)})) return s;
    q4_myYCbCr411ToBGR_8u_P3C3R(src, srcSteps, dst, dstStep, roi);
    return StatusOk;
}

KVR_IMPL Status q4_kvriYCbCr411ToBGR_8u_P3C4R(P3 src, const int* srcSteps, u8* dst, int dstStep, ImageSize roi,
                                              u8 alpha) {
    if (Status s = check(kPtrsPlanesSize4x1, roi, {src, srcSteps, dst}, {planes(src, 3)})) return s;
    q4_myYCbCr411ToBGR_8u_P3C4R(src, srcSteps, dst, dstStep, roi, alpha);
    return StatusOk;
}
