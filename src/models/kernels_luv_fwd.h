// Row kernels and the float driver of the LUV forward conversions.
#pragma once

#include "models/model_frame.h"

// 8-bit R, G, B (or B, G, R) to L, U, V codes: channel count 3 or 4 (the fourth
// byte neither read nor written).
KVR_IMPL RowFn<u8> q4_localRGBToLUV_8u_C3R;
KVR_IMPL RowFn<u8> q4_localBGRToLUV_8u_C3R;
// 16-bit codes, channel count 3 or 4.
KVR_IMPL RowFn<u16> q4_innerRGBToLUV_16u_C3R;
KVR_IMPL RowFn<s16> q4_innerRGBToLUV_16s_C3R;
// Float L, u, v, unclamped.
KVR_IMPL FixedRowFn<float> q4_innerRGBToLUV_32f_C3R;
KVR_IMPL FixedRowFn<float> q4_innerRGBToLUV_32f_AC4R;
KVR_IMPL FixedRowFn<float> q4_innerBGRToLUV_32f_C3R;
// Rows addressed by byte steps; four channels take the AC4R kernel, else the
// flag chooses B, G, R (nonzero) or R, G, B order.
KVR_IMPL void q4_myRGBToLUV_32f_C3R(const float* src, ptrdiff_t srcStep, float* dst, ptrdiff_t dstStep, ImageSize roi,
                                    int channels, int bgr);
