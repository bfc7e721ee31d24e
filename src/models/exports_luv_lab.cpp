// The LUV forward and Lab exports, bound on their lines of
// exports_models_luv_lab.def: each names its shell or driver and its row kernel.
#include "models/kernels_lab.h"
#include "models/kernels_luv_fwd.h"
#include "models/lab_planar_shell.h"
#include "models/model_frame.h"

#include <kvrcc_impl.h>

using namespace kvr;
using namespace kvr::models;

namespace {

// The float LUV driver with its order flag fixed, in the frame's driver form.
template <int Bgr>
void luv32f_rows(const float* s, ptrdiff_t ss, float* d, ptrdiff_t ds, ImageSize r, int channels) {
    q4_myRGBToLUV_32f_C3R(s, ss, d, ds, r, channels, Bgr);
}

// Packed Lab: pointers, then the size; then each row through its kernel, rows
// addressed by byte steps. Flag -1: the kernel takes no order flag.
template <auto K, int Flag, class S, class D>
Status lab_rows(const S* src, int srcStep, D* dst, int dstStep, ImageSize roi) {
    const Status st = check_ptrs_size(roi, 1, 1, src, dst);
    if (st != StatusOk) return st;
    for (ptrdiff_t y = 0; y < roi.height; ++y) {
        if constexpr (Flag < 0) K(row_at(src, srcStep, y), row_at(dst, dstStep, y), roi.width);
        else K(row_at(src, srcStep, y), row_at(dst, dstStep, y), roi.width, Flag);
    }
    return StatusOk;
}

}  // namespace

#include "bind/models/exports_models_luv_lab.inc"

// Written out: their addresses are taken as functions.
// clang-format off
KVR_IMPL Status q4_kvriRGBToLUV_16u_C3R(const u16* s, int ss, u16* d, int ds, ImageSize r) { return shell<q4_innerRGBToLUV_16u_C3R, 3>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriRGBToLUV_16u_AC4R(const u16* s, int ss, u16* d, int ds, ImageSize r) { return shell<q4_innerRGBToLUV_16u_C3R, 4>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriRGBToLUV_16s_C3R(const s16* s, int ss, s16* d, int ds, ImageSize r) { return shell<q4_innerRGBToLUV_16s_C3R, 3>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriRGBToLUV_16s_AC4R(const s16* s, int ss, s16* d, int ds, ImageSize r) { return shell<q4_innerRGBToLUV_16s_C3R, 4>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriLabToBGR_8u_C3R(const u8* s, int ss, u8* d, int ds, ImageSize r) { return lab_rows<q4_innerLabToBGR_8u_C3R, 1>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriLabToRGB_8u_C3R(const u8* s, int ss, u8* d, int ds, ImageSize r) { return lab_rows<q4_innerLabToBGR_8u_C3R, 0>(s, ss, d, ds, r); }
// clang-format on
