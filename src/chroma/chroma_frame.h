// Chroma layout conversions: the layout words, the sides of a call, the argument
// rules (minimum sizes and size reduction), the non-temporal store policy and the
// luma row copy that the byte-moving conversions share.
//
// Every conversion of this family takes (source side, destination side, roiSize):
//   C2 / C1 side : pointer, row step
//   P2 side      : luma pointer, luma step, chroma pointer, chroma step
//   P3 side      : plane-pointer array, step array (one step per plane)
// and normalises both sides into a Src / Dst of up to three planes, each with its
// own 64-bit step, before any row is addressed.
#pragma once

#include "frame/base.h"
#include "frame/checks.h"
#include "frame/drivers.h"
#include "frame/layout.h"
#include "frame/primitives.h"
#include "frame/simd.h"
#include "frame/streaming.h"

#include <climits>
#include <utility>

namespace kvr::cc {

// ---------------------------------------------------------------------------
// Layout words

// Packed 4:2:2 pairs: the frame's C2Order (kYCbCr422, kCbYCr422, kYCrCb422).

// Chroma samplings: samples per row and chroma rows for a W x H region.
enum class Sampling { S422, S420, S411 };
constexpr int chroma_width(Sampling s, int W) { return s == Sampling::S411 ? W / 4 : W / 2; }
constexpr int chroma_rows(Sampling s, int H) { return s == Sampling::S420 ? H / 2 : H; }

// ---------------------------------------------------------------------------
// Sides of a call

// A source and a destination side: the frame's Sides (packed_side, semi_side,
// planar_side, swap_chroma).
using Src = Sides<const u8>;
using Dst = Sides<u8>;

// A plane-pointer array that is null or holds a null plane.
template <class T>
inline bool p3_null(T* const* planes) {
    return planes == nullptr || any_plane_null<3>(planes);
}

// ---------------------------------------------------------------------------
// Argument rules: minimum size and size reduction

enum class Round : u8 { None, Even, X4 };  // how the width is rounded down

// kAnyHeight as a minimum height: the height is not tested; 0 or less converts nothing.
inline constexpr int kAnyHeight = INT_MIN;

struct Rules {
    int minW;
    int minH;    // or kAnyHeight
    Round w;     // width rounding
    bool hEven;  // height rounded down to even
};

inline constexpr Rules k422{2, 1, Round::Even, false};
inline constexpr Rules k422Any{2, kAnyHeight, Round::Even, false};
inline constexpr Rules k420{2, 2, Round::Even, true};
inline constexpr Rules k411{4, kAnyHeight, Round::X4, false};
inline constexpr Rules k411H1{4, 1, Round::X4, false};
inline constexpr Rules k411With420{4, 2, Round::X4, true};
inline constexpr Rules kGray{1, 1, Round::None, false};

// StatusSizeError when the size is below the rules' minimum, else StatusOk.
constexpr Status check_size(const Rules& r, ImageSize roi) {
    return size_below(roi, r.minW, r.minH) ? StatusSizeError : StatusOk;
}

// The size the conversion works on.
constexpr ImageSize reduce(const Rules& r, ImageSize roi) {
    const int w = r.w == Round::Even ? (roi.width & ~1) : r.w == Round::X4 ? (roi.width & ~3) : roi.width;
    return {w, r.hEven ? (roi.height & ~1) : roi.height};
}

// ---------------------------------------------------------------------------
// Non-temporal store policy: the frame's decision on the bytes a call writes.

// Bytes a planar or semi-planar image of sampling S holds for W x H pixels.
constexpr s64 image_bytes(Sampling s, int W, int H) {
    if (W <= 0 || H <= 0) return 0;
    return s64(W) * H + 2 * s64(chroma_width(s, W)) * chroma_rows(s, H);
}
static_assert(image_bytes(Sampling::S420, 1920, 1080) == 1920 * 1080 * 3 / 2);
static_assert(image_bytes(Sampling::S411, 8, 3) == 24 + 12 && image_bytes(Sampling::S422, 4, -1) == 0);

// A packed writer's own non-temporal stores: an aligned destination (pointer and
// step multiples of 16) and a call that writes past the cache.
inline bool nt_own(const void* dst, ptrdiff_t dstStep, s64 bytesWritten) {
    return aligned16(dst) && aligned16(dstStep) && streams(bytesWritten);
}

// 16-byte store to a 16-byte-aligned address: non-temporal when NT.
template <bool NT>
inline void store_a(void* p, __m128i v) {
    if constexpr (NT) _mm_stream_si128(static_cast<__m128i*>(p), v);
    else _mm_storeu_si128(static_cast<__m128i*>(p), v);
}

// ---------------------------------------------------------------------------
// Row copies

// H rows of W bytes by the row copy kernel, non-temporal when nt (then fenced).
// Rows that follow each other without padding in both images go as one run.
inline void copy_rows(const u8* src, ptrdiff_t srcStep, u8* dst, ptrdiff_t dstStep, int W, int H, bool nt) {
    if (W <= 0 || H <= 0) return;
    if (srcStep == W && dstStep == W && s64(W) * H <= s64(UINT32_MAX)) {
        q4_ownccCopy_8u_C1_R2(src, dst, u32(s64(W) * H), nt ? 1 : 0);
        if (nt) _mm_sfence();
        return;
    }
    drive(
        H, [nt](const u8* s, u8* d, int w) { q4_ownccCopy_8u_C1_R2(s, d, u32(w), nt ? 1 : 0); }, W,
        rows(src, srcStep), rows(dst, dstStep));
    if (nt && H > 0) _mm_sfence();
}

}  // namespace kvr::cc
