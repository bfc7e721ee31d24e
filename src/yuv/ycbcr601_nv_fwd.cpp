// RGB / BGR -> BT.601 YCbCr 4:2:0 semi-planar: a luma plane and one plane of
// Cb,Cr pairs. Vector steps in the Q14 rounded-term form (luma offset 16 units
// + 2/64), the last width/2 mod 4 blocks in the Q16 block-sum form.
#include "frame/checks.h"
#include "yuv/ycbcr601_fwd_sub.h"

namespace kvr::ycf {
namespace {

template <class Ord>
void drive_nv(const u8* src, int srcStep, u8* y, int yStep, u8* cbcr, int cbcrStep, ImageSize roi) {
    drive_420<Ord, Q14RoundedLow, false>(
        src, srcStep, y, yStep, [&](int k) { return InterleavedChroma{row_at(cbcr, cbcrStep, k)}; }, roi);
}

using NvDriver = void (*)(const u8*, int, u8*, int, u8*, int, ImageSize);

Status convert_nv(NvDriver drv, const u8* src, int srcStep, u8* y, int yStep, u8* cbcr, int cbcrStep, ImageSize roi) {
    if (Status st = check_ptrs_size(roi, 1, 1, y, cbcr, src)) return st;
    drv(src, srcStep, y, yStep, cbcr, cbcrStep, roi);
    return odd420_status(roi);
}

}  // namespace
}  // namespace kvr::ycf

using namespace kvr;
using namespace kvr::ycf;

// The drivers, each with its source channel order: (source, step, luma plane,
// step, Cb,Cr plane, step, size).
KVR_IMPL constinit const NvDriver q4_ownBGRToYCbCr420_8u_AC4P2R = drive_nv<BGR4>;
KVR_IMPL constinit const NvDriver q4_ownBGRToYCbCr420_8u_C3P2R = drive_nv<BGR3>;
KVR_IMPL constinit const NvDriver q4_ownRGBToYCbCr420_8u_C3P2R = drive_nv<RGB3>;
KVR_IMPL constinit const NvDriver q4_ownRGBToYCbCr420_8u_C4P2R = drive_nv<RGB4>;

namespace {

// The export form: the arguments checked, then the driver.
template <const NvDriver& drv>
Status nv_export(const u8* src, int srcStep, u8* dstY, int dstYStep, u8* dstCbCr, int dstCbCrStep, ImageSize roi) {
    return convert_nv(drv, src, srcStep, dstY, dstYStep, dstCbCr, dstCbCrStep, roi);
}

}  // namespace

#include "bind/yuv/exports_ycbcr601_nv_fwd.inc"
