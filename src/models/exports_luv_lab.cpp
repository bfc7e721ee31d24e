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
