// BT.601 YCbCr 4:4:4 to RGB.
#include "frame/checks.h"
#include "frame/drivers.h"
#include "yuv/ycbcr601_inv_simd.h"

using namespace kvr;
using namespace kvr::ycc;

namespace {

using P3 = const u8* const*;

template <const BlockForm& F, const ScalarForm& T, class O, int Bytes>
void planes_to_pixels(P3 src, int srcStep, u8* dst, int dstStep, ImageSize roi, int xb, u8 alpha = 0) {
    drive(
        roi.height,
        [&](const u8* y, const u8* cb, const u8* cr, u8* d, int w) {
            convert_row<F, T>(PlanarSource<1>{{y}, cb, cr}, PixelSink<O, Bytes>{{d}, alpha}, xb, w);
        },
        roi.width, rows(src[0], srcStep), rows(src[1], srcStep), rows(src[2], srcStep), rows(dst, dstStep));
}


// The exact Q16 sums of a weight set on 4-byte pixels Y, Cb, Cr, x, in 32-bit
// lanes: multiply-adds of 16-bit sample pairs whose weights fit 16 bits, since
// kY = 4 wY, kRCr = 5 wR, kBCb = 6 wB and kGCr = 5 wGr + rGr. For each pixel
//   R sum = wY 4Y + wR 5Cr                 - (16 kY + 128 kRCr)
//   G sum = wY 4Y - wGr 5Cr - kGCb Cb - rGr Cr + 16 (8 kGCb + 8 kGCr - kY)
//   B sum = wY 4Y + wB 6Cb                 - (16 kY + 128 kBCb)
// are the truncating form's sums before the shift by 16, the same integers.
template <const Q16Set& k>
struct Q16Pairs {
    static constexpr s32 wY = k.kY / 4, wR = k.kRCr / 5, wB = k.kBCb / 6, wGr = k.kGCr / 5, rGr = k.kGCr - 5 * wGr;
    static_assert(4 * wY == k.kY && 5 * wR == k.kRCr && 6 * wB == k.kBCb && rGr >= 0);
    static_assert(wY < 32768 && wR < 32768 && wB < 32768 && wGr < 32768 && k.kGCb < 32768);
    static constexpr s32 cR = -(16 * k.kY + 128 * k.kRCr), cB = -(16 * k.kY + 128 * k.kBCb);
    static constexpr s32 cG = 128 * (k.kGCb + k.kGCr) - 16 * k.kY;
    // Two 16-bit lane values as one 32-bit lane.
    static __m128i pair(s32 lo, s32 hi) { return _mm_set1_epi32(s32((u32(hi) << 16) | (u32(lo) & 0xFFFF))); }

    // Sums of 4 pixels, and their values shifted right by 16 in 16-bit lanes: R, G
    // interleaved, and B with zero.
    static void sums4(__m128i v, __m128i& rg, __m128i& b0) {
        const __m128i yCr = _mm_and_si128(v, _mm_set1_epi32(0x00FF00FF));
        const __m128i a = _mm_mullo_epi16(yCr, pair(4, 5));  // 4Y, 5Cr
        const __m128i cbCr = _mm_shuffle_epi8(v, px::mask(kCbCr));
        const __m128i d = _mm_mullo_epi16(_mm_shuffle_epi8(v, px::mask(kYCb)), pair(4, 6));  // 4Y, 6Cb
        const __m128i r = _mm_add_epi32(_mm_madd_epi16(a, pair(wY, wR)), _mm_set1_epi32(cR));
        const __m128i g = _mm_add_epi32(_mm_add_epi32(_mm_madd_epi16(a, pair(wY, -wGr)), _mm_set1_epi32(cG)),
                                        _mm_madd_epi16(cbCr, pair(-k.kGCb, -rGr)));
        const __m128i b = _mm_add_epi32(_mm_madd_epi16(d, pair(wY, wB)), _mm_set1_epi32(cB));
        rg = _mm_blend_epi16(_mm_srli_epi32(r, 16), g, 0xAA);
        b0 = _mm_srli_epi32(b, 16);
    }
    // 8 pixels: R, G, B in bytes 0..2, byte 3 as the destination had it.
    static void truncating8(const u8* s, u8* d) {
        __m128i rg0, b0, rg1, b1;
        sums4(loadu(s), rg0, b0);
        sums4(loadu(s + 16), rg1, b1);
        const __m128i rg = _mm_packus_epi16(rg0, rg1), bz = _mm_packus_epi16(b0, b1);
        const __m128i keep = _mm_set1_epi32(s32(0xFF000000u));
        storeu(d, _mm_or_si128(_mm_unpacklo_epi16(rg, bz), _mm_and_si128(loadu(d), keep)));
        storeu(d + 16, _mm_or_si128(_mm_unpackhi_epi16(rg, bz), _mm_and_si128(loadu(d + 16), keep)));
    }
    static constexpr Mask kCbCr = make_mask([](int i) { return i & 1 ? -1 : 4 * (i / 4) + 1 + (i / 2) % 2; });
    static constexpr Mask kYCb = make_mask([](int i) { return i & 1 ? -1 : 4 * (i / 4) + (i / 2) % 2; });
};

}  // namespace

// Every pixel in the 13-bit rounded form.
KVR_IMPL void q4_ownYCbCrToBGR_8u_P3C4R(P3 src, int srcStep, u8* dst, int dstStep, ImageSize roi, u8 alpha) {
    planes_to_pixels<kRounded13, kRoundedA, OrderBGR, 4>(src, srcStep, dst, dstStep, roi, roi.width, alpha);
}

KVR_IMPL Status q4_kvriYCbCrToBGR_8u_P3C4R(P3 src, int srcStep, u8* dst, int dstStep, ImageSize roi, u8 alpha) {
    if (Status s = check(kPtrsPlanesSize, roi, {src, dst}, {planes(src, 3)})) return s;
    q4_ownYCbCrToBGR_8u_P3C4R(src, srcStep, dst, dstStep, roi, alpha);
    return StatusOk;
}

// 13-bit rounded on the first width & ~7 pixels, set A rounded on the rest.
KVR_IMPL void q4_innerYCbCrToRGB_8u_P3C4R(const u8* y, const u8* cb, const u8* cr, u8* dst, int width, u8 alpha) {
    convert_row<kRounded13, kRoundedA>(PlanarSource<1>{{y}, cb, cr}, PixelSink<OrderRGB, 4>{{dst}, alpha}, width & ~7,
                                       width);
}

KVR_IMPL void q4_myYCbCrToRGB_8u_P3C4R(const u8* y, const u8* cb, const u8* cr, u8* dst, int width, int height,
                                       int srcStep, int dstStep, u8 alpha) {
    drive(
        height,
        [alpha](const u8* ry, const u8* rcb, const u8* rcr, u8* d, int w) {
            q4_innerYCbCrToRGB_8u_P3C4R(ry, rcb, rcr, d, w, alpha);
        },
        width, rows(y, srcStep), rows(cb, srcStep), rows(cr, srcStep), rows(dst, dstStep));
}

KVR_IMPL Status q4_kvriYCbCrToRGB_8u_P3C4R(P3 src, int srcStep, u8* dst, int dstStep, ImageSize roi, u8 alpha) {
    if (any_null(src, dst)) return StatusNullPointer;
    if (size_below(roi, 1, 1)) return StatusSizeError;
    if (any_plane_null<3>(src)) return StatusNullPointer;
    q4_myYCbCrToRGB_8u_P3C4R(src[0], src[1], src[2], dst, roi.width, roi.height, srcStep, dstStep, alpha);
    return StatusOk;
}

// 12-bit rounded on the first width & ~7 pixels, set A rounded on the rest.
KVR_IMPL Status q4_kvriYCbCrToBGR_8u_P3C3R(P3 src, int srcStep, u8* dst, int dstStep, ImageSize roi) {
    if (Status s = check(kPtrsPlanesSize, roi, {src, dst}, {planes(src, 3)})) return s;
    planes_to_pixels<kRounded12, kRoundedA, OrderBGR, 3>(src, srcStep, dst, dstStep, roi, roi.width & ~7);
    return StatusOk;
}

KVR_IMPL Status q4_kvriYCbCrToRGB_8u_P3C3R(P3 src, int srcStep, u8* dst, int dstStep, ImageSize roi) {
    if (Status s = check(kPtrsPlanesSize, roi, {src, dst}, {planes(src, 3)})) return s;
    planes_to_pixels<kRounded12, kRoundedA, OrderRGB, 3>(src, srcStep, dst, dstStep, roi, roi.width & ~7);
    return StatusOk;
}

KVR_IMPL Status q4_kvriYCbCrToRGB_8u_C3R(const u8* src, int srcStep, u8* dst, int dstStep, ImageSize roi) {
    if (Status s = check_ptrs_size(roi, 1, 1, src, dst)) return s;
    drive(
        roi.height,
        [](const u8* s, u8* d, int w) {
            convert_row<kRounded12, kRoundedA>(Interleaved444Source<3>{s}, PixelSink<OrderRGB, 3>{{d}}, w & ~7, w);
        },
        roi.width, rows(src, srcStep), rows(dst, dstStep));
    return StatusOk;
}

// 13-bit truncating on the first width & ~3 pixels, set B rounded on the rest.
KVR_IMPL Status q4_kvriYCbCrToRGB_8u_P3R(P3 src, int srcStep, u8* const* dst, int dstStep, ImageSize roi) {
    if (Status s = check(kPtrsSizePlanes, roi, {src, dst}, {planes(dst, 3), planes(src, 3)})) return s;
    drive(
        roi.height,
        [](const u8* y, const u8* cb, const u8* cr, u8* r, u8* g, u8* b, int w) {
            convert_row<kTruncating13, kRoundedB>(PlanarSource<1>{{y}, cb, cr}, PlaneSink{r, g, b}, w & ~3, w);
        },
        roi.width, rows(src[0], srcStep), rows(src[1], srcStep), rows(src[2], srcStep), rows(dst[0], dstStep),
        rows(dst[1], dstStep), rows(dst[2], dstStep));
    return StatusOk;
}

// Set B truncating on every pixel, eight at a time and then one by one: byte 3 of
// the source is not read, byte 3 of each destination pixel keeps its value.
KVR_IMPL void q4_innerYCbCrToRGB_AC4R(const u8* src, u8* dst, int width) {
    using K = Q16Pairs<CONST_YCbCrToRGB_B>;
    const int xv = width & ~7;
    for (int x = 0; x < xv; x += 8) K::truncating8(src + 4 * ptrdiff_t(x), dst + 4 * ptrdiff_t(x));
    scalar_span<kTruncatingB>(Interleaved444Source<4>{src}, KeepAlphaSink{{dst}}, xv, width);
}

KVR_IMPL void q4_myYCbCrToRGBA_AC4R(const u8* src, u8* dst, int width, int height, int srcStep, int dstStep) {
    drive(height, q4_innerYCbCrToRGB_AC4R, width, rows(src, srcStep), rows(dst, dstStep));
}

KVR_IMPL Status q4_kvriYCbCrToRGB_8u_AC4R(const u8* src, int srcStep, u8* dst, int dstStep, ImageSize roi) {
    if (Status s = check_ptrs_size(roi, 1, 1, src, dst)) return s;
    q4_myYCbCrToRGBA_AC4R(src, dst, roi.width, roi.height, srcStep, dstStep);
    return StatusOk;
}
