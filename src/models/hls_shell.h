// Shells of the conversions that walk their own rows with byte steps and test
// them: pointers, size, steps (four-channel BGR to HLS), or pointers and plane
// pointers, steps, size (the forms with a planar side).
#pragma once

#include "frame/checks.h"
#include "models/model_frame.h"

#include <array>

namespace kvr::models::hls {

template <void (*K)(const u8*, u8*, int)>
inline Status own_rows(const u8* src, int srcStep, u8* dst, int dstStep, ImageSize roi) {
    const Status st = check_ptrs_size(roi, 1, 1, src, dst);
    if (st != StatusOk) return st;
    if (srcStep < 1 || dstStep < 1) return StatusStepError;
    for (ptrdiff_t y = 0; y < roi.height; ++y) K(row_at(src, srcStep, y), row_at(dst, dstStep, y), roi.width);
    return StatusOk;
}

// Row y of a side: an interleaved pointer, or N plane pointers.
template <class T>
inline T* side_row(T* p, ptrdiff_t step, ptrdiff_t y) {
    return row_at(p, step, y);
}
template <int N, class T>
inline std::array<T*, N> side_rows(T* const* p, ptrdiff_t step, ptrdiff_t y) {
    std::array<T*, N> r;
    for (int i = 0; i < N; ++i) r[i] = row_at(p[i], step, y);
    return r;
}
template <int N, class S>
inline auto row_of(S side, ptrdiff_t step, ptrdiff_t y) {
    if constexpr (N == 0) return side_row(side, step, y);
    else return side_rows<N>(side, step, y);
}
template <class T>
inline T* arg(T* p) {
    return p;
}
template <class T, size_t N>
inline T* const* arg(const std::array<T*, N>& a) {
    return a.data();
}

template <int NS, int ND, auto K, class S, class D>
inline Status planar_rows(S src, int srcStep, D dst, int dstStep, ImageSize roi) {
    if (src == nullptr || dst == nullptr) return StatusNullPointer;
    if constexpr (NS > 0)
        if (any_plane_null<NS>(src)) return StatusNullPointer;
    if constexpr (ND > 0)
        if (any_plane_null<ND>(dst)) return StatusNullPointer;
    if (srcStep < 1 || dstStep < 1) return StatusStepError;
    if (size_below(roi, 1, 1)) return StatusSizeError;
    for (ptrdiff_t y = 0; y < roi.height; ++y) {
        const auto s = row_of<NS>(src, srcStep, y);
        const auto d = row_of<ND>(dst, dstStep, y);
        K(arg(s), arg(d), roi.width);
    }
    return StatusOk;
}

}  // namespace kvr::models::hls
