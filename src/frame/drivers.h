// Row drivers shared by every family.
//
// A driver walks the rows of a region and hands each row (or row pair) to a row
// kernel. Planes describe how one image contributes row pointers:
//   Rows<T>   one row per step of the walk          -> kernel gets T* row(i)
//   Pairs<T>  two rows per step (4:2:0 luma, ...)    -> kernel gets T* row(2i), T* row(2i+1)
// drive(n, kernel, width, planes...) calls kernel(<pointers of every plane>..., width)
// for i = 0..n-1, the pointers in the order the planes are given. Offsets are
// 64-bit signed products, so negative and zero steps need no special case.
#pragma once

#include "frame/base.h"

#include <tuple>
#include <utility>

namespace kvr {

template <class T>
struct Rows {
    T* base;
    ptrdiff_t step;
    T* row(ptrdiff_t i) const { return row_at(base, step, i); }
    std::tuple<T*> at(ptrdiff_t i) const { return {row(i)}; }
};

template <class T>
struct Pairs {
    T* base;
    ptrdiff_t step;
    T* row(ptrdiff_t i) const { return row_at(base, step, i); }
    std::tuple<T*, T*> at(ptrdiff_t i) const { return {row(2 * i), row(2 * i + 1)}; }
};

template <class T>
Rows<T> rows(T* base, ptrdiff_t step) {
    return {base, step};
}
template <class T>
Pairs<T> pairs(T* base, ptrdiff_t step) {
    return {base, step};
}

template <class Kernel, class... Planes>
inline void drive(ptrdiff_t n, Kernel&& kernel, int width, const Planes&... planes) {
    for (ptrdiff_t i = 0; i < n; ++i) {
        std::apply([&](auto... p) { kernel(p..., width); }, std::tuple_cat(planes.at(i)...));
    }
}

// ---------------------------------------------------------------------------
// Neighbourhood walks. drive_window<R, Border>(first, end, n, kernel) calls
// kernel(y, y - R, ..., y + R) for y = first..end-1, each neighbour index passed
// through the border rule of an image of n rows: Border::at(i, n) is the row used
// for row i. The kernel maps indices to rows of its planes.

// The rows beyond the region exist (a slice of a larger frame): used as they are.
struct BorderNone {
    static constexpr ptrdiff_t at(ptrdiff_t i, ptrdiff_t) { return i; }
};
// Rows above the first and below the last repeat the first and the last.
struct BorderClamp {
    static constexpr ptrdiff_t at(ptrdiff_t i, ptrdiff_t n) { return i < 0 ? 0 : i >= n ? n - 1 : i; }
};
// Only rows below the last repeat it; rows above the first exist.
struct BorderClampBottom {
    static constexpr ptrdiff_t at(ptrdiff_t i, ptrdiff_t n) { return i >= n ? n - 1 : i; }
};

template <int R, class Border, class Kernel, size_t... K>
inline void window_row(ptrdiff_t y, ptrdiff_t n, Kernel& kernel, std::index_sequence<K...>) {
    kernel(y, Border::at(y - R + ptrdiff_t(K), n)...);
}
template <int R, class Border, class Kernel>
inline void drive_window(ptrdiff_t first, ptrdiff_t end, ptrdiff_t n, Kernel&& kernel) {
    for (ptrdiff_t y = first; y < end; ++y) window_row<R, Border>(y, n, kernel, std::make_index_sequence<2 * R + 1>{});
}

}  // namespace kvr
