// RGB / BGR -> BT.601 YCbCr planar 4:2:0 and 4:1:1 (three destination planes,
// one step each). The YCrCb forms run the YCbCr drivers with the chroma planes
// and their steps swapped.
#include "frame/checks.h"
#include "frame/drivers.h"
#include "yuv/ycbcr601_fwd_sub.h"

namespace kvr::ycf {
namespace {

template <class Ord, class Form, bool TwoBlockStep>
void drive_420_planar(const u8* src, int srcStep, u8* const* dst, const int* steps, ImageSize roi) {
    drive_420<Ord, Form, TwoBlockStep>(
        src, srcStep, dst[0], steps[0],
        [&](int k) { return PlanarChroma{row_at(dst[1], steps[1], k), row_at(dst[2], steps[2], k)}; }, roi);
}

template <class Ord, class Form, bool LeftoverLuma>
void drive_411(const u8* src, int srcStep, u8* const* dst, const int* steps, ImageSize roi) {
    drive(roi.height, row_411<Ord, Form, LeftoverLuma>, roi.width, rows(src, srcStep), rows(dst[0], steps[0]),
          rows(dst[1], steps[1]), rows(dst[2], steps[2]));
}

using PlanarDriver = void (*)(const u8*, int, u8* const*, const int*, ImageSize);

// Runs a Y,Cb,Cr driver for a Y,Cr,Cb destination.
template <class Driver>
void swapped_chroma(Driver drv, const u8* src, int srcStep, u8* const* dst, const int* steps, ImageSize roi) {
    u8* const planes[3] = {dst[0], dst[2], dst[1]};
    const int planeSteps[3] = {steps[0], steps[2], steps[1]};
    drv(src, srcStep, planes, planeSteps, roi);
}

}  // namespace
}  // namespace kvr::ycf

using namespace kvr;
using namespace kvr::ycf;

// Row-pair kernel and driver of the RGB 4:2:0 form (luma offset 16 units + 2/64).
KVR_IMPL void q4_innerRGBToYCbCr420_8u_C3P3R(const u8* s0, const u8* s1, u8* y0, u8* y1, u8* cb, u8* cr, int n) {
    row_pair_420<RGB3, Q14RoundedLow, false>(s0, s1, y0, y1, PlanarChroma{cb, cr}, n);
}
KVR_IMPL void q4_myRGBToYCbCr420_8u_C3P3R(const u8* src, u8* y, u8* cb, u8* cr, int n, int m, int srcStep, int yStep,
                                          int cbStep, int crStep) {
    drive(m, q4_innerRGBToYCbCr420_8u_C3P3R, n, pairs(src, srcStep), pairs(y, yStep), rows(cb, cbStep),
          rows(cr, crStep));
}

// Drivers writing Y, Cb, Cr into planes 0, 1, 2 of the arrays they receive, each
// with its source channel order and form.
KVR_IMPL constinit const PlanarDriver q4_ownBGRToYCbCr420_8u_C3P3R = drive_420_planar<BGR3, Q14RoundedHalf, false>;
KVR_IMPL constinit const PlanarDriver q4_ownBGRToYCbCr420_8u_AC4P3R = drive_420_planar<BGR4, Q15FloorForm, true>;
KVR_IMPL constinit const PlanarDriver q4_ownRGBToYCrCb420_8u_AC4P3R = drive_420_planar<RGB4, Q15FloorForm, true>;
KVR_IMPL constinit const PlanarDriver q4_ownBGRToYCbCr411_8u_AC4P3R = drive_411<BGR4, Q15FloorForm, true>;
KVR_IMPL constinit const PlanarDriver q4_ownBGRToYCbCr411_8u_C3P3R = drive_411<BGR3, Q14LateOffset, false>;

// The RGB 4:2:0 export: its own check order (the size before the plane pointers)
// and its row-pair driver.
KVR_IMPL Status q4_kvriRGBToYCbCr420_8u_C3P3R(const u8* src, int srcStep, u8* const dst[3], const int dstSteps[3],
                                              ImageSize roi) {
    if (src == nullptr || dst == nullptr || dstSteps == nullptr) return StatusNullPointer;
    if (size_below(roi, 1, 1)) return StatusSizeError;
    if (any_plane_null<3>(dst)) return StatusNullPointer;
    q4_myRGBToYCbCr420_8u_C3P3R(src, dst[0], dst[1], dst[2], roi.width / 2, roi.height / 2, srcStep, dstSteps[0],
                                dstSteps[1], dstSteps[2]);
    return odd420_status(roi);
}

namespace {

// Every plane pointer before the size; YCrCb destinations swap the chroma planes.
Status convert(PlanarDriver drv, bool swapChroma, bool is411, const u8* src, int srcStep, u8* const* dst,
               const int* steps, ImageSize roi) {
    if (Status st = check(is411 ? kPtrsPlanesSize4x1 : kPtrsPlanesSize2x2, roi, {src, dst, steps}, {planes(dst, 3)})) return st;
    if (swapChroma) swapped_chroma(drv, src, srcStep, dst, steps, roi);
    else drv(src, srcStep, dst, steps, roi);
    return is411 ? odd411_status(roi) : odd420_status(roi);
}

// The export form over the driver and the destination planes.
enum DstPlanes { kYCbCr420, kYCrCb420, kYCbCr411 };

template <const PlanarDriver& drv, DstPlanes D>
Status planar_export(const u8* src, int srcStep, u8* const dst[3], const int dstSteps[3], ImageSize roi) {
    return convert(drv, D == kYCrCb420, D == kYCbCr411, src, srcStep, dst, dstSteps, roi);
}

}  // namespace

#include "bind/yuv/exports_ycbcr601_fwd_420.inc"
