// The colour-model exports: each is the model shell over its row kernel, with the
// channel count of its layout (3 for C3R, 4 for AC4R).
#include "models/model_frame.h"

using namespace kvr;
using namespace kvr::models;

// clang-format off
// ---- XYZ
KVR_IMPL Status q4_kvriRGBToXYZ_8u_C3R(const u8* s, int ss, u8* d, int ds, ImageSize r) { return shell<q4_innerRGBToXYZ_8u_C3R, 3>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriRGBToXYZ_8u_AC4R(const u8* s, int ss, u8* d, int ds, ImageSize r) { return shell<q4_innerRGBToXYZ_8u_C3R, 4>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriXYZToRGB_8u_C3R(const u8* s, int ss, u8* d, int ds, ImageSize r) { return shell<q4_innerXYZToRGB_8u_C3R, 3>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriXYZToRGB_8u_AC4R(const u8* s, int ss, u8* d, int ds, ImageSize r) { return shell<q4_innerXYZToRGB_8u_C3R, 4>(s, ss, d, ds, r); }
// ---- YCC
KVR_IMPL Status q4_kvriRGBToYCC_8u_C3R(const u8* s, int ss, u8* d, int ds, ImageSize r) { return shell<q4_innerRGBToYCC_8u_C3R, 3>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriRGBToYCC_8u_AC4R(const u8* s, int ss, u8* d, int ds, ImageSize r) { return shell<q4_innerRGBToYCC_8u_C3R, 4>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriYCCToRGB_8u_C3R(const u8* s, int ss, u8* d, int ds, ImageSize r) { return shell<q4_innerYCCToRGB_8u_C3R, 3>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriYCCToRGB_8u_AC4R(const u8* s, int ss, u8* d, int ds, ImageSize r) { return shell<q4_innerYCCToRGB_8u_C3R, 4>(s, ss, d, ds, r); }
// clang-format on
