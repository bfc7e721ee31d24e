// The HLS and LUV-inverse exports. The interleaved HLS conversions are the model
// shell over their row kernels; the BGR form checks its steps and walks its rows
// itself (hls_shell.h); the forms with planar sides are in hls_planar.cpp.
#include "models/hls_shell.h"
#include "models/kernels_hls.h"
#include "models/kernels_luv_inv.h"
#include "models/model_frame.h"

using namespace kvr;
using namespace kvr::models;
using namespace kvr::models::hls;

// clang-format off
// ---- HLS through the model frame
KVR_IMPL Status q4_kvriRGBToHLS_8u_C3R(const u8* s, int ss, u8* d, int ds, ImageSize r) { return shell<q4_innerRGBToHLS_8u_C3R, 3>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriRGBToHLS_8u_AC4R(const u8* s, int ss, u8* d, int ds, ImageSize r) { return shell<q4_innerRGBToHLS_8u_C3R, 4>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriRGBToHLS_16u_C3R(const u16* s, int ss, u16* d, int ds, ImageSize r) { return shell<q4_innerRGBToHLS_16u_C3R, 3>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriRGBToHLS_16u_AC4R(const u16* s, int ss, u16* d, int ds, ImageSize r) { return shell<q4_innerRGBToHLS_16u_C3R, 4>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriRGBToHLS_16s_C3R(const s16* s, int ss, s16* d, int ds, ImageSize r) { return shell<q4_innerRGBToHLS_16s_C3R, 3>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriRGBToHLS_16s_AC4R(const s16* s, int ss, s16* d, int ds, ImageSize r) { return shell<q4_innerRGBToHLS_16s_C3R, 4>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriRGBToHLS_32f_C3R(const float* s, int ss, float* d, int ds, ImageSize r) { return shell<q4_innerRGBToHLS_32f_C3R, 3>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriRGBToHLS_32f_AC4R(const float* s, int ss, float* d, int ds, ImageSize r) { return shell<q4_innerRGBToHLS_32f_C3R, 4>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriHLSToRGB_8u_C3R(const u8* s, int ss, u8* d, int ds, ImageSize r) { return shell<q4_innerHLSToRGB_8u_C3R, 3>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriHLSToRGB_8u_AC4R(const u8* s, int ss, u8* d, int ds, ImageSize r) { return shell<q4_innerHLSToRGB_8u_C3R, 4>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriHLSToRGB_16u_C3R(const u16* s, int ss, u16* d, int ds, ImageSize r) { return shell<q4_innerHLSToRGB_16u_C3R, 3>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriHLSToRGB_16u_AC4R(const u16* s, int ss, u16* d, int ds, ImageSize r) { return shell<q4_innerHLSToRGB_16u_C3R, 4>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriHLSToRGB_16s_C3R(const s16* s, int ss, s16* d, int ds, ImageSize r) { return shell<q4_innerHLSToRGB_16s_C3R, 3>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriHLSToRGB_16s_AC4R(const s16* s, int ss, s16* d, int ds, ImageSize r) { return shell<q4_innerHLSToRGB_16s_C3R, 4>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriHLSToRGB_32f_C3R(const float* s, int ss, float* d, int ds, ImageSize r) { return shell<q4_innerHLSToRGB_32f_C3R, 3>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriHLSToRGB_32f_AC4R(const float* s, int ss, float* d, int ds, ImageSize r) { return shell<q4_innerHLSToRGB_32f_C3R, 4>(s, ss, d, ds, r); }
// ---- BGR four-channel: pointers, size, steps
KVR_IMPL Status q4_kvriBGRToHLS_8u_AC4R(const u8* s, int ss, u8* d, int ds, ImageSize r) { return own_rows<q4_innerBGRToHLS_8u_AC4R>(s, ss, d, ds, r); }
// ---- LUV to RGB: the four-channel and 16-bit forms through the model frame (flag 0),
// the three-channel float and 8-bit forms with rows of their own (byte steps)
KVR_IMPL Status q4_kvriLUVToRGB_8u_AC4R(const u8* s, int ss, u8* d, int ds, ImageSize r) { return shell_with<luv::rows_rgb<u8, q4_innerLUVToRGB_8u_C3R>, 4>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriLUVToRGB_32f_AC4R(const float* s, int ss, float* d, int ds, ImageSize r) { return shell_with<luv::rows_rgb<float, q4_innerLUVToRGB_32f_C3R>, 4>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriLUVToRGB_16u_C3R(const u16* s, int ss, u16* d, int ds, ImageSize r) { return shell<q4_innerLUVToRGB_16u_C3R, 3>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriLUVToRGB_16u_AC4R(const u16* s, int ss, u16* d, int ds, ImageSize r) { return shell<q4_innerLUVToRGB_16u_C3R, 4>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriLUVToRGB_16s_C3R(const s16* s, int ss, s16* d, int ds, ImageSize r) { return shell<q4_innerLUVToRGB_16s_C3R, 3>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriLUVToRGB_16s_AC4R(const s16* s, int ss, s16* d, int ds, ImageSize r) { return shell<q4_innerLUVToRGB_16s_C3R, 4>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriLUVToRGB_8u_C3R(const u8* s, int ss, u8* d, int ds, ImageSize r) { return luv::own_rows<u8, luv::rows_8u_c3, false>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriLUVToBGR_8u_C3R(const u8* s, int ss, u8* d, int ds, ImageSize r) { return luv::own_rows<u8, luv::rows_8u_c3, true>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriLUVToRGB_32f_C3R(const float* s, int ss, float* d, int ds, ImageSize r) { return luv::own_rows<float, luv::rows_32f_c3, false>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriLUVToBGR_32f_C3R(const float* s, int ss, float* d, int ds, ImageSize r) { return luv::own_rows<float, luv::rows_32f_c3, true>(s, ss, d, ds, r); }
// clang-format on
