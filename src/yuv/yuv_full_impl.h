// Full-range YUV: implementations, row drivers and row kernels (internal names).
#pragma once

#include "frame/base.h"
#include "frame/checks.h"

#include <initializer_list>

using kvr::u8;

// ---- RGB to YUV 4:4:4
KVR_IMPL void q4_innerRGBToYUV_8u_C3R(const u8* src, u8* dst, int width);
KVR_IMPL void q4_innerRGBToYUV_8u_AC4R(const u8* src, u8* dst, int width);
KVR_IMPL void q4_innerRGBToYUV_8u_C3P3R(const u8* src, u8* y, u8* u, u8* v, int width);
KVR_IMPL void q4_innerRGBToYUV_8u_P3R(const u8* r, const u8* g, const u8* b, u8* y, u8* u, u8* v, int width);
KVR_IMPL void q4_myRGBToYUV_8u_AC4P4R(const u8* src, ptrdiff_t srcStep, u8* const dst[4], ptrdiff_t dstStep,
                                      ImageSize roi);

// ---- RGB to YUV 4:2:2 (one row) and 4:2:0 (one row pair, n blocks)
KVR_IMPL void q4_innerRGBToYUV422_8u_C3C2R(const u8* src, u8* dst, int width);
KVR_IMPL void q4_innerRGBToYUV422_8u_C3P3R(const u8* src, u8* y, u8* u, u8* v, int width);
KVR_IMPL void q4_inner_H6_RGBToYUV422_8u_C3P3R(const u8* src, u8* y, u8* u, u8* v, int width);
KVR_IMPL void q4_innerRGBToYUV422_8u_P3R(const u8* r, const u8* g, const u8* b, u8* y, u8* u, u8* v, int width);
KVR_IMPL void q4_innerRGBToYUV420_8u_C3P3R(const u8* s0, const u8* s1, u8* y0, u8* y1, u8* u, u8* v, int n);
KVR_IMPL void q4_innerAlRGBToYUV420_8u_C3P3R(const u8* s0, const u8* s1, u8* y0, u8* y1, u8* u, u8* v, int n);
KVR_IMPL void q4_innerRGBToYUV420_8u_P3R(const u8* r0, const u8* r1, const u8* g0, const u8* g1, const u8* b0,
                                         const u8* b1, u8* y0, u8* y1, u8* u, u8* v, int n);
KVR_IMPL void q4_myBGRToYUV420_8u_AC4P3R(const u8* src, ptrdiff_t srcStep, u8* const dst[3], const int dstSteps[3],
                                         ImageSize roi);

// ---- YUV 4:4:4 to RGB
KVR_IMPL void q4_innerYUVToRGB_8u_C3R(const u8* src, u8* dst, int width);
KVR_IMPL void q4_innerYUVToRGB_8u_AC4R(const u8* src, u8* dst, int width);
KVR_IMPL void q4_innerYUVToRGB_8u_P3C3R(const u8* y, const u8* u, const u8* v, u8* dst, int width);
KVR_IMPL void q4_innerYUVToRGB_8u_P3R(const u8* y, const u8* u, const u8* v, u8* r, u8* g, u8* b, int width);
KVR_IMPL void q4_ownYUVToRGB_8u_C3C4R(const u8* src, int srcStep, u8* dst, int dstStep, ImageSize roi, u8 alpha);

// ---- YUV 4:2:0 (row pairs, n pairs) and 4:2:2 (rows) to RGB
KVR_IMPL void q4_innerYUV420ToRGB_8u_P3R(const u8* y0, const u8* y1, const u8* u, const u8* v, u8* r, u8* g, u8* b,
                                         ptrdiff_t dstStep, int n);
KVR_IMPL void q4_inner_H6_YUV420ToRGB_8u_P3C3R(const u8* y0, const u8* y1, const u8* u, const u8* v, u8* d0, u8* d1,
                                               int n, int aligned);
KVR_IMPL void q4_innerYUV420ToRGB_8u_P3AC4R(const u8* y0, const u8* y1, const u8* u, const u8* v, u8* d0, u8* d1,
                                            int n);
KVR_IMPL void q4_ownYUV420ToBGR_8u_P3C3R(const u8* const src[3], const int srcSteps[3], u8* dst, int dstStep,
                                         ImageSize roi);
KVR_IMPL void q4_innerYUV422ToRGB_8u_C2C3R(const u8* src, u8* dst, int width);
KVR_IMPL void q4_innerYUV422ToRGB_8u_P3R(const u8* y, const u8* u, const u8* v, u8* r, u8* g, u8* b, int width);
KVR_IMPL void q4_innerYUV422ToRGB_8u_P3C3R(const u8* y, const u8* u, const u8* v, u8* dst, int width);
KVR_IMPL void q4_innerYUV422ToRGB_8u_P3AC4R(const u8* y, const u8* u, const u8* v, u8* dst, int width);

namespace kvr::yuvf {

// Per-plane steps as 64-bit values: as given, or derived for a contiguous image
// (luma w, chroma c).
struct Steps3 {
    ptrdiff_t s[3];
};
inline Steps3 steps64(const int s[3]) { return {{s[0], s[1], s[2]}}; }
inline Steps3 derived(int w, ptrdiff_t c) { return {{w, c, c}}; }

// Chroma row length of a 4:2:2 plane.
inline ptrdiff_t chroma422(int w) { return w / 2 + (w & 1); }

// A contiguous 4:2:2 image runs as one row when the width is even and w * h
// (in 64 bits) is at least 256 and fits a row length.
inline bool one_run_422(ImageSize roi) {
    const int64_t n = int64_t(roi.width) * roi.height;
    return (roi.width & 1) == 0 && n >= 256 && n <= INT32_MAX;
}

// The status of a call that converts every pixel of its region.
constexpr Status converted_all(ImageSize) { return StatusOk; }

// A call whose steps need no check (one step for every plane, or steps derived
// from the size): pointers, then the size, then the planes of its plane arrays;
// then the whole-image walk, and the status Done gives for the size.
template <auto Walk, Status (*Done)(ImageSize) = converted_all, class S, class SS, class D, class DS>
Status checked_walk(S src, SS srcStep, D dst, DS dstStep, ImageSize roi, std::initializer_list<PlaneList> lists = {}) {
    if (const Status st = check(kPtrsSizePlanes, roi, {src, dst}, lists)) return st;
    Walk(src, srcStep, dst, dstStep, roi);
    return Done(roi);
}

// A call from three source planes with steps of their own to an image of one
// step: pointers, then the size, then the planes, then the step array; then the
// walk with the steps widened.
template <auto Walk, Status (*Done)(ImageSize), class D>
Status checked_walk_from_planes(const u8* const src[3], const int srcSteps[3], D dst, int dstStep, ImageSize roi,
                                std::initializer_list<PlaneList> lists) {
    if (const Status st = check(kPtrsSizePlanes, roi, {src, dst}, lists, {srcSteps})) return st;
    Walk(src, steps64(srcSteps).s, dst, dstStep, roi);
    return Done(roi);
}

// The same from an image of one step to three destination planes with steps of
// their own.
template <auto Walk, Status (*Done)(ImageSize), class S>
Status checked_walk_to_planes(S src, int srcStep, u8* const dst[3], const int dstSteps[3], ImageSize roi,
                              std::initializer_list<PlaneList> lists) {
    if (const Status st = check(kPtrsSizePlanes, roi, {src, dst}, lists, {dstSteps})) return st;
    Walk(src, srcStep, dst, steps64(dstSteps).s, roi);
    return Done(roi);
}

}  // namespace kvr::yuvf
