// Cb,Y0,Cr,Y1 (BT.601 studio range) to four-byte B, G, R, alpha: vector blocks of
// eight pixels with Q13 high-half products, an exact Q16 form for the last pairs
// and an odd last pixel, and an aligned driver that gives the same bytes.
#include "packed422/pack601.h"
#include "packed422/pack601_simd.h"

#include "frame/checks.h"
#include "frame/drivers.h"

namespace kvr::p601 {
namespace {

// Block weights on samples scaled by 128, high halves: 1.164, 1.596, -0.392,
// -0.813, 2.017 in Q13.
struct UnpackQ13 {
    static constexpr int16_t y = 9535, rCr = 13074, gCb = -3211, gCr = -6660, bCb = 16523;
};
// Exact weights, Q16.
struct UnpackQ16 {
    static constexpr s32 y = 76282, rCr = 104593, gCb = 25689, gCr = 53279, bCb = 132184;
};
static_assert(UnpackQ13::bCb <= 32767 && 239 * 128 <= 32767 && -128 * 128 >= -32768);

struct Rgb16 {
    __m128i r, g, b;  // 8 pixels, 16-bit lanes, before saturation to bytes
};

// Eight pixels from the 16 bytes of four pairs.
inline Rgb16 block8(__m128i v) {
    using W = UnpackQ13;
    // With every byte offset by 128 (as signed bytes: sample - 128), one
    // multiply-add by 128 gives (Cb - 128) * 128 and (Cr - 128) * 128 per pair,
    // and (Y - 128) * 128 per pixel, moved to (Y - 16) * 128.
    const __m128i vs = _mm_xor_si128(v, _mm_set1_epi8(char(0x80)));
    const __m128i y = _mm_add_epi16(_mm_maddubs_epi16(_mm_set1_epi16(short(0x8000)), vs), _mm_set1_epi16(112 * 128));
    const __m128i c = _mm_maddubs_epi16(_mm_set1_epi16(0x0080), vs);  // u0 w0 u1 w1 ...
    auto w2 = [](int16_t onU, int16_t onW) {
        return _mm_set1_epi32(int32_t(uint16_t(onU)) | (int32_t(uint16_t(onW)) << 16));
    };
    // Blue and red terms of each pair, then the two green products summed per pair.
    const __m128i br = _mm_mulhi_epi16(c, w2(W::bCb, W::rCr));
    const __m128i g = _mm_madd_epi16(_mm_mulhi_epi16(c, w2(W::gCb, W::gCr)), _mm_set1_epi16(1));
    // Each pair's term for both of its pixels.
    const __m128i dupLo = _mm_setr_epi8(0, 1, 0, 1, 4, 5, 4, 5, 8, 9, 8, 9, 12, 13, 12, 13);
    const __m128i dupHi = _mm_setr_epi8(2, 3, 2, 3, 6, 7, 6, 7, 10, 11, 10, 11, 14, 15, 14, 15);
    const __m128i lum = _mm_mulhi_epi16(y, _mm_set1_epi16(W::y));
    // (luma + chroma + 8) >> 4 as the rounding multiply by 2048 (exact floor).
    const __m128i sixteenth = _mm_set1_epi16(2048);
    auto out = [&](__m128i term) { return _mm_mulhrs_epi16(_mm_adds_epi16(lum, term), sixteenth); };
    return {out(_mm_shuffle_epi8(br, dupHi)), out(_mm_shuffle_epi8(g, dupLo)), out(_mm_shuffle_epi8(br, dupLo))};
}

// Saturated B, G, R bytes of 16 pixels interleaved with alpha: four stores of four pixels.
template <bool A>
inline void store_bgra(u8* d, const Rgb16& p0, const Rgb16& p1, __m128i alpha, int quads) {
    const __m128i r = _mm_packus_epi16(p0.r, p1.r), g = _mm_packus_epi16(p0.g, p1.g), b = _mm_packus_epi16(p0.b, p1.b);
    const __m128i bg0 = _mm_unpacklo_epi8(b, g), ra0 = _mm_unpacklo_epi8(r, alpha);
    store16<A>(d, _mm_unpacklo_epi16(bg0, ra0));
    store16<A>(d + 16, _mm_unpackhi_epi16(bg0, ra0));
    if (quads == 4) {
        const __m128i bg1 = _mm_unpackhi_epi8(b, g), ra1 = _mm_unpackhi_epi8(r, alpha);
        store16<A>(d + 32, _mm_unpacklo_epi16(bg1, ra1));
        store16<A>(d + 48, _mm_unpackhi_epi16(bg1, ra1));
    }
}

inline void pixel_exact(u8* d, int y, int cb, int cr, u8 alpha) {
    using W = UnpackQ16;
    const int ly = W::y * (y - 16) + 32768;
    d[0] = sat_u8((ly + W::bCb * (cb - 128)) >> 16);
    d[1] = sat_u8((ly - W::gCb * (cb - 128) - W::gCr * (cr - 128)) >> 16);
    d[2] = sat_u8((ly + W::rCr * (cr - 128)) >> 16);
    d[3] = alpha;
}

template <bool A>
void row_unpack(const u8* s, u8* d, int width, u8 alpha) {
    const __m128i av = _mm_set1_epi8(char(alpha));
    const int block = width & ~7;
    // The blocks cover [0, block) exactly; the pairs and the lone pixel follow.
    drive_columns<16, true>(
        0, block,
        [&](int x, auto n) {
            if constexpr (n == 16) {
                const u8* p = s + 2 * ptrdiff_t(x);
                store_bgra<A>(d + 4 * ptrdiff_t(x), block8(load16<A>(p)), block8(load16<A>(p + 16)), av, 4);
            } else {
                const Rgb16 z{_mm_setzero_si128(), _mm_setzero_si128(), _mm_setzero_si128()};
                store_bgra<A>(d + 4 * ptrdiff_t(x), block8(load16<A>(s + 2 * ptrdiff_t(x))), z, av, 2);
            }
        },
        [](int) {});
    int x = block;
    for (; x + 2 <= width; x += 2) {
        const u8* p = s + 2 * ptrdiff_t(x);
        pixel_exact(d + 4 * ptrdiff_t(x), p[1], p[0], p[2], alpha);
        pixel_exact(d + 4 * ptrdiff_t(x) + 4, p[3], p[0], p[2], alpha);
    }
    if (width & 1) {
        // The lone pixel holds Cb and Y; its Cr is the previous pair's, or at
        // width 1 its own Cb (the row has no Cr byte).
        const u8* p = s + 2 * ptrdiff_t(x);
        const int cr = width == 1 ? p[0] : p[-2];
        pixel_exact(d + 4 * ptrdiff_t(x), p[1], p[0], cr, alpha);
    }
}

}  // namespace
}  // namespace kvr::p601

using namespace kvr;

KVR_IMPL void q4_myAlCbYCr422ToBGR_8u_C2AC4R(const uint8_t* pSrc, uint8_t* pDst, int width, int height, int srcStep,
                                             int dstStep, uint8_t alpha) {
    drive(
        height, [alpha](const u8* s, u8* d, int w) { p601::row_unpack<true>(s, d, w, alpha); }, width,
        rows(pSrc, srcStep), rows(pDst, dstStep));
}
KVR_IMPL void q4_myCbYCr422ToBGR_8u_C2AC4R(const uint8_t* pSrc, uint8_t* pDst, int width, int height, int srcStep,
                                           int dstStep, uint8_t alpha) {
    drive(
        height, [alpha](const u8* s, u8* d, int w) { p601::row_unpack<false>(s, d, w, alpha); }, width,
        rows(pSrc, srcStep), rows(pDst, dstStep));
}

KVR_IMPL Status q4_kvriCbYCr422ToBGR_8u_C2C4R(const uint8_t* pSrc, int srcStep, uint8_t* pDst, int dstStep,
                                              ImageSize roiSize, uint8_t alpha) {
    if (const Status st = check_ptrs_size(roiSize, 1, 1, pSrc, pDst)) return st;
    walk_by_alignment(q4_myAlCbYCr422ToBGR_8u_C2AC4R, q4_myCbYCr422ToBGR_8u_C2AC4R, pSrc, srcStep, pDst, dstStep,
                      roiSize, alpha);
    return StatusOk;
}
