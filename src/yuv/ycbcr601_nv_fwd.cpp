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

// Each export with its source channel order: q4_own<name> walks the image,
// q4_kvri<name> checks the arguments and calls it.
#define KVR_NV_FWD(name, Ord)                                                                                       \
    KVR_IMPL void q4_own##name(const u8* s, int ss, u8* y, int ys, u8* c, int cs, ImageSize roi) {                  \
        drive_nv<Ord>(s, ss, y, ys, c, cs, roi);                                                                    \
    }                                                                                                               \
    KVR_IMPL Status q4_kvri##name(const u8* src, int srcStep, u8* dstY, int dstYStep, u8* dstCbCr, int dstCbCrStep, \
                                  ImageSize roi) {                                                                  \
        return convert_nv(q4_own##name, src, srcStep, dstY, dstYStep, dstCbCr, dstCbCrStep, roi);                   \
    }
KVR_NV_FWD(BGRToYCbCr420_8u_AC4P2R, BGR4)
KVR_NV_FWD(BGRToYCbCr420_8u_C3P2R, BGR3)
KVR_NV_FWD(RGBToYCbCr420_8u_C3P2R, RGB3)
KVR_NV_FWD(RGBToYCbCr420_8u_C4P2R, RGB4)
#undef KVR_NV_FWD
