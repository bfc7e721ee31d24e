// Row kernels of the HSV model (src row, dst row, width, channel count 3 or 4;
// the _AC4R twins take no channel count).
#pragma once

#include "models/model_frame.h"

KVR_IMPL RowFn<u8> q4_innerRGBToHSV_8u_C3R;
KVR_IMPL RowFn<u8> q4_innerHSVToRGB_8u_C3R;
KVR_IMPL FixedRowFn<u8> q4_innerHSVToRGB_8u_AC4R;
KVR_IMPL RowFn<u16> q4_innerRGBToHSV_16u_C3R;
KVR_IMPL RowFn<u16> q4_innerHSVToRGB_16u_C3R;
KVR_IMPL FixedRowFn<u16> q4_innerHSVToRGB_16u_AC4R;
