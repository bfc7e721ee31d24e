// The colour-model exports: each is the model shell over its row kernel, with the
// channel count of its layout (3 for C3R, 4 for AC4R), bound on its line of
// exports_models.def. The RGB to HSV ones are written out: their addresses are
// taken as functions.
#include "models/kernels_hsv.h"
#include "models/kernels_xyz_ycc.h"
#include "models/model_frame.h"

using namespace kvr;
using namespace kvr::models;

#include "bind/models/exports_models.inc"

// clang-format off
KVR_IMPL Status q4_kvriRGBToHSV_8u_C3R(const u8* s, int ss, u8* d, int ds, ImageSize r) { return shell<q4_innerRGBToHSV_8u_C3R, 3>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriRGBToHSV_8u_AC4R(const u8* s, int ss, u8* d, int ds, ImageSize r) { return shell<q4_innerRGBToHSV_8u_C3R, 4>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriRGBToHSV_16u_C3R(const u16* s, int ss, u16* d, int ds, ImageSize r) { return shell<q4_innerRGBToHSV_16u_C3R, 3>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriRGBToHSV_16u_AC4R(const u16* s, int ss, u16* d, int ds, ImageSize r) { return shell<q4_innerRGBToHSV_16u_C3R, 4>(s, ss, d, ds, r); }
// clang-format on
