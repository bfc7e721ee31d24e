// Row kernels of the XYZ and YCC models (src row, dst row, width, channel count 3 or 4;
// the _AC4R twins take no channel count).
#pragma once

#include "models/model_frame.h"

KVR_IMPL RowFn<u8> q4_innerRGBToXYZ_8u_C3R;
KVR_IMPL RowFn<u8> q4_innerXYZToRGB_8u_C3R;
KVR_IMPL RowFn<u8> q4_innerRGBToYCC_8u_C3R;
KVR_IMPL RowFn<u8> q4_innerYCCToRGB_8u_C3R;
KVR_IMPL RowFn<u16> q4_innerRGBToXYZ_16u_C3R;
KVR_IMPL RowFn<s16> q4_innerRGBToXYZ_16s_C3R;
KVR_IMPL RowFn<float> q4_innerRGBToXYZ_32f_C3R;
KVR_IMPL RowFn<u16> q4_innerXYZToRGB_16u_C3R;
KVR_IMPL RowFn<s16> q4_innerXYZToRGB_16s_C3R;
KVR_IMPL RowFn<float> q4_innerXYZToRGB_32f_C3R;
KVR_IMPL RowFn<u16> q4_innerRGBToYCC_16u_C3R;
KVR_IMPL RowFn<s16> q4_innerRGBToYCC_16s_C3R;
KVR_IMPL RowFn<float> q4_innerRGBToYCC_32f_C3R;
KVR_IMPL RowFn<u16> q4_innerYCCToRGB_16u_C3R;
KVR_IMPL FixedRowFn<u16> q4_innerYCCToRGB_16u_AC4R;
KVR_IMPL RowFn<s16> q4_innerYCCToRGB_16s_C3R;
KVR_IMPL RowFn<float> q4_innerYCCToRGB_32f_C3R;
