// 8-bit RGB to and from Y, Co, Cg planes whose chroma is offset by 128.
#include "frame/checks.h"
#include "frame/drivers.h"
#include "gray_twist/gray_shuffle.h"

namespace kvr::gray {
namespace {

inline uint8_t clamp8(int v) { return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v); }

// Y = (R + 2G + B + 2) >> 2, Co = ((R - B + 1) >> 1) + 128, Cg = ((2G - R - B + 2) >> 2) + 128,
// each limited to 0..255.
inline void fwd_pixel(const uint8_t* s, uint8_t* y, uint8_t* co, uint8_t* cg) {
    const int r = s[0], g = s[1], b = s[2];
    *y = clamp8((r + 2 * g + b + 2) >> 2);
    *co = clamp8(((r - b + 1) >> 1) + 128);
    *cg = clamp8(((2 * g - r - b + 2) >> 2) + 128);
}

// Y, Co, Cg of 8 pixels (24 bytes) in 16-bit lanes.
inline void fwd_lanes(const uint8_t* s, __m128i& vy, __m128i& vco, __m128i& vcg) {
    const __m128i two = _mm_set1_epi16(2), one = _mm_set1_epi16(1), off = _mm_set1_epi16(128);
    __m128i in[2], c[3];
    load_exact<24>(s, in);
    gather3<1, 3, 2, false>(in, c);
    const __m128i r = c[0], g2 = _mm_add_epi16(c[1], c[1]), b = c[2], rb = _mm_add_epi16(r, b);
    vy = _mm_srai_epi16(_mm_add_epi16(_mm_add_epi16(rb, g2), two), 2);
    vco = _mm_add_epi16(_mm_srai_epi16(_mm_add_epi16(_mm_sub_epi16(r, b), one), 1), off);
    vcg = _mm_add_epi16(_mm_srai_epi16(_mm_add_epi16(_mm_sub_epi16(g2, rb), two), 2), off);
}

// The same three values for 16 pixels in bytes, through rounding-up averages:
// with h = floor((R + B) / 2) and p the parity of R + B,
//   Y  = avg(h, G)                              = (R + 2G + B + 2) >> 2
//   Co = avg(R, 255 - B) + p                    = ((R - B + 1) >> 1) + 128
//   Cg = avg(G, 255 - h) + (p ? 0 : (G ^ h) & 1) = ((2G - R - B + 2) >> 2) + 128
// where avg(a, b) = (a + b + 1) >> 1; the additions saturate at 255.
inline void fwd_bytes16(const uint8_t* s, uint8_t* y, uint8_t* co, uint8_t* cg) {
    __m128i in[3], c[3];
    load_exact<48>(s, in);
    gather3<1, 3, 1, false>(in, c);
    const __m128i one = _mm_set1_epi8(1), ones = _mm_set1_epi8(-1);
    const __m128i r = c[0], g = c[1], b = c[2];
    const __m128i p = _mm_and_si128(_mm_xor_si128(r, b), one);
    const __m128i h = _mm_sub_epi8(_mm_avg_epu8(r, b), p);
    storeu(y, _mm_avg_epu8(h, g));
    storeu(co, _mm_adds_epu8(_mm_avg_epu8(r, _mm_xor_si128(b, ones)), p));
    const __m128i q = _mm_andnot_si128(p, _mm_and_si128(_mm_xor_si128(g, h), one));
    storeu(cg, _mm_adds_epu8(_mm_avg_epu8(g, _mm_xor_si128(h, ones)), q));
}

void fwd_row(const uint8_t* s, uint8_t* y, uint8_t* co, uint8_t* cg, int width) {
    int x = 0;
    __m128i y0, co0, cg0;
    for (; x + 16 <= width; x += 16) fwd_bytes16(s + 3 * x, y + x, co + x, cg + x);
    if (x + 8 <= width) {
        fwd_lanes(s + 3 * x, y0, co0, cg0);
        storel(y + x, _mm_packus_epi16(y0, y0));
        storel(co + x, _mm_packus_epi16(co0, co0));
        storel(cg + x, _mm_packus_epi16(cg0, cg0));
        x += 8;
    }
    for (; x < width; ++x) fwd_pixel(s + 3 * x, y + x, co + x, cg + x);
}

// R = Y + Co - Cg, G = Y + Cg - 128, B = Y - Co - Cg + 256, each clamped to 0..255.
// The three plane bytes are read before the pixel is written.
inline void inv_pixel(const uint8_t* y, const uint8_t* co, const uint8_t* cg, uint8_t* d) {
    const int vy = *y, vco = *co, vcg = *cg;
    d[0] = clamp8(vy + vco - vcg);
    d[1] = clamp8(vy + vcg - 128);
    d[2] = clamp8(vy - vco - vcg + 256);
}

inline __m128i inv_lanes(__m128i y, __m128i co, __m128i cg, int which) {
    switch (which) {
    case 0: return _mm_sub_epi16(_mm_add_epi16(y, co), cg);
    case 1: return _mm_sub_epi16(_mm_add_epi16(y, cg), _mm_set1_epi16(128));
    default: return _mm_add_epi16(_mm_sub_epi16(_mm_sub_epi16(y, co), cg), _mm_set1_epi16(256));
    }
}

inline bool overlaps(const void* a, size_t an, const void* b, size_t bn) {
    const auto pa = reinterpret_cast<uintptr_t>(a), pb = reinterpret_cast<uintptr_t>(b);
    return pa < pb + bn && pb < pa + an;
}

void inv_row(const uint8_t* y, const uint8_t* co, const uint8_t* cg, uint8_t* d, int width) {
    const size_t n = size_t(width);
    if (overlaps(d, 3 * n, y, n) || overlaps(d, 3 * n, co, n) || overlaps(d, 3 * n, cg, n)) {
        for (int x = 0; x < width; ++x) inv_pixel(y + x, co + x, cg + x, d + 3 * x);
        return;
    }
    int x = 0;
    const __m128i z = _mm_setzero_si128();
    for (; x + 16 <= width; x += 16) {
        const __m128i vy = loadu(y + x), vco = loadu(co + x), vcg = loadu(cg + x);
        __m128i ch[3], out[3];
        for (int k = 0; k < 3; ++k)
            ch[k] = _mm_packus_epi16(
                inv_lanes(_mm_unpacklo_epi8(vy, z), _mm_unpacklo_epi8(vco, z), _mm_unpacklo_epi8(vcg, z), k),
                inv_lanes(_mm_unpackhi_epi8(vy, z), _mm_unpackhi_epi8(vco, z), _mm_unpackhi_epi8(vcg, z), k));
        scatter<1, 3, 1>(ch, out);
        store_exact<48>(d + 3 * x, out);
    }
    if (x + 8 <= width) {
        const __m128i vy = _mm_cvtepu8_epi16(loadl(y + x)), vco = _mm_cvtepu8_epi16(loadl(co + x)),
                      vcg = _mm_cvtepu8_epi16(loadl(cg + x));
        __m128i ch[3], out[2];
        for (int k = 0; k < 3; ++k) {
            const __m128i v = inv_lanes(vy, vco, vcg, k);
            ch[k] = _mm_packus_epi16(v, v);
        }
        scatter<1, 3, 1>(ch, out);
        store_exact<24>(d + 3 * x, out);
        x += 8;
    }
    for (; x < width; ++x) inv_pixel(y + x, co + x, cg + x, d + 3 * x);
}

}  // namespace
}  // namespace kvr::gray

using namespace kvr;

KVR_IMPL Status q4_kvriRGBToYCoCg_8u_C3P3R(const uint8_t* pSrc, int srcStep, uint8_t* const pDst[3], int dstStep,
                                           ImageSize roiSize) {
    if (pSrc == nullptr || pDst == nullptr || any_plane_null<3>(pDst)) return StatusNullPointer;
    if (size_below(roiSize, 1, 1)) return StatusSizeError;
    drive(roiSize.height, gray::fwd_row, roiSize.width, rows(pSrc, srcStep), rows(pDst[0], dstStep),
          rows(pDst[1], dstStep), rows(pDst[2], dstStep));
    return StatusOk;
}

KVR_IMPL Status q4_kvriYCoCgToRGB_8u_P3C3R(const uint8_t* const pSrc[3], int srcStep, uint8_t* pDst, int dstStep,
                                           ImageSize roiSize) {
    if (pSrc == nullptr || pDst == nullptr || any_plane_null<3>(pSrc)) return StatusNullPointer;
    if (size_below(roiSize, 1, 1)) return StatusOk;
    drive(roiSize.height, gray::inv_row, roiSize.width, rows(pSrc[0], srcStep), rows(pSrc[1], srcStep),
          rows(pSrc[2], srcStep), rows(pDst, dstStep));
    return StatusOk;
}
