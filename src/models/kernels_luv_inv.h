// Row kernels of the LUV inverse. The float and 8-bit frame kernels take a fifth
// argument that selects B, G, R order when nonzero; the three-channel float and
// 8-bit rows of the exports that walk their own rows are in kvr::models::luv.
#pragma once

#include "models/model_frame.h"

KVR_IMPL void q4_innerLUVToRGB_32f_C3R(const float* src, float* dst, int width, int channels, int bgr);
KVR_IMPL void q4_innerLUVToRGB_8u_C3R(const u8* src, u8* dst, int width, int channels, int bgr);
KVR_IMPL RowFn<u16> q4_innerLUVToRGB_16u_C3R;
KVR_IMPL RowFn<s16> q4_innerLUVToRGB_16s_C3R;

namespace kvr::models::luv {
void rows_32f_c3(const float* src, float* dst, int width, bool bgr);
void rows_8u_c3(const u8* src, u8* dst, int width, bool bgr);

// The frame's driver for kernels with an order flag: every row with flag 0.
template <class T, void (*K)(const T*, T*, int, int, int)>
void rows_rgb(const T* src, ptrdiff_t srcStep, T* dst, ptrdiff_t dstStep, ImageSize roi, int channels) {
    for (ptrdiff_t y = 0; y < roi.height; ++y) K(row_at(src, srcStep, y), row_at(dst, dstStep, y), roi.width, channels, 0);
}

// Three-channel rows walked by byte steps after the pointer and size checks.
template <class T, void (*K)(const T*, T*, int, bool), bool Bgr>
inline Status own_rows(const T* src, int srcStep, T* dst, int dstStep, ImageSize roi) {
    const Status st = check_ptrs_size(roi, 1, 1, src, dst);
    if (st != StatusOk) return st;
    for (ptrdiff_t y = 0; y < roi.height; ++y) K(row_at(src, srcStep, y), row_at(dst, dstStep, y), roi.width, Bgr);
    return StatusOk;
}
}  // namespace kvr::models::luv
