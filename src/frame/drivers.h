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

}  // namespace kvr
