// Row drivers shared by every family.
//
// A driver walks the rows of a region and hands each row (or row pair) to a row
// kernel. Planes describe how one image contributes row pointers:
//   Rows<T>   one row per step of the walk          -> kernel gets T* row(i)
//   Pairs<T>  two rows per step (4:2:0 luma, ...)    -> kernel gets T* row(2i), T* row(2i+1)
//   Groups<T, N, S>  N rows per step, S apart          -> kernel gets T* row(Si) .. row(Si+N-1)
//   Halves<T> one row per two steps                  -> kernel gets T* row(i/2)
//   Each<F>   any pointer made from the index        -> kernel gets f(i)
// even_rows(base, step) is Rows over every second row.
// drive(n, kernel, width, planes...) calls kernel(<pointers of every plane>..., width)
// for i = 0..n-1, the pointers in the order the planes are given. Offsets are
// 64-bit signed products, so negative and zero steps need no special case.
#pragma once

#include "frame/base.h"
#include "frame/layout.h"

#include <array>
#include <tuple>
#include <type_traits>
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

// N consecutive rows per step of the walk, the groups Stride rows apart (field
// walks take four rows; a stride below N makes the groups overlap).
template <class T, int N, int Stride = N>
struct Groups {
    T* base;
    ptrdiff_t step;
    T* row(ptrdiff_t i) const { return row_at(base, step, i); }
    template <size_t... K>
    auto at_(ptrdiff_t i, std::index_sequence<K...>) const {
        return std::tuple{row(Stride * i + ptrdiff_t(K))...};
    }
    auto at(ptrdiff_t i) const { return at_(i, std::make_index_sequence<N>{}); }
};

// One row per two steps of the walk (4:2:0 chroma serving two luma rows).
template <class T>
struct Halves {
    T* base;
    ptrdiff_t step;
    std::tuple<T*> at(ptrdiff_t i) const { return {row_at(base, step, i / 2)}; }
};

// A pointer made from the walk's index: at(i) = f(i).
template <class F>
struct Each {
    F f;
    auto at(ptrdiff_t i) const { return std::tuple{f(i)}; }
};

template <class T>
Rows<T> rows(T* base, ptrdiff_t step) {
    return {base, step};
}
template <class T>
Pairs<T> pairs(T* base, ptrdiff_t step) {
    return {base, step};
}

// Every second row: row 2i at step i of the walk.
template <class T>
Rows<T> even_rows(T* base, ptrdiff_t step) {
    return {base, 2 * step};
}
template <int N, int Stride = N, class T>
Groups<T, N, Stride> groups(T* base, ptrdiff_t step) {
    return {base, step};
}
template <class T>
Halves<T> halves(T* base, ptrdiff_t step) {
    return {base, step};
}
template <class F>
Each<F> each(F f) {
    return {f};
}

template <class Kernel, class... Planes>
inline void drive(ptrdiff_t n, Kernel&& kernel, int width, const Planes&... planes) {
    for (ptrdiff_t i = 0; i < n; ++i) {
        std::apply([&](auto... p) { kernel(p..., width); }, std::tuple_cat(planes.at(i)...));
    }
}

// An interleaved-to-interleaved call with two whole-image walks: the aligned one
// when both pointers and both steps are multiples of 16 bytes, else the plain one.
// A walk takes (src, dst, width, height, srcStep, dstStep, extra...).
template <class S, class D, class... Extra>
inline void walk_by_alignment(void (*aligned)(S*, D*, int, int, int, int, Extra...),
                              void (*plain)(S*, D*, int, int, int, int, Extra...), S* src, int srcStep, D* dst,
                              int dstStep, ImageSize roi, Extra... extra) {
    (all_aligned16({src, dst}, {srcStep, dstStep}) ? aligned : plain)(src, dst, roi.width, roi.height, srcStep, dstStep,
                                                                      extra...);
}

// ---------------------------------------------------------------------------
// Sides of a call: the planes and steps of a packed, semi-planar or planar image as
// one shape. Plane 0 is luma (or the packed image), planes 1 and 2 chroma (a
// semi-planar side uses plane 1 only); steps are in bytes. T is the element type,
// const for a source.

template <class T>
struct Sides {
    T* p[3] = {};
    ptrdiff_t s[3] = {};
    T* row(int plane, ptrdiff_t y) const { return row_at(p[plane], s[plane], y); }
    // One plane as a plane of a walk.
    Rows<T> rows_of(int plane) const { return {p[plane], s[plane]}; }
    Rows<T> even_rows_of(int plane) const { return {p[plane], 2 * s[plane]}; }
    Pairs<T> pairs_of(int plane) const { return {p[plane], s[plane]}; }
    Halves<T> halves_of(int plane) const { return {p[plane], s[plane]}; }
};

template <class T>
Sides<T> packed_side(T* p, int step) {
    return {{p, nullptr, nullptr}, {step, 0, 0}};
}
template <class T>
Sides<T> semi_side(T* y, int ys, T* c, int cs) {
    return {{y, c, nullptr}, {ys, cs, 0}};
}
template <class T>
Sides<T> planar_side(T* const* p, const int* s) {
    return {{p[0], p[1], p[2]}, {s[0], s[1], s[2]}};
}
// The two chroma planes of a planar side exchanged (Y, Cb, Cr <-> Y, Cr, Cb),
// each pointer with its own step.
template <class T>
Sides<T> swap_chroma(Sides<T> v) {
    std::swap(v.p[1], v.p[2]);
    std::swap(v.s[1], v.s[2]);
    return v;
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
// Mirror across the edge without repeating it: -1 reads 1, n reads n-2; indices
// farther out reflect again until they are inside. An image of one row reads
// that one. The rule serves columns as well (n the width).
struct BorderMirror {
    static constexpr ptrdiff_t at(ptrdiff_t i, ptrdiff_t n) {
        if (n <= 1) return 0;
        while (i < 0 || i >= n) i = i < 0 ? -i : 2 * (n - 1) - i;
        return i;
    }
};

template <int R, class Border, class Kernel, size_t... K>
inline void window_row(ptrdiff_t y, ptrdiff_t n, Kernel& kernel, std::index_sequence<K...>) {
    kernel(y, Border::at(y - R + ptrdiff_t(K), n)...);
}
// drive_span<Lo, Hi, Border>(first, end, n, kernel): the same over the rows
// y + Lo .. y + Hi, for windows that are not centred on the row written.
template <int Lo, int Hi, class Border, class Kernel, size_t... K>
inline void span_row(ptrdiff_t y, ptrdiff_t n, Kernel& kernel, std::index_sequence<K...>) {
    kernel(y, Border::at(y + Lo + ptrdiff_t(K), n)...);
}
template <int Lo, int Hi, class Border, class Kernel>
inline void drive_span(ptrdiff_t first, ptrdiff_t end, ptrdiff_t n, Kernel&& kernel) {
    static_assert(Lo <= Hi);
    for (ptrdiff_t y = first; y < end; ++y)
        span_row<Lo, Hi, Border>(y, n, kernel, std::make_index_sequence<size_t(Hi - Lo + 1)>{});
}
template <int R, class Border, class Kernel>
inline void drive_window(ptrdiff_t first, ptrdiff_t end, ptrdiff_t n, Kernel&& kernel) {
    for (ptrdiff_t y = first; y < end; ++y) window_row<R, Border>(y, n, kernel, std::make_index_sequence<2 * R + 1>{});
}
// drive_window_rows<R, Border>(first, end, n, plane, kernel): the same window as
// row pointers of one plane, kernel(y, w) with w[0] the row used for y - R and
// w[2R] the one for y + R.
template <int R, class Border, class T, class Kernel>
inline void drive_window_rows(ptrdiff_t first, ptrdiff_t end, ptrdiff_t n, Rows<T> plane, Kernel&& kernel) {
    drive_window<R, Border>(first, end, n,
                            [&](ptrdiff_t y, auto... i) { kernel(y, std::array<T*, 2 * R + 1>{plane.row(i)...}); });
}

// ---------------------------------------------------------------------------
// Column plan of a row kernel: the columns [x0, x1) as vector blocks of B
// columns, then (with HalfStep) one block of B/2 columns where it fits, then the
// tail column by column. block(x, n) converts columns x .. x+n-1, n an
// std::integral_constant (B or B/2); one(x) converts column x in the tail form.
// A kernel whose tail uses a second, scalar form calls the plan on the block
// span and its scalar loop on the rest.
// Always inlined: the plan is the kernel's own loop, compiled as if written there.
template <int B, bool HalfStep, class Block, class One>
[[gnu::always_inline]] inline void drive_columns(int x0, int x1, Block&& block, One&& one) {
    static_assert(B > 0 && (!HalfStep || B % 2 == 0));
    int x = x0;
    for (; x + B <= x1; x += B) block(x, std::integral_constant<int, B>{});
    if constexpr (HalfStep) {
        if (x + B / 2 <= x1) {
            block(x, std::integral_constant<int, B / 2>{});
            x += B / 2;
        }
    }
    for (; x < x1; ++x) one(x);
}

// Column plan of a kernel whose value at a column does not depend on the block
// that converts it: the columns [0, width) as blocks of B columns, the last one
// moved back to end at the row's end (overlapping the one before it), or one(x)
// for each column of a row narrower than B.
template <int B, class Block, class One>
[[gnu::always_inline]] inline void drive_columns_back(ptrdiff_t width, Block&& block, One&& one) {
    static_assert(B > 0);
    if (width < B) {
        for (ptrdiff_t x = 0; x < width; ++x) one(x);
        return;
    }
    ptrdiff_t x = 0;
    for (; x + B <= width; x += B) block(x);
    if (x < width) block(width - B);
}

}  // namespace kvr
