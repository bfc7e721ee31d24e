// Row kernels of the HLS model (src row, dst row, width, channel count 3 or 4;
// the float inverse continues in its _AC4R twin, which takes no channel count).
#pragma once

#include "models/model_frame.h"

KVR_IMPL void q4_innerRGBToHLS_8u_C3R(const u8* src, u8* dst, int width, int channels);
KVR_IMPL void q4_innerHLSToRGB_8u_C3R(const u8* src, u8* dst, int width, int channels);
KVR_IMPL void q4_innerRGBToHLS_16u_C3R(const u16* src, u16* dst, int width, int channels);
KVR_IMPL void q4_innerHLSToRGB_16u_C3R(const u16* src, u16* dst, int width, int channels);
KVR_IMPL void q4_innerRGBToHLS_16s_C3R(const s16* src, s16* dst, int width, int channels);
KVR_IMPL void q4_innerHLSToRGB_16s_C3R(const s16* src, s16* dst, int width, int channels);
KVR_IMPL void q4_innerRGBToHLS_32f_C3R(const float* src, float* dst, int width, int channels);
KVR_IMPL void q4_innerHLSToRGB_32f_C3R(const float* src, float* dst, int width, int channels);
KVR_IMPL void q4_innerHLSToRGB_32f_AC4R(const float* src, float* dst, int width);

// BGR to HLS, four-byte pixels with the destination's fourth byte untouched.
KVR_IMPL void q4_innerBGRToHLS_8u_AC4R(const u8* src, u8* dst, int width);
