// Row kernels of the HSV model (src row, dst row, width, channel count 3 or 4;
// the _AC4R twins take no channel count).
#pragma once

#include "models/model_frame.h"

KVR_IMPL void q4_innerRGBToHSV_8u_C3R(const u8* src, u8* dst, int width, int channels);
KVR_IMPL void q4_innerHSVToRGB_8u_C3R(const u8* src, u8* dst, int width, int channels);
KVR_IMPL void q4_innerHSVToRGB_8u_AC4R(const u8* src, u8* dst, int width);
KVR_IMPL void q4_innerRGBToHSV_16u_C3R(const u16* src, u16* dst, int width, int channels);
KVR_IMPL void q4_innerHSVToRGB_16u_C3R(const u16* src, u16* dst, int width, int channels);
KVR_IMPL void q4_innerHSVToRGB_16u_AC4R(const u16* src, u16* dst, int width);
