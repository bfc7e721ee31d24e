// BT.601 YCbCr 4:2:2 to RGB: packed rows (three byte orders) and planar.
#include "frame/checks.h"
#include "frame/drivers.h"
#include "yuv/ycbcr601_inv_simd.h"

using namespace kvr;
using namespace kvr::ycc;

namespace {

using P3 = const u8* const*;

// Block spans of the packed kernels, in pixels of a row of `width` pixels.
int span_16_8(int width) { return width & ~7; }                   // 16-pixel blocks, then one of 8
int span_pairs_8_4(int width) { return 2 * ((width / 2) & ~3); }  // 8-pair blocks, then one of 4
int span_8_4(int width) { return width & ~3; }                    // 8-pixel blocks, then one of 4

// The blocks of a packed row to interleaved pixels: 16-pixel blocks, one of 8,
// in the lane arithmetic of F, with the row pointers and the alpha vector kept
// in registers.
template <class Lay, const BlockForm& F, class O, int Bytes>
struct PackedBlocks {
    using L = Lanes<F>;
    static_assert(!L::kLuma16, "packed luma operands are Y * 64");

    // Luma term of 8 pixels from a 16-byte vector of 4 groups.
    static __m128i luma(__m128i v) {
        return L::luma_op(Lay::y0 == 0 ? L::first64(v, F.yOff) : L::second64(v, F.yOff));
    }
    // Chroma terms of 8 pairs, lane per pair.
    static Terms chroma(__m128i v0, __m128i v1) {
        __m128i c0, c1;
        if constexpr (Lay::y0 == 0) {
            c0 = _mm_srli_epi16(v0, 8);
            c1 = _mm_srli_epi16(v1, 8);
        } else {
            c0 = _mm_and_si128(v0, _mm_set1_epi16(0x00FF));
            c1 = _mm_and_si128(v1, _mm_set1_epi16(0x00FF));
        }
        const __m128i c = _mm_packus_epi16(c0, c1);  // first, second chroma byte of 8 pairs
        const __m128i first = L::first64(c, F.cOff), second = L::second64(c, F.cOff);
        return Lay::c1IsCb ? L::chroma_ops(first, second) : L::chroma_ops(second, first);
    }
    static __m128i ch(__m128i yl, __m128i tl, __m128i yh, __m128i th) {
        return _mm_packus_epi16(L::channel(yl, tl), L::channel(yh, th));
    }
    static __m128i gr(__m128i yl, __m128i tl, __m128i yh, __m128i th) {
        return _mm_packus_epi16(L::green(yl, tl), L::green(yh, th));
    }
    static void store(u8* q, __m128i R, __m128i G, __m128i B, __m128i A, int n) {
        __m128i c[3];
        c[O::r] = R;
        c[O::g] = G;
        c[O::b] = B;
        if constexpr (Bytes == 4) {
            const __m128i l01 = _mm_unpacklo_epi8(c[0], c[1]), l23 = _mm_unpacklo_epi8(c[2], A);
            storeu(q, _mm_unpacklo_epi16(l01, l23));
            storeu(q + 16, _mm_unpackhi_epi16(l01, l23));
            if (n == 16) {
                const __m128i h01 = _mm_unpackhi_epi8(c[0], c[1]), h23 = _mm_unpackhi_epi8(c[2], A);
                storeu(q + 32, _mm_unpacklo_epi16(h01, h23));
                storeu(q + 48, _mm_unpackhi_epi16(h01, h23));
            }
        } else if (n == 16) {
            px::store_px<3, 16>(q, {c[0], c[1], c[2]});
        } else {
            px::store_px<3, 8>(q, {c[0], c[1], c[2]});
        }
    }
    // 16 pixels from their groups v0, v1 and the chroma terms of their 8 pairs.
    static void block16(u8* q, __m128i v0, __m128i v1, const Terms& c, __m128i A) {
        const __m128i yl = luma(v0), yh = luma(v1);
        if constexpr (Bytes == 4) {
            // One channel at a time, its term spread over the pixel pairs as it is
            // used: fewer values live at once.
            auto lo = [](__m128i t) { return _mm_unpacklo_epi16(t, t); };
            auto hi = [](__m128i t) { return _mm_unpackhi_epi16(t, t); };
            const __m128i R = ch(yl, lo(c.r), yh, hi(c.r));
            const __m128i G = gr(yl, lo(c.g), yh, hi(c.g));
            const __m128i B = ch(yl, lo(c.b), yh, hi(c.b));
            store(q, R, G, B, A, 16);
        } else {
            Terms lo, hi;
            dup2(c, lo, hi);
            __m128i l[3], h[3];
            l[O::r] = L::channel(yl, lo.r);
            l[O::g] = L::green(yl, lo.g);
            l[O::b] = L::channel(yl, lo.b);
            h[O::r] = L::channel(yh, hi.r);
            h[O::g] = L::green(yh, hi.g);
            h[O::b] = L::channel(yh, hi.b);
            store3x16_lanes(q, l, h);
        }
    }
    // Pixels [0, n) of the row, n a multiple of 8. For 4-byte pixels the chroma
    // terms of the next block are taken before the current block is finished and
    // stored; the 3-byte store keeps more values live and gains nothing from it.
    static void run(const u8* src, u8* dst, int n, u8 alpha) {
        const __m128i A = _mm_set1_epi8(char(alpha));
        int x = 0;
        if constexpr (Bytes == 4) {
            if (n >= 16) {
                __m128i v0 = loadu(src), v1 = loadu(src + 16);
                Terms c = chroma(v0, v1);
                for (; x + 32 <= n; x += 16) {
                    const u8* p = src + 2 * ptrdiff_t(x) + 32;
                    const __m128i w0 = loadu(p), w1 = loadu(p + 16);
                    const Terms d = chroma(w0, w1);
                    block16(dst + Bytes * ptrdiff_t(x), v0, v1, c, A);
                    v0 = w0;
                    v1 = w1;
                    c = d;
                }
                block16(dst + Bytes * ptrdiff_t(x), v0, v1, c, A);
                x += 16;
            }
        } else {
            for (; x + 16 <= n; x += 16) {
                const u8* p = src + 2 * ptrdiff_t(x);
                const __m128i v0 = loadu(p), v1 = loadu(p + 16);
                block16(dst + Bytes * ptrdiff_t(x), v0, v1, chroma(v0, v1), A);
            }
        }
        if (x + 8 <= n) {
            const __m128i v0 = loadu(src + 2 * ptrdiff_t(x));
            Terms lo, hi;
            dup2(chroma(v0, _mm_setzero_si128()), lo, hi);
            const __m128i yl = luma(v0);
            store(dst + Bytes * ptrdiff_t(x), ch(yl, lo.r, yl, lo.r), gr(yl, lo.g, yl, lo.g), ch(yl, lo.b, yl, lo.b), A,
                  8);
        }
    }
};

template <class Lay, const BlockForm& F, const ScalarForm& T, class Sink>
void packed_row(const u8* src, const Sink& o, int width, int xb) {
    convert_row<F, T>(Packed422Source<Lay>{src, width}, o, xb, width);
}

// Packed rows to interleaved pixels, one row per call of `row`.
template <class Row>
void packed_rows(const u8* src, int srcStep, u8* dst, int dstStep, ImageSize roi, Row&& row) {
    drive(roi.height, row, roi.width, rows(src, srcStep), rows(dst, dstStep));
}

template <class Lay, const BlockForm& F, const ScalarForm& T, class O, int Bytes>
void packed_to_pixels(const u8* src, u8* dst, int width, int xb, u8 alpha = 0) {
    const int xv = xb & ~7;
    PackedBlocks<Lay, F, O, Bytes>::run(src, dst, xv, alpha);
    const Packed422Source<Lay> s{src, width};
    const PixelSink<O, Bytes> o{{dst}, alpha};
    block_span<F>(s, o, xv, xb);
    scalar_span<T>(s, o, xb, width);
}

// The 12-bit folded 4768 kernels: 16- and 8-pixel blocks, rounded set B after them.
template <class Lay, class O, int Bytes>
void folded_row(const u8* src, u8* dst, int width, u8 alpha = 0) {
    packed_to_pixels<Lay, kFolded12_4768, kRoundedB, O, Bytes>(src, dst, width, span_16_8(width), alpha);
}

// The 12-bit rounded kernels: 8- and 4-pair blocks, rounded set A after them.
template <class Lay, class O>
Status rounded_c3(const u8* src, int srcStep, u8* dst, int dstStep, ImageSize roi, int minWidth) {
    if (Status s = check_ptrs_size(roi, minWidth, 1, src, dst)) return s;
    packed_rows(src, srcStep, dst, dstStep, roi, [](const u8* s, u8* d, int width) {
        packed_to_pixels<Lay, kRounded12, kRoundedA, O, 3>(s, d, width, span_pairs_8_4(width));
    });
    return StatusOk;
}

// Packed to planes: 8- and 4-pixel blocks in the 13-bit truncating form, raw-offset set B after them.
template <class Lay>
void planes_row(const u8* src, u8* r, u8* g, u8* b, int width) {
    packed_row<Lay, kTruncating13, kRawOffsetB>(src, PlaneSink{r, g, b}, width, span_8_4(width));
}

template <class Driver>
Status packed_to_planes(const u8* src, int srcStep, u8* const* dst, int dstStep, ImageSize roi, Driver driver) {
    if (any_null(src, dst)) return StatusNullPointer;
    if (size_below(roi, 1, 1)) return StatusSizeError;
    if (any_plane_null<3>(dst)) return StatusNullPointer;
    driver(src, srcStep, dst, dstStep, roi);
    return StatusOk;
}

template <class Row>
void plane_rows(const u8* src, int srcStep, u8* const* dst, int dstStep, ImageSize roi, Row row) {
    drive(roi.height, row, roi.width, rows(src, srcStep), rows(dst[0], dstStep), rows(dst[1], dstStep),
          rows(dst[2], dstStep));
}

// Planes Y, Cb, Cr (half-width chroma): whole pairs only, the odd last column unwritten.
template <class O>
Status planar_c3(P3 src, const int* srcSteps, u8* dst, int dstStep, ImageSize roi) {
    if (src == nullptr || src[0] == nullptr || dst == nullptr || src[1] == nullptr || src[2] == nullptr ||
        srcSteps == nullptr)
        return StatusNullPointer;
    if (size_below(roi, 2, 1)) return StatusSizeError;
    const int pixels = 2 * (roi.width / 2);
    drive(
        roi.height,
        [pixels](const u8* y, const u8* cb, const u8* cr, u8* d, int width) {
            convert_row<kRounded12, kRawOffsetB>(PlanarSource<2>{{y}, cb, cr}, PixelSink<O, 3>{{d}},
                                                 span_pairs_8_4(width), pixels);
        },
        roi.width, rows(src[0], srcSteps[0]), rows(src[1], srcSteps[1]), rows(src[2], srcSteps[2]), rows(dst, dstStep));
    return StatusOk;
}

}  // namespace

// --- Y0 Cb Y1 Cr to BGRA: 12-bit truncating 4767 blocks, raw-offset set B after them.
KVR_IMPL void q4_ownYCbCr422ToBGR_8u_C2C4R(const u8* src, int srcStep, u8* dst, int dstStep, ImageSize roi, u8 alpha) {
    packed_rows(src, srcStep, dst, dstStep, roi, [alpha](const u8* s, u8* d, int width) {
        packed_to_pixels<LayoutYCbCr, kTruncating12_4767, kRawOffsetB, OrderBGR, 4>(s, d, width, span_16_8(width),
                                                                                    alpha);
    });
}

KVR_IMPL Status q4_kvriYCbCr422ToBGR_8u_C2C4R(const u8* src, int srcStep, u8* dst, int dstStep, ImageSize roi,
                                              u8 alpha) {
    if (Status s = check_ptrs_size(roi, 2, 1, src, dst)) return s;
    q4_ownYCbCr422ToBGR_8u_C2C4R(src, srcStep, dst, dstStep, roi, alpha);
    return StatusOk;
}

// --- The 12-bit folded 4768 kernels.
KVR_IMPL void q4_innerYCbCr422ToRGB_8u_C2C4R(const u8* src, u8* dst, int width, u8 alpha) {
    folded_row<LayoutYCbCr, OrderRGB, 4>(src, dst, width, alpha);
}
KVR_IMPL void q4_innerYCrCbToBGR422_C2_C3R(const u8* src, u8* dst, int width) {
    folded_row<LayoutYCrCb, OrderBGR, 3>(src, dst, width);
}
KVR_IMPL void q4_innerYCrCbToBGR422_C2_C4R(const u8* src, u8* dst, int width, u8 alpha) {
    folded_row<LayoutYCrCb, OrderBGR, 4>(src, dst, width, alpha);
}
KVR_IMPL void q4_innerYCrCbToRGB422_C2_C3R(const u8* src, u8* dst, int width) {
    folded_row<LayoutYCrCb, OrderRGB, 3>(src, dst, width);
}
KVR_IMPL void q4_innerYCrCbToRGB422_C2_C4R(const u8* src, u8* dst, int width, u8 alpha) {
    folded_row<LayoutYCrCb, OrderRGB, 4>(src, dst, width, alpha);
}

template <void (*Kernel)(const u8*, u8*, int, u8)>
static Status folded_c4(const u8* src, int srcStep, u8* dst, int dstStep, ImageSize roi, u8 alpha) {
    if (Status s = check_ptrs_size(roi, 1, 1, src, dst)) return s;
    packed_rows(src, srcStep, dst, dstStep, roi, [alpha](const u8* s, u8* d, int w) { Kernel(s, d, w, alpha); });
    return StatusOk;
}
template <void (*Kernel)(const u8*, u8*, int)>
static Status folded_c3(const u8* src, int srcStep, u8* dst, int dstStep, ImageSize roi) {
    if (Status s = check_ptrs_size(roi, 1, 1, src, dst)) return s;
    packed_rows(src, srcStep, dst, dstStep, roi, Kernel);
    return StatusOk;
}

KVR_IMPL Status q4_kvriYCbCr422ToRGB_8u_C2C4R(const u8* src, int srcStep, u8* dst, int dstStep, ImageSize roi,
                                              u8 alpha) {
    return folded_c4<q4_innerYCbCr422ToRGB_8u_C2C4R>(src, srcStep, dst, dstStep, roi, alpha);
}
KVR_IMPL Status q4_kvriYCrCb422ToBGR_8u_C2C3R(const u8* src, int srcStep, u8* dst, int dstStep, ImageSize roi) {
    return folded_c3<q4_innerYCrCbToBGR422_C2_C3R>(src, srcStep, dst, dstStep, roi);
}
KVR_IMPL Status q4_kvriYCrCb422ToBGR_8u_C2C4R(const u8* src, int srcStep, u8* dst, int dstStep, ImageSize roi,
                                              u8 alpha) {
    return folded_c4<q4_innerYCrCbToBGR422_C2_C4R>(src, srcStep, dst, dstStep, roi, alpha);
}
KVR_IMPL Status q4_kvriYCrCb422ToRGB_8u_C2C3R(const u8* src, int srcStep, u8* dst, int dstStep, ImageSize roi) {
    return folded_c3<q4_innerYCrCbToRGB422_C2_C3R>(src, srcStep, dst, dstStep, roi);
}
KVR_IMPL Status q4_kvriYCrCb422ToRGB_8u_C2C4R(const u8* src, int srcStep, u8* dst, int dstStep, ImageSize roi,
                                              u8 alpha) {
    return folded_c4<q4_innerYCrCbToRGB422_C2_C4R>(src, srcStep, dst, dstStep, roi, alpha);
}

// --- The 12-bit rounded kernels.
KVR_IMPL Status q4_kvriCbYCr422ToRGB_8u_C2C3R(const u8* src, int srcStep, u8* dst, int dstStep, ImageSize roi) {
    return rounded_c3<LayoutCbYCr, OrderRGB>(src, srcStep, dst, dstStep, roi, 1);
}
KVR_IMPL Status q4_kvriYCbCr422ToBGR_8u_C2C3R(const u8* src, int srcStep, u8* dst, int dstStep, ImageSize roi) {
    return rounded_c3<LayoutYCbCr, OrderBGR>(src, srcStep, dst, dstStep, roi, 2);
}
KVR_IMPL Status q4_kvriYCbCr422ToRGB_8u_C2C3R(const u8* src, int srcStep, u8* dst, int dstStep, ImageSize roi) {
    return rounded_c3<LayoutYCbCr, OrderRGB>(src, srcStep, dst, dstStep, roi, 1);
}

// --- Packed to planes R, G, B.
KVR_IMPL void q4_innerYCbCr422ToRGB_C2_C3P2R(const u8* src, u8* r, u8* g, u8* b, int width) {
    planes_row<LayoutYCbCr>(src, r, g, b, width);
}
KVR_IMPL void q4_innerYCrCb422ToRGB_C2_C3P2R(const u8* src, u8* r, u8* g, u8* b, int width) {
    planes_row<LayoutYCrCb>(src, r, g, b, width);
}

// One-pixel rows take byte 1 as both Cb and Cr.
KVR_IMPL void q4_myYCbCr422ToRGB_C2_C3P2R(const u8* src, int srcStep, u8* const* dst, int dstStep, ImageSize roi) {
    if (roi.width == 1) {
        drive(
            roi.height,
            [](const u8* s, u8* r, u8* g, u8* b, int) {
                PlaneSink{r, g, b}.put(0, 0, eval(kRawOffsetB, s[0], s[1], s[1]));
            },
            1, rows(src, srcStep), rows(dst[0], dstStep), rows(dst[1], dstStep), rows(dst[2], dstStep));
        return;
    }
    plane_rows(src, srcStep, dst, dstStep, roi, q4_innerYCbCr422ToRGB_C2_C3P2R);
}
KVR_IMPL void q4_myYCrCb422ToRGB_C2_C3P2R(const u8* src, int srcStep, u8* const* dst, int dstStep, ImageSize roi) {
    plane_rows(src, srcStep, dst, dstStep, roi, q4_innerYCrCb422ToRGB_C2_C3P2R);
}

KVR_IMPL Status q4_kvriYCbCr422ToRGB_8u_C2P3R(const u8* src, int srcStep, u8* const* dst, int dstStep, ImageSize roi) {
    return packed_to_planes(src, srcStep, dst, dstStep, roi, q4_myYCbCr422ToRGB_C2_C3P2R);
}
KVR_IMPL Status q4_kvriYCrCb422ToRGB_8u_C2P3R(const u8* src, int srcStep, u8* const* dst, int dstStep, ImageSize roi) {
    return packed_to_planes(src, srcStep, dst, dstStep, roi, q4_myYCrCb422ToRGB_C2_C3P2R);
}

// --- Planar 4:2:2.
KVR_IMPL Status q4_kvriYCbCr422ToBGR_8u_P3C3R(P3 src, const int* srcSteps, u8* dst, int dstStep, ImageSize roi) {
    return planar_c3<OrderBGR>(src, srcSteps, dst, dstStep, roi);
}
KVR_IMPL Status q4_kvriYCbCr422ToRGB_8u_P3C3R(P3 src, const int* srcSteps, u8* dst, int dstStep, ImageSize roi) {
    return planar_c3<OrderRGB>(src, srcSteps, dst, dstStep, roi);
}
