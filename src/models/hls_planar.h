// Row kernels of the 8-bit HLS conversions with planar sides: the rows of each
// side in channel order (B, G, R[, A] or H, L, S[, A]), then the width.
#pragma once

#include "models/model_frame.h"

namespace kvr::models::hls {

void bgr_hls_ac4p4(const u8* s, u8* const d[4], int w);
void bgr_hls_ap4c4(const u8* const s[4], u8* d, int w);
void bgr_hls_ap4(const u8* const s[4], u8* const d[4], int w);
void bgr_hls_c3p3(const u8* s, u8* const d[3], int w);
void bgr_hls_p3c3(const u8* const s[3], u8* d, int w);
void bgr_hls_p3(const u8* const s[3], u8* const d[3], int w);
void hls_bgr_ac4p4(const u8* s, u8* const d[4], int w);
void hls_bgr_ap4c4(const u8* const s[4], u8* d, int w);
void hls_bgr_ap4(const u8* const s[4], u8* const d[4], int w);
void hls_bgr_c3p3(const u8* s, u8* const d[3], int w);
void hls_bgr_p3c3(const u8* const s[3], u8* d, int w);
void hls_bgr_p3(const u8* const s[3], u8* const d[3], int w);

}  // namespace kvr::models::hls
