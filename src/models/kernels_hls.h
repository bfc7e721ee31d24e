// Row kernels of the HLS model (src row, dst row, width, channel count 3 or 4;
// the float inverse continues in its _AC4R twin, which takes no channel count).
#pragma once

#include "models/model_frame.h"

KVR_IMPL RowFn<u8> q4_innerRGBToHLS_8u_C3R;
KVR_IMPL RowFn<u8> q4_innerHLSToRGB_8u_C3R;
KVR_IMPL RowFn<u16> q4_innerRGBToHLS_16u_C3R;
KVR_IMPL RowFn<u16> q4_innerHLSToRGB_16u_C3R;
KVR_IMPL RowFn<s16> q4_innerRGBToHLS_16s_C3R;
KVR_IMPL RowFn<s16> q4_innerHLSToRGB_16s_C3R;
KVR_IMPL RowFn<float> q4_innerRGBToHLS_32f_C3R;
KVR_IMPL RowFn<float> q4_innerHLSToRGB_32f_C3R;
KVR_IMPL FixedRowFn<float> q4_innerHLSToRGB_32f_AC4R;

// BGR to HLS, four-byte pixels with the destination's fourth byte untouched.
KVR_IMPL FixedRowFn<u8> q4_innerBGRToHLS_8u_AC4R;
