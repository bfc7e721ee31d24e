// The shell of the planar Lab exports with 64-bit sizes and steps (checks, rows,
// the contiguous collapse), and the widening of the short forms.
#pragma once

#include "frame/checks.h"
#include "models/model_frame.h"

namespace kvr::models {

template <class T>
using PlanarKernel = void (*)(const T* const*, T* const*, int64_t);

// Null pointers in the documented order, then the size.
template <class T>
Status check_planar(const T* const* src, const int64_t* srcStep, T* const* dst, const int64_t* dstStep, ImageSize64 roi) {
    if (src == nullptr || dst == nullptr) return StatusNullPointer;
    if (any_plane_null<3>(src) || srcStep == nullptr || any_plane_null<3>(dst) || dstStep == nullptr)
        return StatusNullPointer;
    if (roi.width < 1 || roi.height < 1) return StatusSizeError;
    return StatusOk;
}

// One row per kernel call; with Collapse, a contiguous image (every step equal to
// the row's bytes) is one call over all its pixels, when that count and its bytes
// fit in 64 bits.
template <class T, PlanarKernel<T> K, bool Collapse>
Status planar_rows(const T* const* src, const int64_t* srcStep, T* const* dst, const int64_t* dstStep, ImageSize64 roi) {
    const Status st = check_planar(src, srcStep, dst, dstStep, roi);
    if (st != StatusOk) return st;
    if constexpr (Collapse) {
        int64_t rowBytes, pixels, bytes;
        if (!__builtin_mul_overflow(roi.width, int64_t(sizeof(T)), &rowBytes) &&
            !__builtin_mul_overflow(roi.width, roi.height, &pixels) &&
            !__builtin_mul_overflow(pixels, int64_t(sizeof(T)), &bytes)) {
            bool contiguous = true;
            for (int k = 0; k < 3; ++k) contiguous = contiguous && srcStep[k] == rowBytes && dstStep[k] == rowBytes;
            if (contiguous) {
                K(src, dst, pixels);
                return StatusOk;
            }
        }
    }
    for (int64_t y = 0; y < roi.height; ++y) {
        const T* s[3];
        T* d[3];
        for (int k = 0; k < 3; ++k) {
            s[k] = row_at(src[k], srcStep[k], y);
            d[k] = row_at(dst[k], dstStep[k], y);
        }
        K(s, d, roi.width);
    }
    return StatusOk;
}

// Short forms: the step arrays first, then everything widened to 64 bits and
// handed to the long form.
template <auto& Long, class T>
Status widened(const T* const* src, const int* srcStep, T* const* dst, const int* dstStep, ImageSize roi) {
    if (srcStep == nullptr || dstStep == nullptr) return StatusNullPointer;
    const int64_t s[3] = {srcStep[0], srcStep[1], srcStep[2]}, d[3] = {dstStep[0], dstStep[1], dstStep[2]};
    return Long(src, s, dst, d, ImageSize64{roi.width, roi.height});
}

}  // namespace kvr::models
