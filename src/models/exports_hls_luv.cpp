// The HLS and LUV-inverse exports. The interleaved HLS conversions are the model
// shell over their row kernels; the BGR forms check their steps and walk their
// rows themselves (hls_shell.h).
#include "models/hls_planar.h"
#include "models/hls_shell.h"
#include "models/kernels_hls.h"
#include "models/kernels_luv_inv.h"
#include "models/model_frame.h"

using namespace kvr;
using namespace kvr::models;
using namespace kvr::models::hls;

using P3 = const u8* const*;
using D3 = u8* const*;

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
// ---- planar sides: pointers and planes, steps, size (0 planes: interleaved)
KVR_IMPL Status q4_kvriBGRToHLS_8u_AC4P4R(const u8* s, int ss, D3 d, int ds, ImageSize r) { return planar_rows<0, 4, bgr_hls_ac4p4>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriBGRToHLS_8u_AP4C4R(P3 s, int ss, u8* d, int ds, ImageSize r) { return planar_rows<4, 0, bgr_hls_ap4c4>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriBGRToHLS_8u_AP4R(P3 s, int ss, D3 d, int ds, ImageSize r) { return planar_rows<4, 4, bgr_hls_ap4>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriBGRToHLS_8u_C3P3R(const u8* s, int ss, D3 d, int ds, ImageSize r) { return planar_rows<0, 3, bgr_hls_c3p3>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriBGRToHLS_8u_P3C3R(P3 s, int ss, u8* d, int ds, ImageSize r) { return planar_rows<3, 0, bgr_hls_p3c3>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriBGRToHLS_8u_P3R(P3 s, int ss, D3 d, int ds, ImageSize r) { return planar_rows<3, 3, bgr_hls_p3>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriHLSToBGR_8u_AC4P4R(const u8* s, int ss, D3 d, int ds, ImageSize r) { return planar_rows<0, 4, hls_bgr_ac4p4>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriHLSToBGR_8u_AP4C4R(P3 s, int ss, u8* d, int ds, ImageSize r) { return planar_rows<4, 0, hls_bgr_ap4c4>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriHLSToBGR_8u_AP4R(P3 s, int ss, D3 d, int ds, ImageSize r) { return planar_rows<4, 4, hls_bgr_ap4>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriHLSToBGR_8u_C3P3R(const u8* s, int ss, D3 d, int ds, ImageSize r) { return planar_rows<0, 3, hls_bgr_c3p3>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriHLSToBGR_8u_P3C3R(P3 s, int ss, u8* d, int ds, ImageSize r) { return planar_rows<3, 0, hls_bgr_p3c3>(s, ss, d, ds, r); }
KVR_IMPL Status q4_kvriHLSToBGR_8u_P3R(P3 s, int ss, D3 d, int ds, ImageSize r) { return planar_rows<3, 3, hls_bgr_p3>(s, ss, d, ds, r); }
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
