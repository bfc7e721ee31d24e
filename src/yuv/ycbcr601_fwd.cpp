// RGB -> BT.601 studio-range YCbCr 4:4:4: interleaved and planar destinations.
//
// Interleaved destinations convert 16-pixel blocks in the Q14 rounded-term form
// (luma offset 16.5 units), planar destinations 8-pixel blocks (16 on the aligned
// planar path) in the Q16 high-product form; the pixels after the last block take
// the exact Q16 reference arithmetic.
#include "frame/checks.h"
#include "frame/drivers.h"
#include "yuv/ycbcr601_fwd_simd.h"

namespace kvr::ycf {
namespace {

// Each sum stays positive and below 2^24, so the narrowing to u8 needs no clamp. White gives luma
// (56296 * 255 + 1081344) >> 16 = 235, and gray gives chroma 8421376 >> 16 = 128 because the
// chroma weights add up to zero.
inline void reference_pixel(int r, int g, int b, u8* y, u8* cb, u8* cr) {
    *y = luma_q16(r, g, b);
    *cb = cb_q16(r, g, b);
    *cr = cr_q16(r, g, b);
}

// Interleaved source to interleaved Y,Cb,Cr (3-byte, or 4-byte with byte 3 kept).
template <class Ord, bool Dst4>
void row_444_interleaved(const u8* s, u8* d, int width) {
    using F = Q14RoundedHalf;
    constexpr int db = Dst4 ? 4 : 3;
    int x = 0;
    // A block is taken only when 16 whole pixels remain, which keeps it inside the row. Width 35
    // runs blocks at 0 and 16 and leaves pixels 32 to 34 to the tail.
    for (; x + 16 <= width; x += 16) {
        __m128i r, g, b;
        gather<Ord, 16>(s + ptrdiff_t(x) * Ord::bpp, r, g, b);
        // lo8 and hi8 place each byte in the upper half of its lane (sample times 256), the scale
        // F::luma and F::chroma_pixels expect before they halve it for the signed multiply.
        const __m128i rl = lo8(r), gl = lo8(g), bl = lo8(b), rh = hi8(r), gh = hi8(g), bh = hi8(b);
        // Low half first: the pack then restores the pixel order that lo8 and hi8 split.
        const __m128i y = _mm_packus_epi16(F::luma(rl, gl, bl), F::luma(rh, gh, bh));
        __m128i cb0, cr0, cb1, cr1;
        F::chroma_pixels(rl, gl, bl, cb0, cr0);
        F::chroma_pixels(rh, gh, bh, cb1, cr1);
        const __m128i cb = _mm_packus_epi16(cb0, cb1), cr = _mm_packus_epi16(cr0, cr1);
        if constexpr (Dst4) scatter4_keep3(d + ptrdiff_t(x) * 4, y, cb, cr);
        else scatter3<16>(d + ptrdiff_t(x) * 3, y, cb, cr);
    }
    // The block form rounds the three products separately while this tail rounds their sum once,
    // so a pixel's result can depend on its column: R, G, B = 7, 1, 2 has luma (115 + 32 + 13 +
    // 1056) >> 6 = 19 in a block and 1245121 >> 16 = 18 here.
    for (; x < width; ++x) {
        const u8* p = s + ptrdiff_t(x) * Ord::bpp;
        u8* q = d + ptrdiff_t(x) * db;
        reference_pixel(p[Ord::r], p[Ord::g], p[Ord::b], q, q + 1, q + 2);
    }
}

// Eight pixels given as 16-bit lanes to 8 bytes of each plane row.
inline void high_product_8(__m128i r, __m128i g, __m128i b, u8* y, u8* cb, u8* cr) {
    using F = Q16HighProductForm;
    // The lanes must hold samples times 256, as lo8 leaves them, since the form keeps only the
    // high 16 bits of each product.
    __m128i u, v;
    F::chroma_pixels(r, g, b, u, v);
    // Packing a vector with itself fills both halves with the same eight bytes, of which one half
    // is stored.
    storel(y, _mm_packus_epi16(F::luma(r, g, b), F::luma(r, g, b)));
    storel(cb, _mm_packus_epi16(u, u));
    storel(cr, _mm_packus_epi16(v, v));
}

// Interleaved source to three planes.
template <class Ord>
void row_444_planar(const u8* s, u8* const* d, int width) {
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        __m128i r, g, b;
        gather<Ord, 8>(s + ptrdiff_t(x) * Ord::bpp, r, g, b);
        // An 8-pixel gather leaves only the first 8 bytes of each channel valid, so hi8 has no use
        // here.
        high_product_8(lo8(r), lo8(g), lo8(b), d[0] + x, d[1] + x, d[2] + x);
    }
    for (; x < width; ++x) {
        const u8* p = s + ptrdiff_t(x) * Ord::bpp;
        reference_pixel(p[Ord::r], p[Ord::g], p[Ord::b], d[0] + x, d[1] + x, d[2] + x);
    }
}

// Planar rows, 8-pixel blocks and the reference tail.
void row_planar_8(const u8* const* s, u8* const* d, int width) {
    int x = 0;
    // The samples are loaded before the call that stores, and the tail passes them by value, so a
    // plane used as both source and destination still converts from its old contents.
    for (; x + 8 <= width; x += 8)
        high_product_8(lo8(loadl(s[0] + x)), lo8(loadl(s[1] + x)), lo8(loadl(s[2] + x)), d[0] + x, d[1] + x, d[2] + x);
    for (; x < width; ++x) reference_pixel(s[0][x], s[1][x], s[2][x], d[0] + x, d[1] + x, d[2] + x);
}

// Planar rows whose pointers and width are multiples of 16: aligned 16-pixel blocks.
void row_planar_aligned16(const u8* const* s, u8* const* d, int width) {
    using F = Q16HighProductForm;
    // There is no tail: a width that is not a multiple of 16 would make the last block run past
    // the row, and the aligned loads and stores fault on unaligned addresses. The caller tests
    // both before it picks this function.
    for (int x = 0; x < width; x += 16) {
        const __m128i r = _mm_load_si128(reinterpret_cast<const __m128i*>(s[0] + x));
        const __m128i g = _mm_load_si128(reinterpret_cast<const __m128i*>(s[1] + x));
        const __m128i b = _mm_load_si128(reinterpret_cast<const __m128i*>(s[2] + x));
        const __m128i rl = lo8(r), gl = lo8(g), bl = lo8(b), rh = hi8(r), gh = hi8(g), bh = hi8(b);
        __m128i u0, v0, u1, v1;
        F::chroma_pixels(rl, gl, bl, u0, v0);
        F::chroma_pixels(rh, gh, bh, u1, v1);
        _mm_store_si128(reinterpret_cast<__m128i*>(d[0] + x),
                        _mm_packus_epi16(F::luma(rl, gl, bl), F::luma(rh, gh, bh)));
        _mm_store_si128(reinterpret_cast<__m128i*>(d[1] + x), _mm_packus_epi16(u0, u1));
        _mm_store_si128(reinterpret_cast<__m128i*>(d[2] + x), _mm_packus_epi16(v0, v1));
    }
}

// Interleaved-destination driver: one kernel call per row.
template <class Kernel>
void drive_interleaved(Kernel k, const u8* src, u8* dst, int width, int height, int srcStep, int dstStep) {
    drive(height, k, width, rows(src, srcStep), rows(dst, dstStep));
}

// Planar-destination driver: the three destination rows passed as one array.
template <class Kernel>
void drive_planar(Kernel k, const u8* src, u8* const* dst, int width, int height, int srcStep, int dstStep) {
    drive(
        height,
        [&](const u8* s, u8* r, u8* g, u8* b, int w) {
            // Here r, g and b are the Y, Cb and Cr rows, in the order of the rows() arguments
            // below. The array lives only for this call, so a kernel must not keep its address.
            u8* const d[3] = {r, g, b};
            k(s, d, w);
        },
        width, rows(src, srcStep), rows(dst[0], dstStep), rows(dst[1], dstStep), rows(dst[2], dstStep));
}


}  // namespace
}  // namespace kvr::ycf

using namespace kvr;
using namespace kvr::ycf;

// Row kernels.
KVR_IMPL void q4_innerRGBToYCbCr_C3_C3R(const u8* src, u8* dst, int width) {
    row_444_interleaved<RGB3, false>(src, dst, width);
}
KVR_IMPL void q4_innerRGBToYCbCr_AC4R(const u8* src, u8* dst, int width) {
    row_444_interleaved<RGB4, true>(src, dst, width);
}
KVR_IMPL void q4_innerRGBToYCbCr_8u_C3P3R(const u8* src, u8* const* dst, int width) {
    row_444_planar<RGB3>(src, dst, width);
}
KVR_IMPL void q4_innerRGBToYCbCr_8u_AC4P3R(const u8* src, u8* const* dst, int width) {
    row_444_planar<RGB4>(src, dst, width);
}

// Row drivers.
KVR_IMPL void q4_myRGBToYCbCr_C3_C3R(const u8* src, u8* dst, int width, int height, int srcStep, int dstStep) {
    drive_interleaved(q4_innerRGBToYCbCr_C3_C3R, src, dst, width, height, srcStep, dstStep);
}
KVR_IMPL void q4_myRGBToYCbCr_AC4R(const u8* src, u8* dst, int width, int height, int srcStep, int dstStep) {
    drive_interleaved(q4_innerRGBToYCbCr_AC4R, src, dst, width, height, srcStep, dstStep);
}
KVR_IMPL void q4_myRGBToYCbCr_8u_C3P3R(const u8* src, u8* const* dst, int width, int height, int srcStep, int dstStep) {
    drive_planar(q4_innerRGBToYCbCr_8u_C3P3R, src, dst, width, height, srcStep, dstStep);
}
KVR_IMPL void q4_myRGBToYCbCr_8u_AC4P3R(const u8* src, u8* const* dst, int width, int height, int srcStep,
                                        int dstStep) {
    drive_planar(q4_innerRGBToYCbCr_8u_AC4P3R, src, dst, width, height, srcStep, dstStep);
}

// Implementations.
KVR_IMPL Status q4_kvriRGBToYCbCr_8u_C3R(const u8* src, int srcStep, u8* dst, int dstStep, ImageSize roi) {
    // A nonzero status returns before the conversion starts; the test relies on StatusOk being
    // zero.
    if (Status st = check_ptrs_size(roi, 1, 1, src, dst)) return st;
    q4_myRGBToYCbCr_C3_C3R(src, dst, roi.width, roi.height, srcStep, dstStep);
    return StatusOk;
}

KVR_IMPL Status q4_kvriRGBToYCbCr_8u_AC4R(const u8* src, int srcStep, u8* dst, int dstStep, ImageSize roi) {
    if (Status st = check_ptrs_size(roi, 1, 1, src, dst)) return st;
    q4_myRGBToYCbCr_AC4R(src, dst, roi.width, roi.height, srcStep, dstStep);
    return StatusOk;
}

KVR_IMPL Status q4_kvriRGBToYCbCr_8u_C3P3R(const u8* src, int srcStep, u8* const dst[3], int dstStep, ImageSize roi) {
    // The array dst is checked as well as its three entries, because drive_planar reads dst[0] to
    // dst[2].
    if (Status st = check(kPtrsPlanesSize, roi, {src, dst}, {planes(dst, 3)})) return st;
    q4_myRGBToYCbCr_8u_C3P3R(src, dst, roi.width, roi.height, srcStep, dstStep);
    return StatusOk;
}

KVR_IMPL Status q4_kvriRGBToYCbCr_8u_AC4P3R(const u8* src, int srcStep, u8* const dst[3], int dstStep, ImageSize roi) {
    if (Status st = check(kPtrsPlanesSize, roi, {src, dst}, {planes(dst, 3)})) return st;
    q4_myRGBToYCbCr_8u_AC4P3R(src, dst, roi.width, roi.height, srcStep, dstStep);
    return StatusOk;
}

KVR_IMPL Status q4_kvriRGBToYCbCr_8u_P3R(const u8* const src[3], int srcStep, u8* const dst[3], int dstStep,
                                         ImageSize roi) {
    if (Status st = check(kPtrsSizePlanes, roi, {src, dst}, {planes(src, 3), planes(dst, 3)})) return st;
    // With the steps aligned as well as the first rows, every later row is aligned too. Width 1920
    // qualifies; 1000 leaves 8 pixels over and does not. Where the test holds, row_planar_8 would
    // have no tail and uses the same form, so the choice does not change the output.
    const bool aligned =
        all_aligned16({src[0], src[1], src[2], dst[0], dst[1], dst[2]}, {srcStep, dstStep}) && roi.width % 16 == 0;
    auto* row = aligned ? row_planar_aligned16 : row_planar_8;
    drive(
        roi.height,
        [row](const u8* r, const u8* g, const u8* b, u8* y, u8* cb, u8* cr, int w) {
            const u8* const s[3] = {r, g, b};
            u8* const d[3] = {y, cb, cr};
            row(s, d, w);
        },
        roi.width, rows(src[0], srcStep), rows(src[1], srcStep), rows(src[2], srcStep), rows(dst[0], dstStep),
        rows(dst[1], dstStep), rows(dst[2], dstStep));
    return StatusOk;
}
