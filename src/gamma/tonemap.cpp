// Tone mapping of one float channel to 8 bits: one scale for the region, from
// its maximum (linear map) or its mean (mean map), then a multiplication and a
// truncation per pixel, clamped to 0..255.
#include "gamma/gamma.h"

#include "frame/primitives.h"
#include "frame/simd.h"

#include <smmintrin.h>

#include <cfloat>

namespace kvr::gamma {
namespace {

// Products at or above 255 (also +infinity) give 255; below 0 and NaN give 0.
inline uint8_t to_byte(float p) {
    const float c = 255.0f < p ? 255.0f : p;  // a NaN p stays NaN
    const int i = _mm_cvttss_si32(_mm_set_ss(c));  // NaN -> INT_MIN
    return uint8_t(i < 0 ? 0 : i);
}

// One row: blocks of 16 pixels, each read whole before its 16 bytes are stored,
// so a destination that starts at or before its source row (the image itself,
// converted in place) is handled like a separate one.
void scale_row(const float* s, uint8_t* d, int width, float scale) {
    const __m128 k = _mm_set1_ps(scale), c255 = _mm_set1_ps(255.0f);
    auto conv = [&](const float* p) {
        // min(255, P) with 255 first: a NaN product stays NaN and truncates to INT_MIN.
        return _mm_cvttps_epi32(_mm_min_ps(c255, _mm_mul_ps(_mm_loadu_ps(p), k)));
    };
    int x = 0;
    for (; x + 16 <= width; x += 16) {
        const __m128i a = conv(s + x), b = conv(s + x + 4), c = conv(s + x + 8), e = conv(s + x + 12);
        storeu(d + x, _mm_packus_epi16(_mm_packs_epi32(a, b), _mm_packs_epi32(c, e)));
    }
    for (; x < width; ++x) d[x] = to_byte(load_elem(s + x) * scale);
}

void scale_rows(const float* src, int srcStep, uint8_t* dst, int dstStep, ImageSize roi, float scale) {
    for (ptrdiff_t y = 0; y < roi.height; ++y) scale_row(row_at(src, srcStep, y), row_at(dst, dstStep, y), roi.width, scale);
}

// A maximum whose reciprocal scale 255 / m overflows: P = (x / m) * 255, which
// maps the maximum itself to 255 and the rest in proportion.
void tiny_max_rows(const float* src, int srcStep, uint8_t* dst, int dstStep, ImageSize roi, float m) {
    for (ptrdiff_t y = 0; y < roi.height; ++y) {
        const float* s = row_at(src, srcStep, y);
        uint8_t* d = row_at(dst, dstStep, y);
        for (int x = 0; x < roi.width; ++x) d[x] = to_byte(load_elem(s + x) / m * 255.0f);
    }
}

}  // namespace
}  // namespace kvr::gamma

using namespace kvr;
using namespace kvr::gamma;

KVR_IMPL Status q4_kvriToneMapLinear_32f8u_C1R(const float* pSrc, int srcStep, uint8_t* pDst, int dstStep,
                                               ImageSize roiSize) {
    if (const Status st = check_ptrs_size(roiSize, 1, 1, pSrc, pDst)) return st;
    float m = 0.0f;
    q4_kvriMax_32f_C1R(pSrc, srcStep, roiSize, &m);
    if (m < 0.0f) return WarningNoOperation;
    if (!(m > FLT_MIN)) return q4_kvriSet_8u_C1R(0, pDst, dstStep, roiSize);  // 0, subnormal or NaN
    const float scale = 255.0f / m;
    if (scale > FLT_MAX)
        tiny_max_rows(pSrc, srcStep, pDst, dstStep, roiSize, m);
    else
        scale_rows(pSrc, srcStep, pDst, dstStep, roiSize, scale);
    return StatusOk;
}

KVR_IMPL Status q4_kvriToneMapMean_32f8u_C1R(const float* pSrc, int srcStep, uint8_t* pDst, int dstStep,
                                             ImageSize roiSize) {
    if (const Status st = check_ptrs_size(roiSize, 1, 1, pSrc, pDst)) return st;
    double mean = 0.0;
    q4_kvriMean_32f_C1R(pSrc, srcStep, roiSize, &mean, 1);
    const double d = 2.0 * mean;
    if (d < 0.0) return WarningNoOperation;
    if (!(d > double(FLT_MIN))) {  // 0, below the normal minimum, or NaN
        q4_kvriSet_8u_C1R(0, pDst, dstStep, roiSize);
        return StatusOk;
    }
    scale_rows(pSrc, srcStep, pDst, dstStep, roiSize, float(255.0 / d));
    return StatusOk;
}
