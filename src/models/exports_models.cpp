// The colour-model exports: each is the model shell over its row kernel, with the
// channel count of its layout (3 for C3R, 4 for AC4R).
#include "models/kernels_hsv.h"
#include "models/kernels_xyz_ycc.h"
#include "models/model_frame.h"

using namespace kvr;
using namespace kvr::models;

// clang-format off
// ---- XYZ
KVR_IMPL Status q4_kvriRGBToXYZ_8u_C3R(const u8* s, int ss, u8* d, int ds, ImageSize r) { return shell<q4_innerRGBToXYZ_8u_C3R, 3>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriRGBToXYZ_8u_AC4R(const u8* s, int ss, u8* d, int ds, ImageSize r) { return shell<q4_innerRGBToXYZ_8u_C3R, 4>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriRGBToXYZ_16u_C3R(const u16* s, int ss, u16* d, int ds, ImageSize r) { return shell<q4_innerRGBToXYZ_16u_C3R, 3>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriRGBToXYZ_16u_AC4R(const u16* s, int ss, u16* d, int ds, ImageSize r) { return shell<q4_innerRGBToXYZ_16u_C3R, 4>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriRGBToXYZ_16s_C3R(const s16* s, int ss, s16* d, int ds, ImageSize r) { return shell<q4_innerRGBToXYZ_16s_C3R, 3>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriRGBToXYZ_16s_AC4R(const s16* s, int ss, s16* d, int ds, ImageSize r) { return shell<q4_innerRGBToXYZ_16s_C3R, 4>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriRGBToXYZ_32f_C3R(const float* s, int ss, float* d, int ds, ImageSize r) { return shell<q4_innerRGBToXYZ_32f_C3R, 3>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriRGBToXYZ_32f_AC4R(const float* s, int ss, float* d, int ds, ImageSize r) { return shell<q4_innerRGBToXYZ_32f_C3R, 4>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriXYZToRGB_8u_C3R(const u8* s, int ss, u8* d, int ds, ImageSize r) { return shell<q4_innerXYZToRGB_8u_C3R, 3>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriXYZToRGB_8u_AC4R(const u8* s, int ss, u8* d, int ds, ImageSize r) { return shell<q4_innerXYZToRGB_8u_C3R, 4>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriXYZToRGB_16u_C3R(const u16* s, int ss, u16* d, int ds, ImageSize r) { return shell<q4_innerXYZToRGB_16u_C3R, 3>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriXYZToRGB_16u_AC4R(const u16* s, int ss, u16* d, int ds, ImageSize r) { return shell<q4_innerXYZToRGB_16u_C3R, 4>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriXYZToRGB_16s_C3R(const s16* s, int ss, s16* d, int ds, ImageSize r) { return shell<q4_innerXYZToRGB_16s_C3R, 3>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriXYZToRGB_16s_AC4R(const s16* s, int ss, s16* d, int ds, ImageSize r) { return shell<q4_innerXYZToRGB_16s_C3R, 4>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriXYZToRGB_32f_C3R(const float* s, int ss, float* d, int ds, ImageSize r) { return shell<q4_innerXYZToRGB_32f_C3R, 3>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriXYZToRGB_32f_AC4R(const float* s, int ss, float* d, int ds, ImageSize r) { return shell<q4_innerXYZToRGB_32f_C3R, 4>(s, ss, d, ds, r); }
// ---- YCC
KVR_IMPL Status q4_kvriRGBToYCC_8u_C3R(const u8* s, int ss, u8* d, int ds, ImageSize r) { return shell<q4_innerRGBToYCC_8u_C3R, 3>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriRGBToYCC_8u_AC4R(const u8* s, int ss, u8* d, int ds, ImageSize r) { return shell<q4_innerRGBToYCC_8u_C3R, 4>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriRGBToYCC_16u_C3R(const u16* s, int ss, u16* d, int ds, ImageSize r) { return shell<q4_innerRGBToYCC_16u_C3R, 3>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriRGBToYCC_16u_AC4R(const u16* s, int ss, u16* d, int ds, ImageSize r) { return shell<q4_innerRGBToYCC_16u_C3R, 4>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriRGBToYCC_16s_C3R(const s16* s, int ss, s16* d, int ds, ImageSize r) { return shell<q4_innerRGBToYCC_16s_C3R, 3>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriRGBToYCC_16s_AC4R(const s16* s, int ss, s16* d, int ds, ImageSize r) { return shell<q4_innerRGBToYCC_16s_C3R, 4>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriRGBToYCC_32f_C3R(const float* s, int ss, float* d, int ds, ImageSize r) { return shell<q4_innerRGBToYCC_32f_C3R, 3>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriRGBToYCC_32f_AC4R(const float* s, int ss, float* d, int ds, ImageSize r) { return shell<q4_innerRGBToYCC_32f_C3R, 4>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriYCCToRGB_8u_C3R(const u8* s, int ss, u8* d, int ds, ImageSize r) { return shell<q4_innerYCCToRGB_8u_C3R, 3>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriYCCToRGB_8u_AC4R(const u8* s, int ss, u8* d, int ds, ImageSize r) { return shell<q4_innerYCCToRGB_8u_C3R, 4>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriYCCToRGB_16u_C3R(const u16* s, int ss, u16* d, int ds, ImageSize r) { return shell<q4_innerYCCToRGB_16u_C3R, 3>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriYCCToRGB_16u_AC4R(const u16* s, int ss, u16* d, int ds, ImageSize r) { return shell<q4_innerYCCToRGB_16u_C3R, 4>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriYCCToRGB_16s_C3R(const s16* s, int ss, s16* d, int ds, ImageSize r) { return shell<q4_innerYCCToRGB_16s_C3R, 3>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriYCCToRGB_16s_AC4R(const s16* s, int ss, s16* d, int ds, ImageSize r) { return shell<q4_innerYCCToRGB_16s_C3R, 4>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriYCCToRGB_32f_C3R(const float* s, int ss, float* d, int ds, ImageSize r) { return shell<q4_innerYCCToRGB_32f_C3R, 3>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriYCCToRGB_32f_AC4R(const float* s, int ss, float* d, int ds, ImageSize r) { return shell<q4_innerYCCToRGB_32f_C3R, 4>(s, ss, d, ds, r); }
// ---- HSV
KVR_IMPL Status q4_kvriRGBToHSV_8u_C3R(const u8* s, int ss, u8* d, int ds, ImageSize r) { return shell<q4_innerRGBToHSV_8u_C3R, 3>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriRGBToHSV_8u_AC4R(const u8* s, int ss, u8* d, int ds, ImageSize r) { return shell<q4_innerRGBToHSV_8u_C3R, 4>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriRGBToHSV_16u_C3R(const u16* s, int ss, u16* d, int ds, ImageSize r) { return shell<q4_innerRGBToHSV_16u_C3R, 3>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriRGBToHSV_16u_AC4R(const u16* s, int ss, u16* d, int ds, ImageSize r) { return shell<q4_innerRGBToHSV_16u_C3R, 4>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriHSVToRGB_8u_C3R(const u8* s, int ss, u8* d, int ds, ImageSize r) { return shell<q4_innerHSVToRGB_8u_C3R, 3>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriHSVToRGB_8u_AC4R(const u8* s, int ss, u8* d, int ds, ImageSize r) { return shell<q4_innerHSVToRGB_8u_C3R, 4>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriHSVToRGB_16u_C3R(const u16* s, int ss, u16* d, int ds, ImageSize r) { return shell<q4_innerHSVToRGB_16u_C3R, 3>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriHSVToRGB_16u_AC4R(const u16* s, int ss, u16* d, int ds, ImageSize r) { return shell<q4_innerHSVToRGB_16u_C3R, 4>(s, ss, d, ds, r); }
// clang-format on
