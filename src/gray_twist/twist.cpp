// Colour twist with a 3x4 matrix: the 24 exports over 32f, 8u, 16u and 16s data in
// C3, AC4 and P3 layouts (and in place), and their row kernels.
#include "gray_twist/twist.h"

#include "frame/checks.h"
#include "frame/primitives.h"
#include "frame/streaming.h"
#include "gray_twist/twist_kernels.h"

using namespace kvr::twist;
using kvr::s16;
using kvr::u16;
using kvr::u8;

// ---- Row kernels ----
// Interleaved: count elements of one row (3 or 4 per pixel). Planar: width pixels
// of plane 0, planes 1 and 2 of each side at the byte distances in offsets. Each
// is an out-of-line function, called once a row.

namespace {

template <class T, Lay L>
[[gnu::noinline]] void interleaved(const T* src, T* dst, size_t count, const float* block) {
    row<T, L>(src, dst, count / kStride<L>, Dist{}, block);
}

template <void (&rowC3)(const float*, float*, size_t, const float*)>
[[gnu::noinline]] void interleaved_c3(const float* src, float* dst, size_t count, const float* block) {
    rowC3(src, dst, count / 3, block);
}

template <class T>
[[gnu::noinline]] void planar(const T* src0, T* dst0, const int64_t offsets[4], size_t width, const float* block) {
    row<T, Lay::P3>(src0, dst0, width, Dist{offsets[0], offsets[1], offsets[2], offsets[3]}, block);
}

}  // namespace

// The named kernels. In place, every block of pixels is read completely before it
// is written, so the separate-destination kernel serves the C3I entries.
KVR_IMPL constinit const RowKernel<float> q4_owniTwist_32f_C3_R2 = interleaved<float, Lay::C3>;
KVR_IMPL constinit const RowKernel<float> q4_owniTwist_32f_C3_Nt_R2 = interleaved_c3<row_c3_nt>;
KVR_IMPL constinit const RowKernel<float> q4_owniTwist_32f_C3I_R2 = interleaved<float, Lay::C3>;
KVR_IMPL constinit const RowKernel<float> q4_owniTwist_32f_C3I_Ahead_R2 = interleaved_c3<row_c3_ahead>;
KVR_IMPL constinit const RowKernel<float> q4_owniTwist_32f_AC4_R2 = interleaved<float, Lay::AC4>;
KVR_IMPL constinit const PlaneKernel<float> q4_owniTwist_32f_P3_R2 = planar<float>;
KVR_IMPL constinit const RowKernel<u8> q4_owniTwist32f_8u_C3_R2 = interleaved<u8, Lay::C3>;
KVR_IMPL constinit const RowKernel<u8> q4_owniTwist32f_8u_AC4_R2 = interleaved<u8, Lay::AC4>;
KVR_IMPL constinit const PlaneKernel<u8> q4_owniTwist32f_8u_P3_R2 = planar<u8>;
KVR_IMPL constinit const RowKernel<u16> q4_owniTwist32f_16u_C3_R2 = interleaved<u16, Lay::C3>;
KVR_IMPL constinit const RowKernel<u16> q4_owniTwist32f_16u_AC4_R2 = interleaved<u16, Lay::AC4>;
KVR_IMPL constinit const PlaneKernel<u16> q4_owniTwist32f_16u_P3_R2 = planar<u16>;
KVR_IMPL constinit const RowKernel<s16> q4_owniTwist32f_16s_C3_R2 = interleaved<s16, Lay::C3>;
KVR_IMPL constinit const RowKernel<s16> q4_owniTwist32f_16s_C3I_R2 = interleaved<s16, Lay::C3>;
KVR_IMPL constinit const RowKernel<s16> q4_owniTwist32f_16s_AC4_R2 = interleaved<s16, Lay::AC4>;
KVR_IMPL constinit const PlaneKernel<s16> q4_owniTwist32f_16s_P3_R2 = planar<s16>;

// ---- Exports ----

namespace {

// Integer data: round-to-nearest for the rows, then the caller's register back
// when its rounding mode was another.
template <class T, class Rows>
void with_rounding(Rows&& rows) {
    if constexpr (std::is_same_v<T, float>) {
        rows();
    } else {
        const uint32_t saved = kvr_set_rc_ssx(0);
        rows();
        if (saved & 0x6000) kvr_set_cw_ssx(saved);
    }
}

Status check_steps(int a, int b) { return a < 1 || b < 1 ? StatusStepError : StatusOk; }

// The export forms, over the element type, the layout and the row kernel.
template <class T, Lay L, const RowKernel<T>& kernel>
Status interleaved_export(const T* src, int srcStep, T* dst, int dstStep, ImageSize roi, const float twist[3][4]) {
    if (Status s = kvr::check_ptrs_size(roi, 1, 1, src, dst, twist)) return s;
    if (Status s = check_steps(srcStep, dstStep)) return s;
    float block[16];
    build_block(twist, block);
    const size_t count = size_t(roi.width) * kStride<L>;
    with_rounding<T>([&] {
        for (ptrdiff_t y = 0; y < roi.height; ++y)
            kernel(kvr::row_at(src, srcStep, y), kvr::row_at(dst, dstStep, y), count, block);
    });
    return StatusOk;
}

int64_t distance(const void* from, const void* to) {
    return int64_t(reinterpret_cast<uintptr_t>(to) - reinterpret_cast<uintptr_t>(from));
}

template <class T, Lay L, const RowKernel<T>& kernel>
Status interleaved_inplace(T* srcDst, int step, ImageSize roi, const float twist[3][4]) {
    return interleaved_export<T, L, kernel>(srcDst, step, srcDst, step, roi, twist);
}

template <class T, const PlaneKernel<T>& kernel>
Status planar_export(const T* const* src, int srcStep, T* const* dst, int dstStep, ImageSize roi,
                     const float twist[3][4]) {
    if (kvr::any_null(src, dst, twist)) return StatusNullPointer;
    if (kvr::any_plane_null<3>(src) || kvr::any_plane_null<3>(dst)) return StatusNullPointer;
    if (kvr::size_below(roi, 1, 1)) return StatusSizeError;
    if (Status s = check_steps(srcStep, dstStep)) return s;
    float block[16];
    build_block(twist, block);
    const int64_t offsets[4] = {distance(src[0], src[1]), distance(src[0], src[2]), distance(dst[0], dst[1]),
                                distance(dst[0], dst[2])};
    with_rounding<T>([&] {
        for (ptrdiff_t y = 0; y < roi.height; ++y)
            kernel(kvr::row_at(src[0], srcStep, y), kvr::row_at(dst[0], dstStep, y), offsets, size_t(roi.width),
                   block);
    });
    return StatusOk;
}

// The in-place planar form: the array checked before the matrix, then its planes.
template <class T, const PlaneKernel<T>& kernel>
Status planar_inplace(T* const* srcDst, int step, ImageSize roi, const float twist[3][4]) {
    if (kvr::any_null(srcDst, twist) || kvr::any_plane_null<3>(srcDst)) return StatusNullPointer;
    return planar_export<T, kernel>(srcDst, step, srcDst, step, roi, twist);
}

}  // namespace

#include "bind/gray_twist/exports_twist.inc"

// 32f C3: a contiguous region is one run. A call that writes past the cache
// takes the kernel for such calls (big), every other call the ordinary one.
namespace {
Status twist_c3_float(const float* src, int srcStep, float* dst, int dstStep, ImageSize roi, const float twist[3][4],
                      const RowKernel<float>& big, const RowKernel<float>& ordinary) {
    if (Status s = kvr::check_ptrs_size(roi, 1, 1, src, dst, twist)) return s;
    if (Status s = check_steps(srcStep, dstStep)) return s;
    float block[16];
    build_block(twist, block);
    const size_t rowCount = size_t(roi.width) * 3;
    const size_t total = rowCount * size_t(roi.height);
    const RowKernel<float> kernel = kvr::streams(int64_t(total) * 4) ? big : ordinary;
    if (srcStep == dstStep && int64_t(srcStep) == int64_t(roi.width) * 12) {
        kernel(src, dst, total, block);
    } else {
        for (ptrdiff_t y = 0; y < roi.height; ++y)
            kernel(kvr::row_at(src, srcStep, y), kvr::row_at(dst, dstStep, y), rowCount, block);
    }
    return StatusOk;
}
}  // namespace

// Out of place, such a call streams its stores; in place it keeps ordinary
// stores (streaming them was no faster) and fetches its source ahead.
KVR_IMPL Status q4_kvriColorTwist_32f_C3R(const float* src, int srcStep, float* dst, int dstStep, ImageSize roi,
                                          const float twist[3][4]) {
    return twist_c3_float(src, srcStep, dst, dstStep, roi, twist, q4_owniTwist_32f_C3_Nt_R2, q4_owniTwist_32f_C3_R2);
}
KVR_IMPL Status q4_kvriColorTwist_32f_C3IR(float* srcDst, int step, ImageSize roi, const float twist[3][4]) {
    return twist_c3_float(srcDst, step, srcDst, step, roi, twist, q4_owniTwist_32f_C3I_Ahead_R2,
                          q4_owniTwist_32f_C3I_R2);
}
