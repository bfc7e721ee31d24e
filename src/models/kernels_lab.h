// Row kernels of the Lab conversions (packed: src row, dst row, width and, where
// present, the order flag, nonzero for B, G, R; planar: three row pointers per
// side and a 64-bit width).
#pragma once

#include "models/model_frame.h"

KVR_IMPL void q4_innerBGRToLab_32f_C3R(const float* src, float* dst, int width, int bgr);
KVR_IMPL void q4_innerBGRToLab_8u_C3R(const u8* src, u8* dst, int width, int bgr);
KVR_IMPL void q4_innerBGRToLab_8u16u_C3R(const u8* src, u16* dst, int width);
KVR_IMPL void q4_innerLabToBGR_32f_C3R(const float* src, float* dst, int width, int bgr);
KVR_IMPL void q4_innerLabToBGR_8u_C3R(const u8* src, u8* dst, int width, int bgr);
KVR_IMPL void q4_innerLabToBGR_16u8u_C3R(const u16* src, u8* dst, int width);

KVR_IMPL void q4_innerRGBToLab_32f_P3R(const float* const src[3], float* const dst[3], int64_t width);
KVR_IMPL void q4_innerLabToRGB_32f_P3R(const float* const src[3], float* const dst[3], int64_t width);
KVR_IMPL void q4_innerRGBToLab_64f_P3R(const double* const src[3], double* const dst[3], int64_t width);
KVR_IMPL void q4_innerLabToRGB_64f_P3R(const double* const src[3], double* const dst[3], int64_t width);
