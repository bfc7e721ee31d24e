// BT.601 YCbCr 4:4:4 to RGB.
#include "frame/checks.h"
#include "frame/drivers.h"
#include "yuv/ycbcr601_inv_simd.h"

using namespace kvr;
using namespace kvr::ycc;

namespace {

using P3 = const u8* const*;

template <const BlockForm& F, const ScalarForm& T, class O, int Bytes>
void planes_to_pixels(P3 src, int srcStep, u8* dst, int dstStep, ImageSize roi, int xb, u8 alpha = 0) {
    drive(
        roi.height,
        [&](const u8* y, const u8* cb, const u8* cr, u8* d, int w) {
            convert_row<F, T>(PlanarSource<1>{{y}, cb, cr}, PixelSink<O, Bytes>{{d}, alpha}, xb, w);
        },
        roi.width, rows(src[0], srcStep), rows(src[1], srcStep), rows(src[2], srcStep), rows(dst, dstStep));
}


}  // namespace

// Every pixel in the 13-bit rounded form.
KVR_IMPL void q4_ownYCbCrToBGR_8u_P3C4R(P3 src, int srcStep, u8* dst, int dstStep, ImageSize roi, u8 alpha) {
    planes_to_pixels<kRounded13, kRoundedA, OrderBGR, 4>(src, srcStep, dst, dstStep, roi, roi.width, alpha);
}

KVR_IMPL Status q4_kvriYCbCrToBGR_8u_P3C4R(P3 src, int srcStep, u8* dst, int dstStep, ImageSize roi, u8 alpha) {
    if (Status s = check(kPtrsPlanesSize, roi, {src, dst}, {planes(src, 3)})) return s;
    q4_ownYCbCrToBGR_8u_P3C4R(src, srcStep, dst, dstStep, roi, alpha);
    return StatusOk;
}

// 13-bit rounded on the first width & ~7 pixels, set A rounded on the rest.
KVR_IMPL void q4_innerYCbCrToRGB_8u_P3C4R(const u8* y, const u8* cb, const u8* cr, u8* dst, int width, u8 alpha) {
    convert_row<kRounded13, kRoundedA>(PlanarSource<1>{{y}, cb, cr}, PixelSink<OrderRGB, 4>{{dst}, alpha}, width & ~7,
                                       width);
}

KVR_IMPL void q4_myYCbCrToRGB_8u_P3C4R(const u8* y, const u8* cb, const u8* cr, u8* dst, int width, int height,
                                       int srcStep, int dstStep, u8 alpha) {
    drive(
        height,
        [alpha](const u8* ry, const u8* rcb, const u8* rcr, u8* d, int w) {
            q4_innerYCbCrToRGB_8u_P3C4R(ry, rcb, rcr, d, w, alpha);
        },
        width, rows(y, srcStep), rows(cb, srcStep), rows(cr, srcStep), rows(dst, dstStep));
}

KVR_IMPL Status q4_kvriYCbCrToRGB_8u_P3C4R(P3 src, int srcStep, u8* dst, int dstStep, ImageSize roi, u8 alpha) {
    if (any_null(src, dst)) return StatusNullPointer;
    if (size_below(roi, 1, 1)) return StatusSizeError;
    if (any_plane_null<3>(src)) return StatusNullPointer;
    q4_myYCbCrToRGB_8u_P3C4R(src[0], src[1], src[2], dst, roi.width, roi.height, srcStep, dstStep, alpha);
    return StatusOk;
}

// 12-bit rounded on the first width & ~7 pixels, set A rounded on the rest.
KVR_IMPL Status q4_kvriYCbCrToBGR_8u_P3C3R(P3 src, int srcStep, u8* dst, int dstStep, ImageSize roi) {
    if (Status s = check(kPtrsPlanesSize, roi, {src, dst}, {planes(src, 3)})) return s;
    planes_to_pixels<kRounded12, kRoundedA, OrderBGR, 3>(src, srcStep, dst, dstStep, roi, roi.width & ~7);
    return StatusOk;
}

KVR_IMPL Status q4_kvriYCbCrToRGB_8u_P3C3R(P3 src, int srcStep, u8* dst, int dstStep, ImageSize roi) {
    if (Status s = check(kPtrsPlanesSize, roi, {src, dst}, {planes(src, 3)})) return s;
    planes_to_pixels<kRounded12, kRoundedA, OrderRGB, 3>(src, srcStep, dst, dstStep, roi, roi.width & ~7);
    return StatusOk;
}

KVR_IMPL Status q4_kvriYCbCrToRGB_8u_C3R(const u8* src, int srcStep, u8* dst, int dstStep, ImageSize roi) {
    if (Status s = check_ptrs_size(roi, 1, 1, src, dst)) return s;
    drive(
        roi.height,
        [](const u8* s, u8* d, int w) {
            convert_row<kRounded12, kRoundedA>(Interleaved444Source<3>{s}, PixelSink<OrderRGB, 3>{{d}}, w & ~7, w);
        },
        roi.width, rows(src, srcStep), rows(dst, dstStep));
    return StatusOk;
}

// 13-bit truncating on the first width & ~3 pixels, set B rounded on the rest.
KVR_IMPL Status q4_kvriYCbCrToRGB_8u_P3R(P3 src, int srcStep, u8* const* dst, int dstStep, ImageSize roi) {
    if (Status s = check(kPtrsSizePlanes, roi, {src, dst}, {planes(dst, 3), planes(src, 3)})) return s;
    drive(
        roi.height,
        [](const u8* y, const u8* cb, const u8* cr, u8* r, u8* g, u8* b, int w) {
            convert_row<kTruncating13, kRoundedB>(PlanarSource<1>{{y}, cb, cr}, PlaneSink{r, g, b}, w & ~3, w);
        },
        roi.width, rows(src[0], srcStep), rows(src[1], srcStep), rows(src[2], srcStep), rows(dst[0], dstStep),
        rows(dst[1], dstStep), rows(dst[2], dstStep));
    return StatusOk;
}

// Scalar throughout, set B truncating; byte 3 neither read nor written.
KVR_IMPL void q4_innerYCbCrToRGB_AC4R(const u8* src, u8* dst, int width) {
    scalar_span<kTruncatingB>(Interleaved444Source<4>{src}, KeepAlphaSink{{dst}}, 0, width);
}

KVR_IMPL void q4_myYCbCrToRGBA_AC4R(const u8* src, u8* dst, int width, int height, int srcStep, int dstStep) {
    drive(height, q4_innerYCbCrToRGB_AC4R, width, rows(src, srcStep), rows(dst, dstStep));
}

KVR_IMPL Status q4_kvriYCbCrToRGB_8u_AC4R(const u8* src, int srcStep, u8* dst, int dstStep, ImageSize roi) {
    if (Status s = check_ptrs_size(roi, 1, 1, src, dst)) return s;
    q4_myYCbCrToRGBA_AC4R(src, dst, roi.width, roi.height, srcStep, dstStep);
    return StatusOk;
}
